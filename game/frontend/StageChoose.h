#pragma once
// The stage selection screen: the stage and difficulty the player picks, the stage's title, name,
// best time, time limit and gold reward for that choice, its leaderboard, the dash colour, and
// the start. Runs every frame, also while the screen is hidden, so the data store always holds
// the chosen difficulty, and its hard medal from the best time with the time of the next. The
// time-limit and best-time lines are built from what the frame before worked out, so a new choice
// reaches them one frame after the other texts.
#include <string>

#include "engine/scene/Component.h"
#include "game/data/ClockText.h"

namespace vesper {

class Button;
class Text;
class Toggle;

class StageChoose : public Component {
public:
    Text* StageTitle = nullptr;        ///< "Stage " and the number
    Text* StageName = nullptr;         ///< the stage's design name
    Text* HighestScoreText = nullptr;  ///< "Best Time : " and BestTime
    Text* DifficultyText = nullptr;    ///< the difficulty's name in its colour
    Text* TimelimitText = nullptr;     ///< "Time Limit : " and mm:ss
    Text* GoldRewardText = nullptr;
    Text* MedalText = nullptr;               ///< the stage's hard medal and the next medal's time
    std::string BestTime;                    ///< the best time as mm:ss.ss
    GameObject* difficultyObject = nullptr;  ///< kept for the editor
    int HighestScore = 0;                    ///< kept for the editor
    int currentstage = 0;                    ///< 1 ... 6
    int currentdifficulty = 0;               ///< 1 beginner, 2 intermediate, 3 hard
    Toggle* Easy = nullptr;
    Toggle* Medium = nullptr;
    Toggle* Hard = nullptr;
    Button* GameStartButton = nullptr;
    int minutes = 0;              ///< of the time limit
    std::string seconds;          ///< the time limit's remaining whole seconds
    float secondsinfloat = 0;     ///< `seconds` read back
    int Lapminutes = 0;           ///< of the best time
    std::string Lapseconds;       ///< the best time's remaining seconds, two decimals
    float Lapsecondsinfloat = 0;  ///< `Lapseconds` read back
    Button* DashRed = nullptr;
    Button* DashGreen = nullptr;
    Button* DashYellow = nullptr;
    Button* DashRGB = nullptr;

    /// A stage button: 1 ... 6.
    void LevelSelect(int Level);
    /// A difficulty toggle: 1, 2 or 3 chooses it and switches the other two off (from code, so
    /// their handlers do not run); any other number does nothing.
    void ToggleSelector(int num);
    /// Opens the game service's leaderboard of the chosen stage.
    void Ranking();
    /// A dash-colour button: 1 default, 2 red, 3 green, 4 yellow, 5 RGB; saved at once.
    void SelectDashColor(int num);
    /// Leaves the lobby for the chosen stage (build index stage + 1).
    void GameStartButtonClicked();

    void start() override;
    void update() override;
    static void reflect(TypeBuilder<StageChoose>& t);

private:
    char buffer_[64] = "";
    ClockParts medalClock_;
};

}  // namespace vesper

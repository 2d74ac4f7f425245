#pragma once
// Runs one stage from its opening to its end: the time limit for the chosen difficulty, the
// stage's music, a three-step countdown, the time-left and lap clocks on the HUD with the warning
// under 10 s, the hourglass freeze, and the win and lose sequences with their boards. One in every
// stage scene. The result step (board, gold, best times, leaderboard) is in GameManagerResults.cpp.
#include <string>

#include "engine/scene/Component.h"
#include "game/data/ClockText.h"
#include "game/player/StageRun.h"

namespace vesper {

class Animator;
class Image;
class Text;
class VirtualCamera;

class GameManager : public Component, public StageRun {
public:
    static inline InstanceSlot<GameManager> instance;
    static void reflect(TypeBuilder<GameManager>& t);

    bool Testing = false;          ///< the run starts at once, no countdown, clocks still
    bool HourglassActive = false;  ///< the hourglass routine runs: clocks and hazards pause
    int currentstage = 1;          ///< this scene's stage, 1..6 (build index currentstage + 1)
    int currentdifficulty = 0;     ///< taken from the data store at start-up
    Text* timertext = nullptr;
    float SetTime = 0;  ///< seconds left
    float LapTime = 0;  ///< seconds run so far
    int minutes = 0;
    std::string seconds;
    float secondsinfloat = 0;
    Text* LapTimertext = nullptr;
    int Lapminutes = 0;
    std::string Lapseconds;
    float Lapsecondsinfloat = 0;
    VirtualCamera* playercam = nullptr;
    VirtualCamera* destinationcam = nullptr;
    Text* countdowntext3 = nullptr;
    Text* countdowntext2 = nullptr;
    Text* countdowntext1 = nullptr;
    Text* GameOverWinText = nullptr;
    Text* GameOverLoseText = nullptr;
    Image* GameStartBG = nullptr;
    Image* GameOverBG = nullptr;
    GameObject* Scoreboard = nullptr;
    GameObject* Failboard = nullptr;
    Text* BestTimeText = nullptr;
    Text* GoldText = nullptr;
    Text* MedalText = nullptr;  ///< the medal a hard clear won ("MEDAL : GOLD"); empty otherwise
    int BestTimeScore = 0;      ///< kept for the editor; nothing reads it
    Animator* GameOverAnimator = nullptr;
    Text* FailCauseText = nullptr;  ///< the fail board's line saying what ended the run
    std::string FailCause;          ///< that line's text ("" until a loss)
    Text* NewBestText = nullptr;    ///< the win board's "NEW BEST", shown for a new best time

    void GameWin() override;
    void GameLose() override;
    void loseBy(LossCause cause) override;
    /// The fail board's words for a cause.
    static const char* causeText(LossCause cause);
    Routine HourGlass();
    Routine CamChange();
    Routine CountdownStart();
    Routine GameOverWin();
    Routine GameOverLose();
    void IngameCheck();
    void FailedBoard();
    void ScoreBoard();
    void BTCalculator(int CS, int CD, float Time);
    void Replay() override;
    void Lobby();
    void LobbyfromSetting() override;
    void AdWatch();

    int stage() const override { return currentstage; }
    int difficulty() const override { return currentdifficulty; }
    float lapTime() const override { return LapTime; }
    bool hourglassActive() const override { return HourglassActive; }
    void startHourglass() override { startRoutine("HourGlass"); }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void showClocks();
    ClockParts clock_;  // reused every frame: no allocation for the HUD texts
    ClockParts lap_;
    bool ended_ = false;                    // the run has had its win or its loss
    bool timedOut_ = false;                 // the loss being made is the clock's, not a hit
    LossCause cause_ = LossCause::Unknown;  // of the loss being made
};

/// Shows or hides the object a HUD element sits on (null: nothing).
void setShown(Component* c, bool shown);

}  // namespace vesper

// Stage selection on the shipped lobby: the start values, the best-time and time-limit lines
// (one frame behind the other texts), the rewards by difficulty, the toggles, the dash colours,
// the leaderboard and the stage start.
#include "game/frontend/StageChoose.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/render/ScreenPainter.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/DataSaver.h"
#include "game/frontend/LobbyUIManager.h"
#include "services/gameservices/LeaderboardScreen.h"
#include "tests/game/frontend/LobbyFixture.h"

namespace vesper::test {
namespace {

// Ends in a slash so that a control's name can follow directly. It is a plain pointer, so wrap it
// in std::string before adding to it.
constexpr const char* kPanel = "StageChooseUI/Safe/Panel/";

struct StageSelect : LobbyFixture {
    // Belongs to the lobby loaded in SetUp(). Loading the lobby again creates another StageChoose,
    // and this pointer must not be followed after that.
    StageChoose* sc = nullptr;
    void SetUp() override {
        open();
        sc = w->get<StageChoose>("StageChooseUI");
        ASSERT_NE(sc, nullptr);
        w->step();  // the lines follow one frame later
    }
    std::string text(const std::string& name) {
        return w->field(std::string(kPanel) + name, "Text", "text").get<std::string>();
    }
    // Stages count from 1 and the array from 0, so stage(4) is entry 3. The reference leads to the
    // live data, which lets a test change limits, rewards and medal times; n is not checked.
    Stagedata& stage(int n) {
        return *DataSaver::instance->StageData[static_cast<size_t>(n - 1)].get();
    }
    /// The screen shown, as the portal menu opens it once the data is in.
    void openScreen() {
        w->stepSeconds(0.3f);  // the cloud values arrive (a value never loaded is never saved)
        // Set by hand so that the portal menu opens now, whatever the store has recorded about its
        // own loading.
        DataSaver::instance->Loaded = true;
        LobbyUIManager::instance->OpenGameStartPortalUI();
        w->step();
        tap("GameStartPortalUI/Safe/Panel/Stages");
        ASSERT_TRUE(canvasOn("StageChooseUI"));
    }
    // Reads what was saved for the player "alice". Call gs->finishWork() first, or the save may
    // not have reached the file yet. A missing file reads as an empty string, the same as an empty
    // one.
    std::string readFile(const std::string& name) {
        std::ifstream in(dir.file("alice/" + name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(StageSelect, TheLobbyOpensOnStageOneAtBeginner) {
    // Hidden as it is, the screen has filled in every text.
    EXPECT_FALSE(canvasOn("StageChooseUI"));
    EXPECT_EQ(sc->currentstage, 1);
    EXPECT_EQ(sc->currentdifficulty, 1);
    EXPECT_EQ(DataSaver::instance->CurrentDifficulty, 1);
    EXPECT_EQ(text("StageTitle"), "Stage 1");
    EXPECT_EQ(text("StageName"), stage(1).StageName);
    EXPECT_EQ(text("DifficultyText"), "Beginner");
    EXPECT_EQ(w->get<Text>(std::string(kPanel) + "DifficultyText")->color,
              Color::rgba8(100, 240, 60, 255));
    EXPECT_EQ(text("HighestScoreText"), "Best Time : --:--.--") << "no best yet";
    // The expected line is worked out from the stage's own data, so changing the limit does not
    // break the test. A limit of 90 gives 90 / 60 = 1 and 90 % 60 = 30, shown as 01:30.
    const int limit = stage(1).TimeLimit01;
    char expected[64];
    std::snprintf(expected, sizeof expected, "Time Limit : %02d:%02d", limit / 60, limit % 60);
    EXPECT_EQ(text("TimelimitText"), expected);
    EXPECT_EQ(text("GoldRewardText"), std::to_string(stage(1).GoldReward));
    EXPECT_TRUE(w->get<Toggle>(std::string(kPanel) + "Easy")->isOn);
    EXPECT_TRUE(w->get<Button>(std::string(kPanel) + "Start")->interactable);
}

// The difficulty chosen last is still chosen when the lobby comes back in the same session (the
// data store lives across the loads).
TEST_F(StageSelect, TheDifficultyStaysChosenForTheSession) {
    openScreen();
    tap(std::string(kPanel) + "Hard");
    EXPECT_EQ(DataSaver::instance->CurrentDifficulty, 3);
    ASSERT_TRUE(w->loadScene("Lobby"));
    w->step();
    auto* again = w->get<StageChoose>("StageChooseUI");
    ASSERT_NE(again, nullptr);
    // Compares the addresses and nothing more. A different object shows that the choice came back
    // through the data store and not through a screen that survived the load.
    EXPECT_NE(again, sc);
    EXPECT_EQ(again->currentdifficulty, 3);
    EXPECT_TRUE(w->get<Toggle>(std::string(kPanel) + "Hard")->isOn);
    EXPECT_FALSE(w->get<Toggle>(std::string(kPanel) + "Easy")->isOn);
}

// Best times keep two decimals: 65.2374 is one minute and 5.2374 seconds, shown as 01:05.24.
// 59.996 holds no full minute, yet its seconds round to 60.00, and the line is expected to read
// that way.
TEST_F(StageSelect, BestTimesAndTimeLimitsReadAsMinutesAndSeconds) {
    const struct {
        float best;
        const char* bestLine;
        int limit;
        const char* limitLine;
    } cases[] = {
        {65.2374f, "Best Time : 01:05.24", 90, "Time Limit : 01:30"},
        {125.5f, "Best Time : 02:05.50", 65, "Time Limit : 01:05"},
        {59.996f, "Best Time : 00:60.00", 600, "Time Limit : 10:00"},
    };
    for (const auto& c : cases) {
        // Both values change before two steps: the first frame works them out and the second
        // writes the lines. Neighbouring rows need different best times, or the check after the
        // first step would find the new line already there.
        DataSaver::instance->StageBestTime01 = c.best;
        stage(1).TimeLimit01 = c.limit;
        w->step();
        // The lines are built from what the frame before worked out.
        EXPECT_NE(text("HighestScoreText"), c.bestLine);
        w->step();
        EXPECT_EQ(text("HighestScoreText"), c.bestLine) << c.best;
        EXPECT_EQ(text("TimelimitText"), c.limitLine) << c.limit;
    }
}

TEST_F(StageSelect, TheMedalLineShowsTheHardMedalAndTheNextMedalsTime) {
    // The other medal times follow from this one: silver at 30 x 1.25 = 37.5 and gold at 30 x 1.1
    // = 33.
    stage(1).AuthorTime = 30.0f;
    // A best time of 0 means none yet. 50 is above 37.5 and earns bronze, 36 is within silver's
    // 37.5, 31.5 within gold's 33, and 29.9 within the author's 30, after which no next medal is
    // named.
    const struct {
        float best;
        const char* line;
    } cases[] = {
        {0.0f, "Medal : --  BRONZE ON HARD"},
        {50.0f, "Medal : BRONZE  SILVER 00:37.50"},
        {36.0f, "Medal : SILVER  GOLD 00:33.00"},
        {31.5f, "Medal : GOLD  AUTHOR 00:30.00"},
        {29.9f, "Medal : AUTHOR"},
    };
    for (const auto& c : cases) {
        DataSaver::instance->StageBestTime01 = c.best;
        // One frame is enough here: the medal line does not lag behind like the best-time line.
        w->step();
        EXPECT_EQ(text("MedalText"), c.line) << c.best;
    }
}

TEST_F(StageSelect, TheTogglesChooseTheDifficultyAndItsReward) {
    openScreen();
    // An odd reward makes the rounding visible: half as much again is 37.5, shown as 38 on Medium,
    // while Hard doubles it to 50.
    stage(1).GoldReward = 25;
    // Easy is on when the screen opens, so the rows start with Medium to make the first tap a real
    // change, and they end on Easy, which the check after the loop expects.
    const struct {
        const char* toggle;
        int difficulty;
        const char* name;
        Color color;
        const char* reward;
    } cases[] = {
        {"Medium", 2, "Intermediate", Color::rgba8(255, 120, 0, 255), "38"},
        {"Hard", 3, "hard", Color::rgba8(255, 20, 0, 255), "50"},
        {"Hard", 3, "hard", Color::rgba8(255, 20, 0, 255), "50"},  // the chosen one stays on
        {"Easy", 1, "Beginner", Color::rgba8(100, 240, 60, 255), "25"},
    };
    for (const auto& c : cases) {
        tap(std::string(kPanel) + c.toggle);
        // The same frame's update hands the choice to the data store.
        EXPECT_EQ(DataSaver::instance->CurrentDifficulty, c.difficulty) << c.toggle;
        EXPECT_EQ(sc->currentdifficulty, c.difficulty) << c.toggle;
        // Checking all three after each tap catches both a second toggle left on and a chosen
        // toggle switched off by its own tap.
        for (const char* t : {"Easy", "Medium", "Hard"})
            EXPECT_EQ(w->get<Toggle>(std::string(kPanel) + t)->isOn, std::string(t) == c.toggle)
                << c.toggle << " then " << t;
        EXPECT_EQ(text("DifficultyText"), c.name);
        EXPECT_EQ(w->get<Text>(std::string(kPanel) + "DifficultyText")->color, c.color);
        EXPECT_EQ(text("GoldRewardText"), c.reward);
    }
    // Other numbers change nothing.
    sc->ToggleSelector(4);
    w->step();
    EXPECT_EQ(sc->currentdifficulty, 1);
    EXPECT_TRUE(w->get<Toggle>(std::string(kPanel) + "Easy")->isOn);
}

TEST_F(StageSelect, AStageButtonChoosesItsStageAndTheLinesFollowAFrameLater) {
    openScreen();
    // Gives stage 4 a time that differs from stage 1's, so the texts below tell whose time is on
    // the line.
    DataSaver::instance->StageBestTime04 = 65.2374f;
    tap(std::string(kPanel) + "Stage4");
    EXPECT_EQ(text("StageTitle"), "Stage 4");
    EXPECT_EQ(text("StageName"), stage(4).StageName);
    EXPECT_EQ(text("HighestScoreText"), "Best Time : 00:00.00") << "still stage 1's";
    w->step();
    EXPECT_EQ(text("HighestScoreText"), "Best Time : 01:05.24");
    EXPECT_TRUE(shown(std::string(kPanel) + "Stage4/Mark"));
    EXPECT_FALSE(shown(std::string(kPanel) + "Stage1/Mark"));
    // A stage outside 1 ... 6 leaves the stage's texts as they were.
    sc->LevelSelect(9);
    // Two frames, because the best-time line runs one behind: after a single frame, an unchanged
    // line could be mere delay.
    w->step(2);
    EXPECT_EQ(text("StageTitle"), "Stage 9");
    EXPECT_EQ(text("StageName"), stage(4).StageName);
    EXPECT_EQ(text("HighestScoreText"), "Best Time : 01:05.24");
    // With 0 selected there is no stage to start, so Start turns off.
    sc->LevelSelect(0);
    w->step();
    EXPECT_FALSE(w->get<Button>(std::string(kPanel) + "Start")->interactable);
}

TEST_F(StageSelect, ABoughtColourBecomesSelectableAndItsChoiceIsSavedAtOnce) {
    openScreen();
    auto* red = w->get<Button>(std::string(kPanel) + "DashRed");
    EXPECT_FALSE(red->interactable);
    EXPECT_TRUE(shown(std::string(kPanel) + "DashRed/Lock"));
    EXPECT_TRUE(shown(std::string(kPanel) + "DashDefault/Mark")) << "the chosen colour";
    EXPECT_TRUE(w->get<Button>(std::string(kPanel) + "DashDefault")->interactable);
    // The purchase is written straight into the store, without the shop. The button reads it when
    // a frame runs, which is why it is checked both before and after the step.
    DataSaver::instance->DashColorRPurchased = 1;
    EXPECT_FALSE(red->interactable);
    w->step();
    EXPECT_TRUE(red->interactable) << "the frame after the purchase";
    tap(std::string(kPanel) + "DashRed");
    // The red dash is stored as 2 and the default one as 1; the file holds the same numbers as
    // text.
    EXPECT_EQ(DataSaver::instance->currentdash, 2);
    w->step();
    EXPECT_FALSE(shown(std::string(kPanel) + "DashRed/Lock"));
    EXPECT_TRUE(shown(std::string(kPanel) + "DashRed/Mark"));
    EXPECT_FALSE(shown(std::string(kPanel) + "DashDefault/Mark"));
    // The tap alone must have asked for the save. Finishing the pending work makes sure that the
    // file is written before it is read.
    gs->finishWork();
    EXPECT_EQ(readFile("CurrentDash"), "2");
    tap(std::string(kPanel) + "DashDefault");
    gs->finishWork();
    EXPECT_EQ(readFile("CurrentDash"), "1");
    // Buying red unlocked red alone.
    EXPECT_FALSE(w->get<Button>(std::string(kPanel) + "DashGreen")->interactable);
}

TEST_F(StageSelect, RankingOpensTheChosenStagesLeaderboardOverTheScreen) {
    openScreen();
    tap(std::string(kPanel) + "Stage4");
    tap(std::string(kPanel) + "Ranking");
    // Gives the leaderboard time to open before its state is read.
    w->stepSeconds(0.5f);
    ASSERT_TRUE(gs->leaderboardScreen().isOpen());
    EXPECT_NE(gs->leaderboardScreen().title().find("4"), std::string::npos)
        << gs->leaderboardScreen().title();
    // A touch on a stage button below goes to the overlay; Escape closes the overlay only.
    w->world().input().queuePointer(5, PointerEvent::Phase::Down, {60, 80});
    w->step();
    w->world().input().queuePointer(5, PointerEvent::Phase::Up, {60, 80});
    w->step();
    EXPECT_EQ(sc->currentstage, 4);
    w->press("escape");
    w->step();
    w->release("escape");
    w->step();
    EXPECT_FALSE(gs->leaderboardScreen().isOpen());
    EXPECT_TRUE(canvasOn("StageChooseUI")) << "the screen stays";
    // Its close control takes a tap.
    tap(std::string(kPanel) + "Ranking");
    w->stepSeconds(0.5f);
    ASSERT_TRUE(gs->leaderboardScreen().isOpen());
    // The close control's place is worked out from the current canvas size, so the tap still hits
    // it if the canvas changes.
    const Rect close =
        LeaderboardScreen::closeRect(w->world().system<ScreenLayers>()->canvasSize());
    // A press without a release: the overlay has to close on touch down.
    w->world().input().queuePointer(5, PointerEvent::Phase::Down, close.center());
    w->step();
    EXPECT_FALSE(gs->leaderboardScreen().isOpen());
}

TEST_F(StageSelect, StartLeavesForTheChosenStageAtItsBuildIndex) {
    // Every stage's scene exists now: the last one loads at build index 7 with the difficulty.
    openScreen();
    // Errors from opening the lobby and the screen are dropped, so the count at the end covers the
    // choice and the load of the stage.
    w->log().clear();
    tap(std::string(kPanel) + "Stage6");
    tap(std::string(kPanel) + "Hard");
    tap(std::string(kPanel) + "Start");
    EXPECT_EQ((*w)->scenes().activeName(), "Stage6");
    // Build indices run one ahead of the stage numbers here: stage 6 is scene 7.
    EXPECT_EQ((*w)->scenes().activeBuildIndex(), 7);
    EXPECT_EQ(DataSaver::instance->CurrentDifficulty, 3);
    EXPECT_EQ(w->log().count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace vesper::test

// The stage run as the player sees it on a small stage: the countdown and the two clocks, the
// warning under 10 s, the time-out, the test mode, the hourglass, the way back to the lobby, and
// the win board with its gold, best time and leaderboard report on the real local game service.
#include "game/data/ClockText.h"
#include "game/run/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/data/DataSaver.h"
#include "game/frontend/OptionManager.h"
#include "game/frontend/audiomanager.h"
#include "game/player/Player.h"
#include "services/gameservices/Leaderboards.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// A stage with everything the run talks to: the data store and cloud records, the music (three
// short tracks, quick to render), the options menu, the ads, the hero standing on a floor, and the
// HUD with its boards.
std::string stageScene(int stage, bool testing = false) {
    return R"({"objects": [
    {"name": "Store", "components": [{"type": "DataSaver"}]},
    {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
    {"name": "AudioManager", "components": [{"type": "audiomanager", "fields": {
      "audio01": "@AudioManager/Track1:AudioSource", "audio02": "@AudioManager/Track2:AudioSource",
      "audio03": "@AudioManager/Track3:AudioSource"}}], "children": [
      {"name": "Track1", "components": [{"type": "AudioSource", "fields": {"clip": "sound:UIClick", "loop": true, "playOnAwake": true, "output": "Music"}}]},
      {"name": "Track2", "components": [{"type": "AudioSource", "fields": {"clip": "sound:UIClick", "loop": true, "playOnAwake": false, "output": "Music"}}]},
      {"name": "Track3", "components": [{"type": "AudioSource", "fields": {"clip": "sound:UIClick", "loop": true, "playOnAwake": false, "output": "Music"}}]}]},
    {"prefab": "OptionMenu"},
    {"name": "Ads", "components": [{"type": "AdmobManager"}]},
    {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -1, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"size": [40, 1]}}]},
    {"prefab": "Hero", "name": "Hero", "transform": {"position": [0, 0.2, 0]}},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Timer", "components": [{"type": "Text"}]},
      {"name": "Lap", "components": [{"type": "Text"}]},
      {"name": "StartBG", "active": false, "components": [{"type": "Image"}]},
      {"name": "Count3", "active": false, "components": [{"type": "Text", "fields": {"text": "3"}}]},
      {"name": "Count2", "active": false, "components": [{"type": "Text", "fields": {"text": "2"}}]},
      {"name": "Count1", "active": false, "components": [{"type": "Text", "fields": {"text": "1"}}]},
      {"name": "OverBG", "active": false, "components": [{"type": "Image"}]},
      {"name": "WinTitle", "active": false, "components": [{"type": "Text"}]},
      {"name": "LoseTitle", "active": false, "components": [{"type": "Text"}]},
      {"name": "Titles", "components": [{"type": "Animator", "fields": {"controller": "animator:GameOver"}}]},
      {"name": "WinBoard", "active": false, "children": [
        {"name": "Time", "components": [{"type": "Text"}]},
        {"name": "Gold", "components": [{"type": "Text"}]},
        {"name": "NewBest", "active": false, "components": [{"type": "Text"}]}]},
      {"name": "FailBoard", "active": false}]},
    {"name": "Run", "components": [{"type": "GameManager", "fields": {
      "Testing": )" +
           std::string(testing ? "true" : "false") + R"(, "currentstage": )" +
           std::to_string(stage) + R"(, "SetTime": 50,
      "timertext": "@HUD/Timer:Text", "LapTimertext": "@HUD/Lap:Text",
      "countdowntext3": "@HUD/Count3:Text", "countdowntext2": "@HUD/Count2:Text",
      "countdowntext1": "@HUD/Count1:Text", "GameStartBG": "@HUD/StartBG:Image",
      "GameOverBG": "@HUD/OverBG:Image", "GameOverWinText": "@HUD/WinTitle:Text",
      "GameOverLoseText": "@HUD/LoseTitle:Text", "GameOverAnimator": "@HUD/Titles:Animator",
      "Scoreboard": "@HUD/WinBoard", "Failboard": "@HUD/FailBoard",
      "BestTimeText": "@HUD/WinBoard/Time:Text", "GoldText": "@HUD/WinBoard/Gold:Text",
      "NewBestText": "@HUD/WinBoard/NewBest:Text"}}]}
  ]})";
}

constexpr Color kWarning = Color::rgba8(246, 20, 11, 220);
constexpr Color kCalm = Color::rgba8(255, 153, 122, 220);

struct RunFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<TestWorld> w;
    std::vector<std::string> requests;  // "call name" of every game service request, in order

    /// Builds the stage at `difficulty` (0: none given); `tune` may change the design records
    /// before the first frame.
    void open(int difficulty, int stage = 1, bool testing = false,
              const std::function<void(DataSaver&)>& tune = {}) {
        w.reset();
        // A fresh cloud for every run: nothing carries over from an earlier case.
        std::filesystem::remove_all(dir.path() + "/alice");
        std::filesystem::remove(dir.path() + "/leaderboards.db");
        requests.clear();
        Options o;
        o.dataDir = dir.path();
        o.player = "alice";
        if (difficulty) o.difficulty = difficulty;
        w = std::make_unique<TestWorld>(o);
        (*w)->system<LocalGameServices>()->settings.fault = [this](std::string_view call,
                                                                   const std::string& name) {
            requests.push_back(std::string(call) + " " + name);
            return ServiceFault{};
        };
        w->build(stageScene(stage, testing));
        if (tune) tune(*DataSaver::instance);
    }
    GameManager& run() { return *GameManager::instance; }
    Player& hero() { return *Player::instance; }
    bool started() { return Player::instance && hero().Gamestarted; }
    bool shown(const std::string& path) {
        GameObject* o = w->find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) { return w->get<Text>(path)->text; }
    Color timerColor() { return w->get<Text>("HUD/Timer")->color; }
    float mixer(const char* name, const char* param) {
        float v = -1;
        EXPECT_TRUE((*w)->system<AudioSystem>()->getFloat(name, param, v)) << name << param;
        return v;
    }
    float pitch() { return mixer("Music", "Pitch"); }
    /// Steps until the countdown has freed the hero (at most 4 s).
    void runToStart() {
        for (int i = 0; i < 240 && !started(); ++i) w->step();
        ASSERT_TRUE(started());
    }
    int count(const std::string& call) {
        int n = 0;
        for (const auto& r : requests) n += r.rfind(call, 0) == 0;
        return n;
    }
    std::string cloudFile(const std::string& name) {
        (*w)->system<LocalGameServices>()->finishWork();
        std::ifstream in(dir.path() + "/alice/" + name, std::ios::binary);
        if (!in) return "<missing>";
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

void expectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5) << what;
}

// The countdown --------------------------------------------------------------------------------

TEST_F(RunFixture, TheClocksStandStillThroughTheCountdownThenRun) {
    open(2, 1, false, [](DataSaver& d) { d.StageData[0]->TimeLimit02 = 90; });
    // Which countdown text shows in each second of the opening.
    const char* expected[] = {"HUD/Count3", "HUD/Count2", "HUD/Count1"};
    int frames = 0;
    for (; frames < 240; ++frames) {
        w->step();
        if (started()) break;
        SCOPED_TRACE("frame " + std::to_string(frames));
        EXPECT_EQ(text("HUD/Timer"), "01:30.00");
        EXPECT_EQ(text("HUD/Lap"), "00:00.00");
        EXPECT_FLOAT_EQ(run().SetTime, 90);
        EXPECT_TRUE(shown("HUD/StartBG"));
        const int second = static_cast<int>((*w)->time().time);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(shown(expected[k]), k == second) << expected[k];
        expectColor(timerColor(), kCalm, "calm before the run");
    }
    // Three seconds of countdown, whole frames of 1/60 s.
    EXPECT_NEAR(frames, 180, 2);
    EXPECT_EQ(run().currentdifficulty, 2);
    EXPECT_EQ(w->log().count("countdown"), 1);
    EXPECT_EQ(w->log().count("인게임 체크"), 1);
    EXPECT_TRUE(OptionManager::instance->Ingame);
    for (const char* t : expected) EXPECT_FALSE(shown(t)) << t;

    w->step();
    EXPECT_FALSE(shown("HUD/StartBG"));
    w->stepSeconds(1.0f);
    EXPECT_NEAR(run().SetTime, 89, 0.05);
    EXPECT_NEAR(run().LapTime, 1, 0.05);
    ClockParts left, lap;
    splitClock(run().SetTime, left);
    splitClock(run().LapTime, lap);
    EXPECT_EQ(text("HUD/Timer"), left.text);
    EXPECT_EQ(text("HUD/Lap"), lap.text);
    EXPECT_EQ(text("HUD/Timer").substr(0, 4), "01:2");
}

TEST_F(RunFixture, TheTimeLimitFollowsTheDifficulty) {
    // Stage 1's records: 60, 45 and 35 s. Without a difficulty the editor's 50 s stays and
    // neither runs out nor counts.
    const struct {
        int difficulty;
        float setTime;
        int current;
    } cases[] = {{1, 60, 1}, {2, 45, 2}, {3, 35, 3}, {0, 50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        open(c.difficulty);
        w->step();
        EXPECT_FLOAT_EQ(run().SetTime, c.setTime);
        EXPECT_EQ(run().currentdifficulty, c.current);
        runToStart();
        w->stepSeconds(0.5f);
        EXPECT_NEAR(run().SetTime, c.setTime - 0.5f, 0.05);
    }
}

// Warning and time-out ---------------------------------------------------------------------------

TEST_F(RunFixture, UnderTenSecondsTheTimeTurnsRedAndTheMusicRises) {
    open(1);
    runToStart();
    run().SetTime = 10.5f;
    bool sawWarning = false;
    for (int i = 0; i < 60; ++i) {
        w->step();
        SCOPED_TRACE("time left " + std::to_string(run().SetTime));
        if (run().SetTime >= 10) {
            expectColor(timerColor(), kCalm, "normal above 10 s");
            EXPECT_FLOAT_EQ(pitch(), 1);
        } else {
            sawWarning = true;
            expectColor(timerColor(), kWarning, "warning under 10 s");
            EXPECT_FLOAT_EQ(pitch(), 1.15f);
        }
    }
    EXPECT_TRUE(sawWarning);
    EXPECT_EQ(text("HUD/Timer"), "00:09.50");
}

TEST_F(RunFixture, TheTimeOutLosesOnceAndShowsTheFailBoardTwoSecondsLater) {
    open(1);
    runToStart();
    run().SetTime = 0.04f;
    run().LapTime = 119.96f;  // stage 1's beginner limit is 120 s
    int frames = 0;
    while (w->log().count("Failed") == 0 && frames < 30) {
        w->step();
        ++frames;
        EXPECT_EQ(text("HUD/Timer").find('-'), std::string::npos) << text("HUD/Timer");
    }
    ASSERT_EQ(w->log().count("Failed"), 1);
    // 0.04 s run out in 3 frames, found on the one after.
    EXPECT_EQ(frames, 4);
    EXPECT_FLOAT_EQ(run().SetTime, 0);
    EXPECT_EQ(text("HUD/Timer"), "00:00.00");
    EXPECT_EQ(text("HUD/Lap"), "02:00.00") << "the lap stops at the limit";
    EXPECT_FALSE(hero().Gamestarted);
    expectColor(hero().m_SR->color, Color::clear(), "the hero vanishes");
    EXPECT_FLOAT_EQ(pitch(), 0.85f);
    EXPECT_TRUE(shown("HUD/OverBG"));
    EXPECT_TRUE(shown("HUD/LoseTitle"));
    EXPECT_FALSE(shown("HUD/WinTitle"));
    EXPECT_EQ(w->get<Animator>("HUD/Titles")->currentState(), "Lose");

    w->stepSeconds(1.9f);
    EXPECT_FALSE(shown("HUD/FailBoard"));
    w->stepSeconds(0.2f);
    EXPECT_TRUE(shown("HUD/FailBoard"));
    EXPECT_NE(AdmobManager::instance->bannerview, nullptr) << "the board asks for a banner";
    w->stepSeconds(3);
    EXPECT_EQ(w->log().count("Failed"), 1);
    EXPECT_FLOAT_EQ(pitch(), 0.85f) << "the lose pitch stays, though under 10 s were left";
    EXPECT_EQ(text("HUD/Timer"), "00:00.00");
    EXPECT_FALSE(shown("HUD/WinBoard"));
}

// A loss other than the time-out is a hit (a bullet, the wave, a fall): a burst and the hurt sound
// show where the hero was before it vanishes. Running out of time shows none.
TEST_F(RunFixture, AHitBurstsWhereTheHeroWasButATimeOutDoesNot) {
    for (const bool timeOut : {false, true}) {
        SCOPED_TRACE(timeOut ? "time-out" : "hit");
        open(1);
        runToStart();
        auto* burst = w->get<ParticleSystem>("Hero/HitFx");
        ASSERT_NE(burst, nullptr);
        if (timeOut)
            run().SetTime = 0.01f;
        else
            run().GameLose();
        w->step(2);
        ASSERT_EQ(w->log().count("Failed"), 1);
        EXPECT_EQ(burst->isPlaying(), !timeOut);
        EXPECT_EQ(burst->particleCount() > 0, !timeOut);
    }
}

// Test mode
// ----------------------------------------------------------------------------------------

TEST_F(RunFixture, TestModeFreesTheHeroAtOnceWithStillClocks) {
    open(2, 1, true);
    w->step();
    EXPECT_TRUE(started());
    w->stepSeconds(4);
    EXPECT_FLOAT_EQ(run().SetTime, 50) << "the editor's value, untouched";
    EXPECT_FLOAT_EQ(run().LapTime, 0);
    EXPECT_EQ(run().currentdifficulty, 0);
    EXPECT_EQ(w->log().count("countdown"), 0);
    EXPECT_EQ(w->log().count("인게임 체크"), 0);
    EXPECT_FALSE(OptionManager::instance->Ingame);
    for (const char* t : {"HUD/Count3", "HUD/Count2", "HUD/Count1", "HUD/StartBG"})
        EXPECT_FALSE(shown(t)) << t;
    // The stage's music still plays: stage 1 has track 2.
    EXPECT_TRUE(w->get<AudioSource>("AudioManager/Track2")->isPlaying());
}

// Hourglass
// ------------------------------------------------------------------------------------------

TEST_F(RunFixture, TheHourglassStopsBothClocksForItsTimeAndRestoresTheSound) {
    open(1, 1, false, [](DataSaver& d) { d.Mastery06 = 2; });  // 1 s a level: 2 s
    runToStart();
    w->stepSeconds(1);
    const float left = run().SetTime, lap = run().LapTime;
    run().startRoutine("HourGlass");
    EXPECT_TRUE(run().HourglassActive);
    w->stepSeconds(1.9f);
    EXPECT_TRUE(run().HourglassActive);
    EXPECT_FLOAT_EQ(run().SetTime, left);
    EXPECT_FLOAT_EQ(run().LapTime, lap);
    EXPECT_FLOAT_EQ(mixer("Music", "Lowpass"), 1000);
    EXPECT_FLOAT_EQ(mixer("Effects", "Lowpass"), 1000);
    EXPECT_FLOAT_EQ(pitch(), 0.85f);

    w->stepSeconds(0.2f);
    EXPECT_FALSE(run().HourglassActive);
    EXPECT_FLOAT_EQ(mixer("Music", "Lowpass"), 22000);
    EXPECT_FLOAT_EQ(mixer("Effects", "Lowpass"), 22000);
    EXPECT_FLOAT_EQ(pitch(), 1);
    w->stepSeconds(1);
    // The lap time is the time run outside the hourglass: 1 s before, 0.1 s + 1 s after.
    EXPECT_NEAR(run().LapTime, 2.1f, 0.02);
    EXPECT_NEAR(left - run().SetTime, 1.1f, 0.02);
}

TEST_F(RunFixture, UnderTenSecondsTheWarningPitchWinsOverTheHourglass) {
    open(1, 1, false, [](DataSaver& d) { d.Mastery06 = 1; });
    runToStart();
    run().SetTime = 5;
    w->step();
    run().startRoutine("HourGlass");
    EXPECT_FLOAT_EQ(pitch(), 0.85f);
    w->step();
    EXPECT_FLOAT_EQ(pitch(), 1.15f);
    EXPECT_FLOAT_EQ(mixer("Music", "Lowpass"), 1000);
    EXPECT_NEAR(run().SetTime, 5 - 1.0f / 60, 1e-4) << "frozen";
}

// Back to the lobby
// -------------------------------------------------------------------------------------

TEST_F(RunFixture, BothWaysBackToTheLobbyRestartTheLobbyMusicAndReloadTheCloudLater) {
    const struct {
        const char* op;
        bool closesMenu;
    } cases[] = {{"Lobby", false}, {"LobbyfromSetting", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        open(1);
        runToStart();
        run().GameLose();
        w->stepSeconds(3.5f);  // the fail board and its banner, loaded after 1 s
        ASSERT_TRUE(AdmobManager::instance->bannerview);
        ASSERT_TRUE(AdmobManager::instance->bannerview->isVisible());
        OptionManager::instance->OptionButtonClicked();  // the menu is open
        ASSERT_TRUE(shown("OptionMenu/OptionBG"));
        EXPECT_TRUE(OptionManager::instance->Ingame);
        const int loadsBefore = count("LoadFile");
        const int errorsBefore = w->log().count(LogLevel::Error);
        const std::shared_ptr<BannerView> banner = AdmobManager::instance->bannerview;

        run().call(c.op);
        w->step();
        // The lobby scene replaces the stage; the store, the menu and the music live on.
        EXPECT_EQ(w->log().count(LogLevel::Error), errorsBefore);
        EXPECT_EQ((*w)->scenes().activeName(), "Lobby");
        EXPECT_EQ(GameManager::instance, nullptr);
        EXPECT_FALSE(OptionManager::instance->Ingame);
        EXPECT_FLOAT_EQ(pitch(), 1);
        EXPECT_TRUE(w->get<AudioSource>("AudioManager/Track1")->isPlaying());
        EXPECT_FALSE(w->get<AudioSource>("AudioManager/Track2")->isPlaying());
        EXPECT_FALSE(banner->isVisible()) << "no later AdmobManager could hide it";
        EXPECT_EQ(shown("OptionMenu/OptionBG"), !c.closesMenu);

        w->stepSeconds(1.9f);
        EXPECT_EQ(count("LoadFile"), loadsBefore) << "not before 2 s";
        w->stepSeconds(0.2f);
        EXPECT_EQ(count("LoadFile"), loadsBefore + 21) << "every cloud file again";
    }
}

// Every way out of a stage, also in the middle of an hourglass, leaves the sound normal and no
// banner behind.
TEST_F(RunFixture, LeavingAStageRestoresTheSoundAndHidesTheBanner) {
    for (const char* op : {"Replay", "Lobby", "LobbyfromSetting"}) {
        SCOPED_TRACE(op);
        open(1, 1, false, [](DataSaver& d) { d.Mastery06 = 10; });  // a 10 s hourglass
        runToStart();
        run().startRoutine("HourGlass");
        run().GameLose();
        w->stepSeconds(3.5f);  // the fail board and its banner
        ASSERT_TRUE(run().HourglassActive);
        ASSERT_FLOAT_EQ(mixer("Music", "Lowpass"), 1000);
        const std::shared_ptr<BannerView> banner = AdmobManager::instance->bannerview;
        ASSERT_TRUE(banner && banner->isVisible());

        run().call(op);
        w->step();
        EXPECT_FLOAT_EQ(pitch(), 1);
        EXPECT_FLOAT_EQ(mixer("Music", "Lowpass"), 22000);
        EXPECT_FLOAT_EQ(mixer("Effects", "Lowpass"), 22000);
        EXPECT_FALSE(banner->isVisible());
        w->stepSeconds(0.5f);
        EXPECT_FLOAT_EQ(mixer("Effects", "Lowpass"), 22000);
    }
}

TEST_F(RunFixture, AnHourglassEndingAfterTheRunLeavesTheEndPitch) {
    open(1, 1, false, [](DataSaver& d) { d.Mastery06 = 1; });  // 1 s
    runToStart();
    run().startRoutine("HourGlass");
    w->stepSeconds(0.5f);
    run().GameWin();
    w->stepSeconds(0.7f);
    EXPECT_FALSE(run().HourglassActive);
    EXPECT_FLOAT_EQ(pitch(), 0.85f);
    EXPECT_FLOAT_EQ(mixer("Music", "Lowpass"), 22000);
    EXPECT_FLOAT_EQ(mixer("Effects", "Lowpass"), 22000);
}

// The first end of a run is its only one, whichever comes second in the same frame.
TEST_F(RunFixture, ARunEndsOnceWhenAWinAndALossMeetInOneFrame) {
    const struct {
        const char* first;
        const char* second;
        const char* board;
        const char* otherBoard;
        int gold;
    } cases[] = {{"GameWin", "GameLose", "HUD/WinBoard", "HUD/FailBoard", 20},
                 {"GameLose", "GameWin", "HUD/FailBoard", "HUD/WinBoard", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        open(1);
        runToStart();
        run().call(c.first);
        run().call(c.second);
        w->stepSeconds(2.5f);
        EXPECT_EQ(w->log().count("Clear") + w->log().count("Failed"), 1);
        EXPECT_TRUE(shown(c.board));
        EXPECT_FALSE(shown(c.otherBoard));
        EXPECT_EQ(DataSaver::instance->Gold, c.gold);
        EXPECT_EQ(w->get<Animator>("HUD/Titles")->currentState(),
                  std::string(c.first) == "GameWin" ? "Win" : "Lose");
    }
    // The time ran out in the frame the hero reached the portal: the win stands.
    open(1);
    runToStart();
    run().SetTime = -0.001f;
    run().GameWin();
    w->step();
    EXPECT_EQ(w->log().count("Failed"), 0);
    EXPECT_EQ(text("HUD/Timer"), "00:00.00");
    w->stepSeconds(2.5f);
    EXPECT_TRUE(shown("HUD/WinBoard"));
    EXPECT_FALSE(shown("HUD/FailBoard"));
}

// The win board and best times
// ---------------------------------------------------------------------------

TEST_F(RunFixture, AFirstHardClearKeepsTheBestTimeReportsItAndPaysDoubleGold) {
    open(3, 2);
    runToStart();
    run().GameWin();
    run().LapTime = 65.2374f;
    w->step();  // the run has stopped; the lap text follows
    EXPECT_EQ(w->log().count("Clear"), 1);
    EXPECT_FALSE(hero().Gamestarted);
    expectColor(hero().m_SR->color, Color::clear(), "the hero vanishes");
    EXPECT_FLOAT_EQ(pitch(), 0.85f);
    EXPECT_TRUE(shown("HUD/WinTitle"));
    EXPECT_TRUE(shown("HUD/OverBG"));
    EXPECT_EQ(w->get<Animator>("HUD/Titles")->currentState(), "Win");
    EXPECT_FLOAT_EQ(run().LapTime, 65.2374f) << "the clock stops with the run";

    w->stepSeconds(1.9f);
    EXPECT_FALSE(shown("HUD/WinBoard"));
    w->stepSeconds(0.2f);
    ASSERT_TRUE(shown("HUD/WinBoard"));
    EXPECT_NE(AdmobManager::instance->bannerview, nullptr);
    EXPECT_EQ(text("HUD/WinBoard/Time"), "Time : 01:05.24");
    EXPECT_EQ(text("HUD/WinBoard/Gold"), "GOLD : 60");  // stage 2 pays 30, doubled
    EXPECT_EQ(DataSaver::instance->Gold, 60);
    EXPECT_FLOAT_EQ(DataSaver::instance->StageBestTime02, 65.2374f);
    EXPECT_FLOAT_EQ(DataSaver::instance->StageBestTime01, 0);

    EXPECT_EQ(count("ReportScore"), 1);
    EXPECT_EQ(count("ReportScore vesper_best_time_stage_2"), 1);
    (*w)->system<LocalGameServices>()->finishWork();
    Leaderboards boards(dir.path() + "/leaderboards.db");
    std::vector<LeaderboardEntry> top;
    std::string error;
    ASSERT_TRUE(boards.top("vesper_best_time_stage_2", 5, top, error)) << error;
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 65237);
    EXPECT_EQ(top[0].player, "alice");
    // The full save carries the gold and the new best time.
    EXPECT_EQ(cloudFile("Gold"), "60");
    EXPECT_EQ(cloudFile("BT02"), "65.2374");
}

TEST_F(RunFixture, ClearsPayByDifficultyAndOnlyAStrictlyBetterHardTimeIsANewBest) {
    // Stage 2 pays 30 gold a clear; the player holds 100 gold and a best of 65.2374 s.
    const struct {
        int difficulty;
        float lap;
        int gold;
        float best;
        int reports;
    } cases[] = {
        {3, 70.0f, 60, 65.2374f, 0},     // slower: nothing recorded
        {3, 65.2374f, 60, 65.2374f, 0},  // equal: no new best
        {3, 64.5f, 60, 64.5f, 1},        // faster: a new best
        {2, 10.0f, 45, 65.2374f, 0},     // intermediate: x1.5, no best times
        {1, 10.0f, 30, 65.2374f, 0},     // beginner: the reward as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " in " + std::to_string(c.lap));
        open(c.difficulty, 2, false, [](DataSaver& d) {
            d.Gold = 100;
            d.StageBestTime02 = 65.2374f;
        });
        w->stepSeconds(0.2f);  // the cloud values have loaded: only loaded values are saved
        run().LapTime = c.lap;
        const int savesBefore = count("SaveFile");
        run().ScoreBoard();
        EXPECT_EQ(DataSaver::instance->Gold, 100 + c.gold);
        EXPECT_EQ(text("HUD/WinBoard/Gold"), "GOLD : " + std::to_string(c.gold));
        EXPECT_FLOAT_EQ(DataSaver::instance->StageBestTime02, c.best);
        EXPECT_EQ(count("ReportScore"), c.reports);
        // The board marks a new best, and only that.
        EXPECT_EQ(w->find("HUD/WinBoard/NewBest")->activeSelf(), c.reports == 1);
        EXPECT_EQ(count("SaveFile") - savesBefore, 15) << "the full group, whatever the result";
        EXPECT_EQ(cloudFile("Gold"), std::to_string(100 + c.gold));
    }
}

TEST_F(RunFixture, AWinOnAFullPurseStopsAtTheLargestAmount) {
    open(3, 2, false, [](DataSaver& d) { d.Gold = 2147483647 - 10; });
    w->stepSeconds(0.2f);  // the cloud values have loaded: only loaded values are saved
    run().LapTime = 70.0f;
    run().ScoreBoard();
    EXPECT_EQ(DataSaver::instance->Gold, 2147483647);
    EXPECT_EQ(text("HUD/WinBoard/Gold"), "GOLD : 60");
    EXPECT_EQ(cloudFile("Gold"), "2147483647");
}

TEST_F(RunFixture, AStageWithoutARecordPaysNothingButStillSaves) {
    open(3, 7);
    w->stepSeconds(0.2f);
    EXPECT_TRUE(w->log().contains("GameManager: stage 7 has no design record"));
    w->get<Text>("HUD/WinBoard/Gold")->setText("unchanged");
    run().currentdifficulty = 3;
    run().LapTime = 30;
    const int savesBefore = count("SaveFile");
    run().ScoreBoard();
    EXPECT_EQ(DataSaver::instance->Gold, 0);
    EXPECT_EQ(text("HUD/WinBoard/Gold"), "unchanged");
    EXPECT_EQ(count("ReportScore"), 0);
    EXPECT_EQ(count("SaveFile") - savesBefore, 15);
}

}  // namespace
}  // namespace vesper::test

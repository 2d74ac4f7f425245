// Stage 1 as the shipped game runs it, headless from the command line: the opening clocks, the
// countdown freeing the hero, and a run left alone until the clock runs out, then the fail
// board's buttons.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::countLines;
using test::GameRun;

// The save folder lives only for this call: it is removed on return, after the result has been
// built. Callers can therefore check the log and the dumps, but no saved file. A test that has to
// seed or read saves must own its folder and call test::runGame itself.
GameRun runGame(const std::string& args) {
    test::TempDir data;
    return test::runGame("--scene Stage1 --data-dir " + data.path() + " --player tester " + args);
}

// The pointer refers to data owned by the dump, so the GameRun has to outlive it.
const Json* object(const Json& dump, const std::string& path) {
    return test::dumpedObject(dump, path);
}
Json field(const Json& dump, const std::string& path, const char* type, const char* name) {
    return test::dumpedField(dump, path, type, name);
}
bool active(const Json& dump, const std::string& path) {
    return test::dumpedActive(dump, path);
}

// Expected limits come from the stage config, so retuning a limit does not break the comparisons
// with SetTime. The literal clock texts in the tests still assume 45, 60 and 35 seconds.
Json stageRecord() {
    std::ifstream in(std::string(VESPER_SOURCE_DIR) + "/assets/config/stages.json");
    return Json::parse(in)["Stage1"];
}

// At 60 frames a second the 3 s countdown ends near frame 180. Frames 60 and 170 fall inside it
// and 185 just after, so the dumps bracket the moment the hero is freed. A change to the
// countdown's length means moving these frames.
TEST(Stage1Run, OpensWithTheTimeLimitAndStartsAfterTheCountdown) {
    const GameRun r =
        runGame("--difficulty 2 --frames 190 --dump-at 60 --dump-at 170 --dump-at 185");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.dumps.size(), 3u) << r.log;
    const Json& at60 = r.dumps.at(60);
    const float limit = stageRecord()["TimeLimit02"].get<float>();
    // One second into the countdown the limit is still whole, because the clock does not run down
    // before the start.
    EXPECT_FLOAT_EQ(field(at60, "Run", "GameManager", "SetTime").get<float>(), limit);
    EXPECT_EQ(field(at60, "Run", "GameManager", "currentdifficulty"), 2);
    // 45 s reads 00:45.00; the lap has not started.
    EXPECT_EQ(limit, 45.0f);
    EXPECT_EQ(field(at60, "HUD/Clock/TimeLeft", "Text", "text"), "00:45.00");
    EXPECT_EQ(field(at60, "HUD/Clock/Lap", "Text", "text"), "00:00.00");
    EXPECT_TRUE(active(at60, "HUD/StartBG"));
    EXPECT_TRUE(active(at60, "HUD/Count2")) << "the second second of the countdown";

    EXPECT_EQ(field(r.dumps.at(170), "Hero", "Player", "Gamestarted"), false);
    EXPECT_EQ(field(r.dumps.at(185), "Hero", "Player", "Gamestarted"), true);
    EXPECT_FALSE(active(r.dumps.at(185), "HUD/StartBG"));
    EXPECT_EQ(r.log.find("error:"), std::string::npos) << r.log;
}

TEST(Stage1Run, TheHeroWaitsForTheCountdownThenRunsAtFullSpeed) {
    test::TempDir tmp;
    const std::string script = tmp.file("run.txt");
    // The temporary stream is closed at the end of this statement, so the script is fully on disk
    // before the game opens it.
    std::ofstream(script) << "@0 key d down\n";
    const GameRun r = runGame("--difficulty 2 --frames 215 --input " + script +
                              " --dump-at 20 --dump-at 170 --dump-at 210");
    ASSERT_EQ(r.code, 0) << r.log;
    const Json* early = object(r.dumps.at(20), "Hero");
    const Json* waiting = object(r.dumps.at(170), "Hero");
    ASSERT_TRUE(early && waiting);
    // Only x is compared, so vertical movement between the two frames would not matter here.
    EXPECT_NEAR(waiting->at("position")[0].get<float>(), early->at("position")[0].get<float>(),
                1e-4f)
        << "held input does nothing before the run starts";
    // Frame 210 is about 30 frames after the start, with the key held since frame 0 and never
    // pressed again.
    EXPECT_NEAR(field(r.dumps.at(210), "Hero", "Rigidbody2D", "velocity")[0].get<float>(), 4.5f,
                1e-4f);
}

// Started with no difficulty, on a device whose numbers use a decimal comma: a beginner run with
// the clocks in the device's culture, while the saved values stay as they are stored.
TEST(Stage1Run, WithoutADifficultyABeginnerRunInTheDevicesNumberCulture) {
    test::TempDir data;
    std::filesystem::create_directories(data.path() + "/tester");
    // The stored value uses a point. Read by the device's decimal-comma rules it would not come
    // back as 65.5, which the StageBestTime01 check below would show. The player's folder has to
    // exist first, since opening a stream creates no directories.
    std::ofstream(data.path() + "/tester/BT01") << "65.5";
    const GameRun r = test::runGame("--scene Stage1 --data-dir " + data.path() +
                                        " --player tester --frames 250 --dump-at 60 --dump-at 245",
                                    "LANG=de_DE.UTF-8");
    ASSERT_EQ(r.code, 0) << r.log;
    const Json& opening = r.dumps.at(60);
    EXPECT_EQ(field(opening, "Run", "GameManager", "currentdifficulty"), 1);
    EXPECT_FLOAT_EQ(field(opening, "Run", "GameManager", "SetTime").get<float>(),
                    stageRecord()["TimeLimit01"].get<float>());
    ASSERT_EQ(stageRecord()["TimeLimit01"].get<int>(), 60);
    EXPECT_EQ(field(opening, "HUD/Clock/TimeLeft", "Text", "text"), "01:00,00");
    EXPECT_EQ(field(opening, "HUD/Clock/Lap", "Text", "text"), "00:00,00");
    const Json& running = r.dumps.at(245);
    EXPECT_EQ(field(running, "Hero", "Player", "Gamestarted"), true);
    // About a second of the run has passed by frame 245, so only the separator is checked here,
    // not the digits.
    EXPECT_NE(field(running, "HUD/Clock/TimeLeft", "Text", "text").get<std::string>().find(','),
              std::string::npos);
    EXPECT_LT(field(running, "Run", "GameManager", "SetTime").get<float>(), 60.0f);
    EXPECT_FLOAT_EQ(field(running, "Store", "DataSaver", "StageBestTime01").get<float>(), 65.5f);
    EXPECT_EQ(r.log.find("error:"), std::string::npos) << r.log;
}

TEST(Stage1Run, LeftAloneTheRunTimesOutAndTheFailBoardReplays) {
    std::string args =
        "--difficulty 3 --frames 2470 --input " + test::fixturePath("stage1_timeout_taps.txt");
    // Around the time-out (35 s after the countdown's 3 s), around the board 2 s later and after
    // the replay.
    for (int f = 2270; f <= 2295; ++f) args += " --dump-at " + std::to_string(f);
    for (int f = 2390; f <= 2415; ++f) args += " --dump-at " + std::to_string(f);
    args += " --dump-at 2460";
    const GameRun r = runGame(args);
    ASSERT_EQ(r.code, 0) << r.log;

    // The frame the run ended on, and the frame the board came up on.
    int lost = -1, board = -1;
    for (const auto& [frame, dump] : r.dumps) {
        // The dump at 2460 belongs to the reloaded stage, where Gamestarted is false again, and
        // must not count as the end of the first run. Stopping here relies on the dumps coming in
        // ascending frame order.
        if (frame > 2415) break;
        if (lost < 0 && field(dump, "Hero", "Player", "Gamestarted") == false) lost = frame;
        if (board < 0 && active(dump, "FailBoard")) board = frame;
        const std::string left = field(dump, "HUD/Clock/TimeLeft", "Text", "text");
        EXPECT_EQ(left.find('-'), std::string::npos) << "frame " << frame << ": " << left;
    }
    // A run already over in the first dump gives 2270 and one that never ended gives -1; both fail
    // here.
    ASSERT_GT(lost, 2270) << "still running before the limit";
    ASSERT_GT(board, 0);
    EXPECT_NEAR(board - lost, 120, 1) << "2 s of 1/60 s frames";
    const Json& ended = r.dumps.at(lost);
    // The last step may overshoot the limit, yet the time left must read zero and not a small
    // negative number.
    EXPECT_FLOAT_EQ(field(ended, "Run", "GameManager", "SetTime").get<float>(), 0);
    EXPECT_EQ(field(ended, "HUD/Clock/TimeLeft", "Text", "text"), "00:00.00");
    EXPECT_EQ(field(ended, "HUD/Clock/Lap", "Text", "text"), "00:35.00") << "stopped at the limit";
    EXPECT_TRUE(active(ended, "HUD/LoseTitle"));
    EXPECT_TRUE(active(ended, "HUD/OverBG"));
    EXPECT_FALSE(active(r.dumps.at(board - 1), "FailBoard"));
    EXPECT_EQ(field(r.dumps.at(board), "FailBoard/Panel/Cause", "Text", "text"), "OUT OF TIME");
    EXPECT_FALSE(active(r.dumps.at(2415), "WinBoard"));

    EXPECT_EQ(countLines(r.log, "info: Failed"), 1) << r.log;
    EXPECT_EQ(r.log.find("error:"), std::string::npos) << r.log;

    // The replay button loads the stage again: a fresh countdown and full clock.
    const Json& replayed = r.dumps.at(2460);
    EXPECT_EQ(replayed["scene"], "Stage1");
    EXPECT_FALSE(active(replayed, "FailBoard"));
    EXPECT_FLOAT_EQ(field(replayed, "Run", "GameManager", "SetTime").get<float>(),
                    stageRecord()["TimeLimit03"].get<float>());
    // The board comes up near frame 2400, so a countdown begun after it cannot end before about
    // 2580. At 2460 the hero must still be waiting.
    EXPECT_EQ(field(replayed, "Hero", "Player", "Gamestarted"), false);
    // One countdown for the first load and one for the replay; a third would mean the stage was
    // loaded again.
    EXPECT_EQ(countLines(r.log, "info: countdown"), 2);
}

}  // namespace
}  // namespace vesper

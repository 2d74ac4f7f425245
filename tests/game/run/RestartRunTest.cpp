// The restart key in the shipped game: one press mid-run starts the stage over.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

// Runs the game once from a key script and compares two dumps of that run, one taken just before
// the restart press and one ten frames after it.
TEST(RestartRun, OnePressMidRunGivesAFreshCountdownAndACleanHud) {
    test::TempDir tmp;
    const std::string script = tmp.file("run.txt");
    // Key d goes down about when the three-second countdown ends and is never released, so it is
    // still held while r restarts the stage.
    std::ofstream(script) << "@180 key d down\n@400 key r down\n@401 key r up\n";
    const test::GameRun r = test::runGame("--scene Stage1 --difficulty 2 --data-dir " + tmp.path() +
                                          " --player tester --frames 420" + " --input " + script +
                                          " --dump-at 399 --dump-at 410");
    ASSERT_EQ(r.code, 0) << r.log;
    const Json& before = r.dumps.at(399);
    // At 60 frames a second, about 219 frames have run since the countdown, some 3.6 s, so the
    // bound leaves room for a start a few frames late.
    EXPECT_GT(test::dumpedField(before, "Run", "GameManager", "LapTime").get<float>(), 3.0f);
    EXPECT_EQ(test::dumpedField(before, "Hero", "Player", "Gamestarted"), true);

    const Json& after = r.dumps.at(410);
    EXPECT_EQ(after["scene"], "Stage1");
    // The dump must fall inside the new countdown of about 180 frames; after it the hero is free
    // and the lap time no longer exactly 0.
    EXPECT_EQ(test::dumpedField(after, "Hero", "Player", "Gamestarted"), false);
    EXPECT_FLOAT_EQ(test::dumpedField(after, "Run", "GameManager", "LapTime").get<float>(), 0);
    // The whole time limit again: what was left plus what had been run.
    EXPECT_NEAR(test::dumpedField(after, "Run", "GameManager", "SetTime").get<float>(),
                test::dumpedField(before, "Run", "GameManager", "SetTime").get<float>() +
                    test::dumpedField(before, "Run", "GameManager", "LapTime").get<float>(),
                1e-3f);
    EXPECT_TRUE(test::dumpedActive(after, "HUD/StartBG"));
    EXPECT_FALSE(test::dumpedActive(after, "WinBoard"));
    EXPECT_FALSE(test::dumpedActive(after, "FailBoard"));
    // One countdown for the first start and one for the restart; a third would mean the single
    // press restarted the stage twice.
    EXPECT_EQ(test::countLines(r.log, "info: countdown"), 2) << r.log;
    EXPECT_EQ(r.log.find("error:"), std::string::npos) << r.log;
}

}  // namespace
}  // namespace vesper

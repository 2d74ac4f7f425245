// The stand-in lobby's stage buttons: choosing a stage's difficulty there starts that stage with
// it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

TEST(Start, ChoosingADifficultyStartsThatStageWithIt) {
    struct Case {
        const char* button;
        const char* scene;
        int stage, difficulty;
    };
    // The difficulties run from 1 for Beginner through 2 for Intermediate to 3 for Hard. Stage 4
    // appears with two of them, so a difficulty tied to the stage instead of the button would
    // fail.
    const Case cases[] = {{"Menu/Stage1/Hard", "Stage1", 1, 3},
                          {"Menu/Stage4/Beginner", "Stage4", 4, 1},
                          {"Menu/Stage4/Intermediate", "Stage4", 4, 2},
                          {"Menu/Stage2/Hard", "Stage2", 2, 3},
                          {"Menu/Stage3/Intermediate", "Stage3", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        test::TempDir tmp;
        std::ofstream(tmp.file("taps.txt")) << "@20 tap " << c.button << "\n";
        // The dump at frame 10 is taken before the tap at frame 20 and shows the lobby. Frame 60
        // is the last of the 61 and leaves 40 frames for the stage to load.
        const test::GameRun run = test::runGame(
            "--scene Lobby --data-dir " + tmp.path() + " --player tester --frames 61 --input " +
            tmp.file("taps.txt") + " --dump-at 10 --dump-at 60");
        ASSERT_EQ(run.code, 0) << run.log;
        // Both dumps must exist before at() is used on them, since it throws for a missing frame.
        ASSERT_TRUE(run.dumps.count(10) && run.dumps.count(60)) << run.log;
        EXPECT_EQ(run.dumps.at(10)["scene"], "Lobby");
        EXPECT_EQ(run.dumps.at(60)["scene"], c.scene);
        EXPECT_EQ(test::dumpedField(run.dumps.at(60), "Run", "GameManager", "currentstage"),
                  c.stage);
        EXPECT_EQ(test::dumpedField(run.dumps.at(60), "Run", "GameManager", "currentdifficulty"),
                  c.difficulty);
    }
}

}  // namespace
}  // namespace vesper

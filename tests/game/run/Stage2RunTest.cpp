// Stage 2, the Rust Foundry, played by the shipped binary: each of its hazards ends a run once. A
// run that skips the dash falls into the gap; one that does not wait behind the last low wall is
// met by the straight turret's shot. The two runs go side by side.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::countLines;
using test::dumpedActive;
using test::dumpedField;
using test::dumpedObject;

constexpr int kEnd = 2400;

std::future<test::GameRun> play(const std::string& fixture, const test::TempDir& data) {
    return test::runGameAsync("--scene Stage2 --difficulty 3 --data-dir " + data.path() +
                              " --input " + test::fixturePath(fixture) + " --frames " +
                              std::to_string(kEnd) + " --dump-at " + std::to_string(kEnd - 1));
}

TEST(Stage2, TheGapAndTheTurretsEachEndARunOnce) {
    test::TempDir data[2];  // side by side, each run keeps its own save files
    auto fall = play("stage2_fall.txt", data[0]);
    auto shot = play("stage2_shot.txt", data[1]);
    for (auto* f : {&fall, &shot}) {
        const test::GameRun run = f->get();
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_TRUE(run.dumps.count(kEnd - 1)) << run.log;
        const Json& end = run.dumps.at(kEnd - 1);
        test::expectLostOnce(run, end);
        EXPECT_EQ(test::dumpedField(end, "FailBoard/Panel/Cause", "Text", "text"),
                  f == &fall ? "FELL" : "HIT BY A BULLET");
        const Json* hero = dumpedObject(end, "Hero");
        ASSERT_NE(hero, nullptr);
        const float x = (*hero)["position"][0], y = (*hero)["position"][1];
        if (f == &fall) {
            // Down in the gap between the ledge block and the casting floor.
            EXPECT_GT(x, 92.0f);
            EXPECT_LT(x, 99.0f);
            EXPECT_LT(y, 0.0f);
        } else {
            // Stopped past the last low wall, in the open before the straight turret.
            EXPECT_GT(x, 196.0f);
            EXPECT_LT(x, 203.0f);
            EXPECT_GT(y, 4.0f);
        }
    }
}

}  // namespace
}  // namespace vesper

// Stage 3, the Floodgate, played by the shipped binary: left alone on hard the hero is caught by
// the wave, and a run that misses the open drain's jump falls in; each ends the run once. The
// two runs go side by side.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::countLines;
using test::dumpedActive;
using test::dumpedObject;

constexpr int kEnd = 1200;

float x(const Json& dump, const char* path) {
    const Json* o = dumpedObject(dump, path);
    return o ? (*o)["position"][0].get<float>() : -1000.0f;
}

TEST(Stage3, TheWaveAndTheDrainEachEndARunOnce) {
    const std::string frames = " --frames " + std::to_string(kEnd) + " --dump-at 200 --dump-at " +
                               std::to_string(kEnd - 1);
    test::TempDir data[2];  // side by side, each run keeps its own save files
    auto idle =
        test::runGameAsync("--scene Stage3 --difficulty 3 --data-dir " + data[0].path() + frames);
    auto drain = test::runGameAsync("--scene Stage3 --difficulty 3 --data-dir " + data[1].path() +
                                    " --input " + test::fixturePath("stage3_drain.txt") + frames);
    for (auto* f : {&idle, &drain}) {
        const test::GameRun run = f->get();
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_TRUE(run.dumps.count(200) && run.dumps.count(kEnd - 1)) << run.log;
        const Json& end = run.dumps.at(kEnd - 1);
        test::expectLostOnce(run, end);
        // The fail board says what it was.
        EXPECT_EQ(test::dumpedField(end, "FailBoard/Panel/Cause", "Text", "text"),
                  f == &idle ? "CAUGHT BY THE WAVE" : "FELL");
        // The wave set off behind the hero when the countdown ended.
        EXPECT_GT(x(run.dumps.at(200), "Wave"), 2.0f);
        EXPECT_LT(x(run.dumps.at(200), "Wave"), x(run.dumps.at(200), "Hero") - 3.0f);
        if (f == &idle) {
            // Caught where it stood: the wave's crest reached the hero and stopped with the run.
            EXPECT_NEAR(x(end, "Hero"), 6.5f, 0.01f);
            EXPECT_GT(x(end, "Wave"), 4.0f);
        } else {
            EXPECT_GT(x(end, "Hero"), 56.0f);
            EXPECT_LT(x(end, "Hero"), 59.0f);
        }
    }
}

}  // namespace
}  // namespace vesper

// Stage 6, the Vesper Core, played by the shipped binary on hard: each of its hazards ends a run
// once. Left alone the hero is pushed back into the shaft by the first car; a stop in the vent
// hall is caught by the surge; hanging at the ledge block's corner is met by the hall turret's
// burst; a stop on the upper deck is met by the gantry turret above it; a jump at the last gap
// without the dash falls short. The surge itself sleeps until the hero enters the vent hall and
// then chases on. The runs go side by side.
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

constexpr int kEnd = 3400;
constexpr int kBeforeTheHall = 500;  // on the service road, the surge still asleep

Vec2 positionOf(const Json& dump, const char* path) {
    const Json* o = dumpedObject(dump, path);
    return o ? Vec2{(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()}
             : Vec2{-1000, -1000};
}

TEST(Stage6, TheCarsTheSurgeTheTurretAndTheGapEachEndARunOnce) {
    const char* inputs[] = {nullptr, "stage6_surge.txt", "stage6_turret.txt", "stage6_gap.txt",
                            "stage6_gantry.txt"};
    constexpr int kRuns = 5;
    test::TempDir data[kRuns];  // side by side, each run keeps its own save files
    std::future<test::GameRun> runs[kRuns];
    for (int i = 0; i < kRuns; ++i) {
        const std::string input =
            inputs[i] ? " --input " + test::fixturePath(inputs[i]) : std::string();
        const std::string args = "--scene Stage6 --difficulty 3 --data-dir " + data[i].path() +
                                 input + " --frames " + std::to_string(kEnd) + " --dump-at " +
                                 std::to_string(kBeforeTheHall) + " --dump-at " +
                                 std::to_string(kEnd - 1);
        runs[i] = test::runGameAsync(args);
    }
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE(inputs[i] ? inputs[i] : "no input");
        const test::GameRun run = runs[i].get();
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_TRUE(run.dumps.count(kEnd - 1) && run.dumps.count(kBeforeTheHall)) << run.log;
        const Json& end = run.dumps.at(kEnd - 1);
        test::expectLostOnce(run, end);
        EXPECT_EQ(run.log.find("warning:"), std::string::npos) << run.log;
        // The gap's fall ends in the surge's reach: it chases on a leash to the portal.
        const char* causes[kRuns] = {"FELL", "BURNED BY THE SURGE", "HIT BY A BULLET",
                                     "BURNED BY THE SURGE", "HIT BY A BULLET"};
        EXPECT_EQ(dumpedField(end, "FailBoard/Panel/Cause", "Text", "text"), causes[i]);
        EXPECT_EQ(dumpedField(run.dumps.at(kBeforeTheHall), "Surge", "CoreSurge", "surging"),
                  false);
        const Vec2 hero = positionOf(end, "Hero");
        const Vec2 surge = positionOf(end, "Surge");
        switch (i) {
            case 0:  // pushed back off the road into the shaft behind the start
                EXPECT_LT(hero.x, 5.0f);
                EXPECT_LT(hero.y, 0.0f);
                break;
            case 1:  // caught on the booster floor, the surge's crest past the hero
                EXPECT_GT(hero.x, 74.0f);
                EXPECT_LT(hero.x, 100.0f);
                EXPECT_GT(surge.x + 0.5f, hero.x);
                EXPECT_EQ(dumpedField(end, "Surge", "CoreSurge", "halted"), false);
                break;
            case 2:  // at the ledge block's corner, out of the roof's cover
                EXPECT_NEAR(hero.x, 161.7f, 0.2f);
                EXPECT_GT(hero.y, 7.0f);
                // Long past the vent hall the surge still chases, close behind but not there yet.
                EXPECT_EQ(dumpedField(end, "Surge", "CoreSurge", "halted"), false);
                EXPECT_GT(surge.x, 128.0f);
                EXPECT_LT(surge.x + 0.5f, hero.x - 0.2f);
                break;
            case 4:  // stopped on the upper deck under the gantry turret
                EXPECT_GT(hero.x, 194.0f);
                EXPECT_LT(hero.x, 197.0f);
                EXPECT_GT(hero.y, 12.0f);
                EXPECT_LT(dumpedField(end, "Run", "GameManager", "LapTime").get<float>(), 50.0f);
                break;
            default:  // down in the last gap
                EXPECT_GT(hero.x, 204.0f);
                EXPECT_LT(hero.x, 211.5f);
                EXPECT_LT(hero.y, 0.0f);
                break;
        }
    }
}

}  // namespace
}  // namespace vesper

// Stage 5, the Signal Tower, played by the shipped binary on hard: left alone the hero runs out
// of time; a run that stops in the open on the equipment block is met by the shaft turret's
// burst; one that runs off the beacon roof's edge falls beside the mast. Each ends the run once.
// The camera zone over the first chimney takes the framing while the hero climbs it. The three
// runs go side by side.
#include <gtest/gtest.h>

#include <fstream>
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

constexpr int kEnd = 4000;      // past the hard limit (under 60 s of lap time from frame 180)
constexpr int kClimbing = 700;  // in the first chimney, between two wall jumps

std::future<test::GameRun> play(const std::string& input, const test::TempDir& data) {
    const std::string args = "--scene Stage5 --difficulty 3 --data-dir " + data.path() + input +
                             " --frames " + std::to_string(kEnd) + " --dump-at 300 --dump-at " +
                             std::to_string(kClimbing) + " --dump-at " + std::to_string(kEnd - 1);
    return test::runGameAsync(args);
}

Vec2 heroAt(const Json& dump) {
    const Json* hero = dumpedObject(dump, "Hero");
    return hero ? Vec2{(*hero)["position"][0].get<float>(), (*hero)["position"][1].get<float>()}
                : Vec2{-1000, -1000};
}

TEST(Stage5, TheClockTheTurretAndTheDropEachEndARunOnce) {
    test::TempDir data[3];  // side by side, each run keeps its own save files
    auto idle = play("", data[0]);
    auto shot = play(" --input " + test::fixturePath("stage5_shot.txt"), data[1]);
    auto fall = play(" --input " + test::fixturePath("stage5_fall.txt"), data[2]);
    for (auto* f : {&idle, &shot, &fall}) {
        const test::GameRun run = f->get();
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_TRUE(run.dumps.count(kEnd - 1) && run.dumps.count(kClimbing)) << run.log;
        const Json& end = run.dumps.at(kEnd - 1);
        test::expectLostOnce(run, end);
        EXPECT_EQ(run.log.find("warning:"), std::string::npos) << run.log;
        const Vec2 at = heroAt(end);
        const float lap = dumpedField(end, "Run", "GameManager", "LapTime").get<float>();
        if (f == &idle) {
            // Still at the foot of the mast when the clock ran out.
            std::ifstream in(std::string(VESPER_SOURCE_DIR) + "/assets/config/stages.json");
            const float limit = Json::parse(in)["Stage5"]["TimeLimit03"].get<float>();
            EXPECT_NEAR(at.x, 5.5f, 0.01f);
            EXPECT_NEAR(lap, limit, 0.1f);
        } else if (f == &shot) {
            // On top of the equipment block, on the first floor (world y 30) and a block higher.
            EXPECT_GT(at.x, 7.0f);
            EXPECT_LT(at.x, 12.0f);
            EXPECT_GT(at.y, 34.0f);
            EXPECT_LT(at.y, 36.0f);
            EXPECT_LT(lap, 25.0f);
        } else {
            // Down outside the mast (its wall ends at x 36), under the roof's first gap.
            EXPECT_GT(at.x, 43.0f);
            EXPECT_LT(at.x, 50.0f);
            EXPECT_LT(at.y, 0.0f);
            EXPECT_GT(lap, 35.0f);
        }
        const Json raised =
            dumpedField(run.dumps.at(kClimbing), "ClimbCameras/Chimney", "CameraZone", "raised");
        const Json start =
            dumpedField(run.dumps.at(300), "ClimbCameras/Chimney", "CameraZone", "raised");
        EXPECT_EQ(start, false);
        // The scripted runs climb the chimney; the idle hero never comes near it.
        EXPECT_EQ(raised, f != &idle);
    }
}

}  // namespace
}  // namespace vesper

// Stage 4, the night overpass, played by the shipped binary: a scripted clear past the oncoming
// cars, both turrets, the booster's gap, the ledge and the stepping stones; and a run that
// falls through the first gap, which the stage's fall rule ends once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "services/gameservices/Leaderboards.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::countLines;
using test::dumpedActive;
using test::dumpedField;
using test::dumpedObject;

Json stageRecord() {
    std::ifstream in(std::string(VESPER_SOURCE_DIR) + "/assets/config/stages.json");
    return Json::parse(in)["Stage4"];
}

float heroY(const Json& dump) {
    const Json* hero = dumpedObject(dump, "Hero");
    return hero ? (*hero)["position"][1].get<float>() : 0.0f;
}

constexpr int kEnd = 3600;  // the portal near frame 3400, the board 2 s later

/// The committed clear of `difficulty`, saving into `data` as player "tester", dumped at `frames`
/// and at the last frame.
test::GameRun runClear(int difficulty, const test::TempDir& data, const std::string& frames) {
    return test::runGame("--scene Stage4 --difficulty " + std::to_string(difficulty) +
                         " --data-dir " + data.path() + " --player tester --input " +
                         test::fixturePath("stage4_d" + std::to_string(difficulty) + ".txt") +
                         " --frames " + std::to_string(kEnd) + frames + " --dump-at " +
                         std::to_string(kEnd - 1));
}

TEST(Stage4, TheScriptedRunClearsTheOverpass) {
    test::TempDir data;
    const test::GameRun run = runClear(2, data, " --dump-at 60 --dump-at 1100");
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_TRUE(run.dumps.count(60) && run.dumps.count(1100) && run.dumps.count(kEnd - 1))
        << run.log;
    const Json& start = run.dumps.at(60);
    const Json& end = run.dumps.at(kEnd - 1);
    const Json record = stageRecord();

    // The scene knows its stage: its record's time limit and music.
    EXPECT_EQ(dumpedField(start, "Run", "GameManager", "currentstage"), 4);
    EXPECT_FLOAT_EQ(dumpedField(start, "Run", "GameManager", "SetTime").get<float>(),
                    record["TimeLimit02"].get<float>());

    EXPECT_EQ(countLines(run.log, "info: Clear"), 1) << run.log;
    EXPECT_EQ(run.log.find("Failed"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    EXPECT_TRUE(dumpedActive(end, "WinBoard"));
    EXPECT_FALSE(dumpedActive(end, "FailBoard"));
    const float lap = dumpedField(end, "Run", "GameManager", "LapTime").get<float>();
    EXPECT_GT(lap, 30.0f);
    EXPECT_LT(lap, record["TimeLimit02"].get<float>() * 0.8f);
    // 50 gold at intermediate pays 75.
    EXPECT_EQ(dumpedField(end, "Store", "DataSaver", "Gold"),
              record["GoldReward"].get<int>() * 3 / 2);
    // The gantry turret fired at the hero on the road: its bullets burst down there (on the
    // cars the hero hopped), not on the gantry.
    int onTheRoad = 0;
    for (const auto& o : run.dumps.at(1100)["objects"]) {
        const std::string path = o["path"];
        const float x = o["position"][0], y = o["position"][1];
        onTheRoad += path.rfind("BulletImpact", 0) == 0 && x > 36 && x < 84 && y < 8;
    }
    EXPECT_GT(onTheRoad, 0);
    // Every car drove into the left tunnel and left the road there.
    for (const char* car : {"Traffic/Sedan", "Traffic/Taxi", "Traffic/Van"}) {
        ASSERT_NE(dumpedObject(end, car), nullptr) << car;
        EXPECT_FALSE(dumpedActive(end, car)) << car;
    }
}

// On hard the hard clear pays double, keeps the stage's best time and reports it in milliseconds to
// stage 4's leaderboard.
TEST(Stage4, AHardClearKeepsAndReportsTheBestTime) {
    test::TempDir data;
    const test::GameRun run = runClear(3, data, "");
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_TRUE(run.dumps.count(kEnd - 1)) << run.log;
    const Json& end = run.dumps.at(kEnd - 1);
    EXPECT_EQ(countLines(run.log, "info: Clear"), 1) << run.log;
    const float lap = dumpedField(end, "Run", "GameManager", "LapTime").get<float>();
    EXPECT_EQ(dumpedField(end, "Store", "DataSaver", "Gold"),
              stageRecord()["GoldReward"].get<int>() * 2);
    EXPECT_FLOAT_EQ(dumpedField(end, "Store", "DataSaver", "StageBestTime04").get<float>(), lap);
    EXPECT_EQ(dumpedField(end, "Store", "DataSaver", "StageBestTime01").get<float>(), 0.0f);
    // The cloud file and the leaderboard.
    std::ifstream file(data.file("tester/BT04"));
    float saved = 0;
    ASSERT_TRUE(file >> saved);
    EXPECT_NEAR(saved, lap, 1e-3f);
    Leaderboards boards(data.file("leaderboards.db"));
    std::vector<LeaderboardEntry> top;
    std::string error;
    ASSERT_TRUE(boards.top("vesper_best_time_stage_4", 10, top, error)) << error;
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].player, "tester");
    EXPECT_NEAR(static_cast<double>(top[0].score), lap * 1000.0, 1.0);
}

TEST(Stage4, AFallThroughTheFirstGapLosesTheRunOnce) {
    // Holding right without a jump runs off the first deck near frame 400; then the fail
    // board's lobby button, and stage 4 on hard from the lobby's stage selection.
    const std::string input = test::fixturePath("stage4_fall.txt");
    const test::GameRun run =
        test::runGame("--scene Stage4 --difficulty 1 --input " + input +
                      " --frames 1400 --dump-at 420 --dump-at 899 --dump-at 930 --dump-at 1390");
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_TRUE(run.dumps.count(420) && run.dumps.count(899)) << run.log;
    EXPECT_EQ(countLines(run.log, "info: Failed"), 1) << run.log;
    // Still on the deck at 420, far below the map at the end, the fail board up.
    EXPECT_GT(heroY(run.dumps.at(420)), 4.0f);
    EXPECT_LT(heroY(run.dumps.at(899)), -50.0f);
    EXPECT_EQ(dumpedField(run.dumps.at(899), "Hero", "Player", "Gamestarted"), false);
    EXPECT_TRUE(dumpedActive(run.dumps.at(899), "FailBoard"));
    EXPECT_FALSE(dumpedActive(run.dumps.at(899), "WinBoard"));
    EXPECT_EQ(run.dumps.at(930)["scene"], "Lobby");
    EXPECT_EQ(run.dumps.at(1390)["scene"], "Stage4");
    EXPECT_EQ(dumpedField(run.dumps.at(1390), "Run", "GameManager", "currentdifficulty"), 3);
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace vesper

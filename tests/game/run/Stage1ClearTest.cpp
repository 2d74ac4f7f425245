// Stage 1 played through to the goal portal by the shipped binary, from a scripted run that
// hops the steps, climbs the block's ledge, wall-jumps up the shaft, drops through the one-way
// platform and rides the slide surface: the win, the board, the gold and the full save.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

constexpr int kEndFrame = 2400;  // the run clears near frame 2200; the board follows 2 s later

struct ClearRun {
    int code = -1;
    std::string log;  // every line that is not a state dump
    Json end;         // the dump of the last frame
};

ClearRun runClear(const std::string& dataDir) {
    const test::GameRun run = test::runGame(
        "--scene Stage1 --difficulty 2 --data-dir " + dataDir + " --player tester --input " +
        test::fixturePath("stage1_d2.txt") + " --frames " + std::to_string(kEndFrame) +
        " --dump-at " + std::to_string(kEndFrame - 1));
    ClearRun r{run.code, run.log,
               run.dumps.count(kEndFrame - 1) ? run.dumps.at(kEndFrame - 1) : Json()};
    return r;
}

using test::countLines;
Json field(const Json& dump, const std::string& path, const char* type, const char* name) {
    return test::dumpedField(dump, path, type, name);
}
bool active(const Json& dump, const std::string& path) {
    return test::dumpedActive(dump, path);
}

std::string readFile(const std::string& path, bool& found) {
    std::ifstream in(path);
    found = static_cast<bool>(in);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An intermediate clear pays the reward times 1.5, a half rounded to the even neighbour.
int intermediateGold(int reward) {
    const double x = reward * 1.5;
    const double down = std::floor(x);
    const double rest = x - down;
    if (rest > 0.5) return static_cast<int>(down) + 1;
    if (rest < 0.5) return static_cast<int>(down);
    return static_cast<int>(down) + (static_cast<long>(down) % 2 != 0 ? 1 : 0);
}

TEST(Stage1Clear, TheScriptedRunReachesThePortalAndPaysTheIntermediateReward) {
    test::TempDir data;
    const ClearRun r = runClear(data.path());
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_TRUE(r.end.contains("objects")) << "no dump of the last frame\n" << r.log;

    EXPECT_EQ(countLines(r.log, "info: Clear"), 1) << r.log;
    EXPECT_EQ(r.log.find("Failed"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("error:"), std::string::npos) << r.log;
    // The shaft is climbed wall to wall.
    EXPECT_NE(r.log.find("info: left wall jump"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("info: right wall jump"), std::string::npos) << r.log;

    const Json& end = r.end;
    EXPECT_TRUE(active(end, "WinBoard"));
    EXPECT_FALSE(active(end, "FailBoard"));
    EXPECT_EQ(field(end, "Hero", "Player", "Gamestarted"), false);
    // Cleared inside the intermediate limit (1.7 times the hard clear's time), and the clock
    // stopped there.
    const float limit = [] {
        std::ifstream in(std::string(VESPER_SOURCE_DIR) + "/assets/config/stages.json");
        return Json::parse(in)["Stage1"]["TimeLimit02"].get<float>();
    }();
    const float lap = field(end, "Run", "GameManager", "LapTime").get<float>();
    EXPECT_GT(lap, 20.0f);
    EXPECT_LT(lap, limit / 1.5f);
    EXPECT_NEAR(field(end, "Run", "GameManager", "SetTime").get<float>(), limit - lap, 0.05f);

    std::ifstream stages(std::string(VESPER_SOURCE_DIR) + "/assets/config/stages.json");
    const int reward = Json::parse(stages)["Stage1"]["GoldReward"].get<int>();
    const int gold = intermediateGold(reward);
    EXPECT_EQ(field(end, "Store", "DataSaver", "Gold"), gold);
    EXPECT_EQ(field(end, "WinBoard/Panel/Gold", "Text", "text"), "GOLD : " + std::to_string(gold));

    // The win wrote the full save group; the mastery files are not in it.
    const std::string dir = data.path() + "/tester/";
    bool found = false;
    EXPECT_EQ(readFile(dir + "Gold", found), std::to_string(gold));
    EXPECT_TRUE(found);
    for (const char* name :
         {"BGMVolume", "SFXVolume", "Crystal", "BT01", "BT02", "BT03", "BT04", "BT05", "BT06",
          "DashRed", "DashGreen", "DashYellow", "DashRGB", "CurrentDash"}) {
        const std::string text = readFile(dir + name, found);
        EXPECT_TRUE(found) << name;
        EXPECT_FALSE(text.empty()) << name << " was not written";
    }
    EXPECT_EQ(readFile(dir + "BT01", found), "0") << "no best time below hard";
    for (const char* name :
         {"Mastery01", "Mastery02", "Mastery03", "Mastery04", "Mastery05", "Mastery06"})
        EXPECT_EQ(readFile(dir + name, found), "") << name;
}

}  // namespace
}  // namespace vesper

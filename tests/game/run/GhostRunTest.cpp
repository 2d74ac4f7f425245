// The ghost and the split times as a player meets them: a scripted hard clear of stage 1 keeps
// its recording, the win board's replay starts the next run with the ghost of that clear running
// ahead (drawn only: no collider, no body, no sound), and the same clear played half a second
// late shows "SPLIT 1 +0.50" in red at the first marked point. With "ghost" off in the device
// settings there is neither ghost nor split line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

constexpr int kReplayTap = 2300;  // the win board is up by then
constexpr int kSecondRun = 2301;  // first frame of the reloaded stage
constexpr int kLate = 30;         // the second clear starts half a second behind the ghost
constexpr int kGhostAhead = kSecondRun + 180 + 120;  // two seconds into the second run
constexpr int kAfterSplit = 3060;  // the first marked point was passed a moment ago

/// The hard clear, the board's replay, then the same clear again, started late.
std::string twoClears(const std::string& folder, int late = kLate) {
    std::ifstream in(test::fixturePath("stage1_d3.txt"));
    std::stringstream original;
    original << in.rdbuf();
    std::string script =
        original.str() + "@" + std::to_string(kReplayTap) + " tap WinBoard/Panel/Replay\n";
    std::istringstream lines(original.str());
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        if (line.size() < 2 || line[0] != '@' || space == std::string::npos) continue;
        script += "@" + std::to_string(std::stoi(line.substr(1)) + kSecondRun + late) +
                  line.substr(space) + "\n";
    }
    const std::string path = folder + "/two_clears.txt";
    std::ofstream(path) << script;
    return path;
}

std::string argsFor(const std::string& input, const std::string& data) {
    return "--scene Stage1 --difficulty 3 --input " + input + " --data-dir " + data + " --frames " +
           std::to_string(kAfterSplit + 1) + " --dump-at " + std::to_string(kGhostAhead) +
           " --dump-at " + std::to_string(kAfterSplit);
}

TEST(GhostRun, TheNextRunRacesTheGhostOfTheBestClearWithSplitTimes) {
    test::TempDir dir, dataOn, dataOff, config;
    const std::string input = twoClears(dir.path());
    std::filesystem::create_directories(config.path() + "/vesper");
    std::ofstream(config.path() + "/vesper/settings.json") << R"({"toggles": {"ghost": false}})";
    auto off = std::async(std::launch::async, [&] {
        return test::runGame(argsFor(input, dataOff.path()), "XDG_CONFIG_HOME=" + config.path());
    });
    const test::GameRun on = test::runGame(argsFor(input, dataOn.path()));
    ASSERT_EQ(on.code, 0) << on.log;
    EXPECT_EQ(test::countLines(on.log, "info: Clear"), 1) << on.log;
    EXPECT_EQ(on.log.find("warning:"), std::string::npos) << on.log;
    ASSERT_TRUE(on.dumps.count(kGhostAhead) && on.dumps.count(kAfterSplit)) << on.log;

    const Json& ahead = on.dumps.at(kGhostAhead);
    EXPECT_EQ(test::dumpedField(ahead, "Ghost", "RunGhost", "shown"), true);
    EXPECT_EQ(test::dumpedField(ahead, "Ghost", "SpriteRenderer", "enabled"), true);
    const float ghostX = (*test::dumpedObject(ahead, "Ghost"))["position"][0].get<float>();
    const float heroX = (*test::dumpedObject(ahead, "Hero"))["position"][0].get<float>();
    EXPECT_GT(ghostX, heroX + 1.0f) << "half a second ahead of the hero";
    // It only draws: nothing on it could collide, trigger or sound.
    for (const char* part : {"BoxCollider2D", "Rigidbody2D", "AudioSource"})
        EXPECT_FALSE((*test::dumpedObject(ahead, "Ghost"))["components"].contains(part)) << part;
    EXPECT_EQ(test::dumpedField(ahead, "HUD/Split/Delta", "Text", "text"), "");

    const Json& split = on.dumps.at(kAfterSplit);
    EXPECT_EQ(test::dumpedField(split, "HUD/Split/Delta", "Text", "text"), "SPLIT 1 +0.50");
    const Json red = test::dumpedField(split, "HUD/Split/Delta", "Text", "color");
    EXPECT_GT(red[0].get<float>(), 0.9f);
    EXPECT_LT(red[1].get<float>(), 0.5f);
    EXPECT_EQ(test::dumpedField(split, "HUD/Split", "Image", "enabled"), true);

    const test::GameRun without = off.get();
    ASSERT_EQ(without.code, 0) << without.log;
    ASSERT_TRUE(without.dumps.count(kAfterSplit)) << without.log;
    EXPECT_EQ(test::dumpedField(without.dumps.at(kGhostAhead), "Ghost", "RunGhost", "shown"),
              false);
    EXPECT_EQ(test::dumpedField(without.dumps.at(kAfterSplit), "HUD/Split/Delta", "Text", "text"),
              "");
}

// The same clear on time is an exact tie with its ghost: no sign, neither green nor red.
TEST(GhostRun, AnExactTieShowsNeutral) {
    test::TempDir dir, data;
    const test::GameRun run = test::runGame(argsFor(twoClears(dir.path(), 0), data.path()));
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_TRUE(run.dumps.count(kAfterSplit)) << run.log;
    const Json& split = run.dumps.at(kAfterSplit);
    EXPECT_EQ(test::dumpedField(split, "HUD/Split/Delta", "Text", "text"), "SPLIT 1 0.00");
    const Json colour = test::dumpedField(split, "HUD/Split/Delta", "Text", "color");
    EXPECT_GT(colour[0].get<float>(), 0.9f);
    EXPECT_GT(colour[1].get<float>(), 0.9f) << "not red";
    EXPECT_GT(colour[2].get<float>(), 0.7f) << "not green";
}

}  // namespace
}  // namespace vesper

// The economy end to end through the shipped binary, driven by a committed input file
// (lobby_economy.txt, from the login on): a player with gold and crystals in the cloud buys two
// levels of run speed and saves them, buys the red dash, chooses it and stage 1, runs faster and
// dashes red, goes back to the lobby, and after the lobby's reload the levels, the colour and the
// currencies are what the files hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::dumpedActive;
using test::dumpedField;

using test::readFile;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Frames of lobby_economy.txt.
constexpr int kSaved = 900;      // the mastery screen's SAVE has been pressed
constexpr int kBought = 930;     // the shop's BUY has been pressed
constexpr int kChosen = 958;     // stage selection shows the red dash chosen
constexpr int kRunning = 1191;   // stage 1: the hero runs at its top speed
constexpr int kDashing = 1200;   // mid-dash
constexpr int kReloaded = 1367;  // back in the lobby, its reload's files in

TEST(EconomyRoad, LevelsAndAColourBoughtInTheLobbyReachTheRunAndSurviveTheReload) {
    test::TempDir data;
    const std::string dir = data.path() + "/tester/";
    std::filesystem::create_directories(dir);
    writeFile(dir + "Gold", "1000");
    writeFile(dir + "Crystal", "40");

    std::string dumps;
    for (int f : {kSaved, kBought, kChosen, kRunning, kDashing, kReloaded})
        dumps += " --dump-at " + std::to_string(f);
    const test::GameRun run =
        test::runGame("--data-dir " + data.path() + " --player tester --input " +
                      test::fixturePath("lobby_economy.txt") + " --frames " +
                      std::to_string(kReloaded + 1) + dumps);
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.dumps.size(), 6u) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("warning:"), std::string::npos) << run.log;

    // Two levels of run speed (200 gold each), saved.
    const Json& saved = run.dumps.at(kSaved);
    EXPECT_EQ(dumpedField(saved, "Store", "DataSaver", "Mastery03"), 2);
    EXPECT_EQ(dumpedField(saved, "Store", "DataSaver", "Gold"), 600);
    EXPECT_EQ(dumpedField(saved, "MasteryUI/Safe/Skill03/Level", "Text", "text"), "2 / 5");
    EXPECT_EQ(dumpedField(saved, "MasteryUI/Safe/SaveState", "Text", "text"), "SAVED");
    EXPECT_EQ(dumpedField(saved, "MasteryUI/Safe/Gold", "Text", "text"), "600");

    // The red dash for 30 crystals; its tile reads OWNED.
    const Json& bought = run.dumps.at(kBought);
    EXPECT_EQ(dumpedField(bought, "Store", "DataSaver", "Crystal"), 10);
    EXPECT_EQ(dumpedField(bought, "Store", "DataSaver", "DashColorRPurchased"), 1);
    EXPECT_EQ(dumpedField(bought, "ShopUI/Safe/DashRed", "Button", "interactable"), false);
    EXPECT_TRUE(dumpedActive(bought, "ShopUI/Safe/DashRed/Owned"));

    // Stage selection offers it now, and it is chosen.
    const Json& chosen = run.dumps.at(kChosen);
    EXPECT_EQ(dumpedField(chosen, "StageChooseUI/Safe/Panel/DashRed", "Button", "interactable"),
              true);
    EXPECT_EQ(dumpedField(chosen, "Store", "DataSaver", "currentdash"), 2);

    // The run: 4.5 units/s and 0.3 for each level of run speed; the dash trails red.
    const Json& running = run.dumps.at(kRunning);
    EXPECT_EQ(running["scene"], "Stage1");
    const Json velocity = dumpedField(running, "Hero", "Rigidbody2D", "velocity");
    EXPECT_NEAR(velocity[0].get<float>(), 4.5f + 2 * 0.3f, 1e-4);
    const Json& dashing = run.dumps.at(kDashing);
    EXPECT_EQ(dumpedField(dashing, "Hero", "Player", "m_dashing"), true);
    EXPECT_TRUE(dumpedActive(dashing, "Hero/DashTrailR"));
    EXPECT_FALSE(dumpedActive(dashing, "Hero/DashTrail"));

    // Back in the lobby after its reload: the store holds what the files hold.
    const Json& lobby = run.dumps.at(kReloaded);
    EXPECT_EQ(lobby["scene"], "Lobby");
    struct Value {
        const char* file;
        const char* field;
        int expected;
    } values[] = {{"Gold", "Gold", 600},
                  {"Crystal", "Crystal", 10},
                  {"Mastery03", "Mastery03", 2},
                  {"DashRed", "DashColorRPurchased", 1},
                  {"CurrentDash", "currentdash", 2}};
    for (const auto& v : values) {
        EXPECT_EQ(readFile(dir + v.file), std::to_string(v.expected)) << v.file;
        EXPECT_EQ(dumpedField(lobby, "Store", "DataSaver", v.field), v.expected) << v.field;
    }
    EXPECT_EQ(dumpedField(lobby, "MasteryUI/Safe/Skill03/Level", "Text", "text"), "2 / 5");
    EXPECT_EQ(dumpedField(lobby, "ShopUI/Safe/DashRed", "Button", "interactable"), false);
}

}  // namespace
}  // namespace vesper

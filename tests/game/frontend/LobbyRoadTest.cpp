// The whole road through the shipped binary as a player starts it, driven by committed input
// files: the login and its sign-in, the lobby hub, its portal menu after the data gate, stage
// selection, a stage won (or lost) and the board's way back to the lobby, whose reloaded data
// shows the new gold.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::countLines;
using test::dumpedActive;
using test::dumpedField;

using test::readFile;

int stageReward(int stage) {
    std::ifstream in(std::string(VESPER_SOURCE_DIR) + "/assets/config/stages.json");
    return Json::parse(in)["Stage" + std::to_string(stage)]["GoldReward"].get<int>();
}

std::string dumps(std::initializer_list<int> frames) {
    std::string s;
    for (int f : frames) s += " --dump-at " + std::to_string(f);
    return s;
}

// Frames of the input files.
constexpr int kLobby = 330;  // the login hands over 4 s after the sign-in
constexpr int kInPortal = kLobby + 431;
constexpr int kStageStart = kLobby + 561;  // the stage's first frame
constexpr int kWon = kStageStart + 1949;   // the win board is up
constexpr int kLost = kStageStart + 839;   // the fail board is up
constexpr int kBackAfterWin = kStageStart + 1951;
constexpr int kBackAfterLoss = kStageStart + 901;
constexpr int kReload = 2 * 60 + 20;  // the cloud reload 2 s after the return, and its files in

TEST(LobbyRoad, AHardClearOfStageOnePaysItsGoldKeepsItsBestTimeAndShowsAfterTheReload) {
    test::TempDir data;
    const int end = kBackAfterWin + kReload;
    const test::GameRun run = test::runGame(
        "--data-dir " + data.path() + " --player tester --input " +
        test::fixturePath("lobby_road_clear.txt") + " --frames " + std::to_string(end + 1) +
        dumps({kLobby - 10, kInPortal, kStageStart + 10, kWon, end}));
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.dumps.size(), 5u) << run.log;
    EXPECT_EQ(countLines(run.log, "info: Clear"), 1) << run.log;
    EXPECT_EQ(run.log.find("Failed"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("warning:"), std::string::npos) << run.log;

    // Signed in on the login screen, which then hands over to the lobby.
    const Json& login = run.dumps.at(kLobby - 10);
    EXPECT_EQ(login["scene"], "Login");
    EXPECT_EQ(dumpedField(login, "Login/Safe/Status", "Text", "text"),
              "Successfully Logged in Google Play");
    // Walked into the portal: its start button is up, and the data is in.
    const Json& portal = run.dumps.at(kInPortal);
    EXPECT_EQ(portal["scene"], "Lobby");
    EXPECT_TRUE(dumpedActive(portal, "UI/Safe/GameStartButton"));
    EXPECT_TRUE(dumpedField(portal, "Store", "DataSaver", "Loaded").get<bool>());
    // Stage 1 at hard, as chosen.
    const Json& stage = run.dumps.at(kStageStart + 10);
    EXPECT_EQ(stage["scene"], "Stage1");
    EXPECT_EQ(dumpedField(stage, "Run", "GameManager", "currentdifficulty"), 3);
    const Json& won = run.dumps.at(kWon);
    EXPECT_TRUE(dumpedActive(won, "WinBoard"));
    const float lap = dumpedField(won, "Run", "GameManager", "LapTime").get<float>();

    // The save after the win holds the doubled reward and the hard best time.
    const std::string dir = data.path() + "/tester/";
    const int gold = 2 * stageReward(1);
    EXPECT_EQ(readFile(dir + "Gold"), std::to_string(gold));
    EXPECT_NEAR(std::stof(readFile(dir + "BT01")), lap, 1e-3);
    // Back in the lobby after the reload, its gold text shows them.
    const Json& lobby = run.dumps.at(end);
    EXPECT_EQ(lobby["scene"], "Lobby");
    EXPECT_EQ(dumpedField(lobby, "UI/Safe/Wallet/Gold", "Text", "text"), std::to_string(gold));
    EXPECT_EQ(dumpedField(lobby, "Store", "DataSaver", "StageBestTime01").get<float>(),
              std::stof(readFile(dir + "BT01")));
    EXPECT_TRUE(dumpedField(lobby, "Store", "DataSaver", "Loaded").get<bool>());
}

TEST(LobbyRoad, ALossShowsTheFailBoardAndTheLobbyKeepsItsGold) {
    test::TempDir data;
    const int end = kBackAfterLoss + kReload;
    const test::GameRun run =
        test::runGame("--data-dir " + data.path() + " --player tester --input " +
                      test::fixturePath("lobby_road_fail.txt") + " --frames " +
                      std::to_string(end + 1) + dumps({kLost, end}));
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.dumps.size(), 2u) << run.log;
    EXPECT_EQ(countLines(run.log, "info: Failed"), 1) << run.log;
    EXPECT_EQ(run.log.find("Clear"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;

    const Json& lost = run.dumps.at(kLost);
    EXPECT_EQ(lost["scene"], "Stage4");
    EXPECT_EQ(dumpedField(lost, "Run", "GameManager", "currentdifficulty"), 3);
    EXPECT_TRUE(dumpedActive(lost, "FailBoard"));
    EXPECT_FALSE(dumpedActive(lost, "WinBoard"));

    // Nothing was won: no save, and the lobby shows the gold it had.
    const std::string dir = data.path() + "/tester/";
    EXPECT_EQ(readFile(dir + "Gold"), "");
    EXPECT_EQ(readFile(dir + "BT04"), "");
    const Json& lobby = run.dumps.at(end);
    EXPECT_EQ(lobby["scene"], "Lobby");
    EXPECT_EQ(dumpedField(lobby, "UI/Safe/Wallet/Gold", "Text", "text"), "0");
}

}  // namespace
}  // namespace vesper

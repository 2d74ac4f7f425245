// The whole road with keys and gamepad buttons only, no taps (tests/fixtures/lobby_road_keys.txt):
// login, lobby, the portal menu, stage selection (HARD and START with the d-pad), stage 1 cleared
// at hard, the win board's LOBBY, the hero walking from beside the portal back into it, mastery,
// the shop, the options menu and its CONTROLS page, each opened and left as a player would.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::dumpedActive;
using test::dumpedField;

// Frames of the input file (its header names them).
constexpr int kStageChosen = 945;  // HARD on, START focused
constexpr int kStage = 951;        // the stage's first frame
constexpr int kBoard = 2891;       // the win board is up
constexpr int kBack = 2921;        // the lobby again, the hero beside the portal
constexpr int kInPortal = 2951;
constexpr int kPortalMenu = 2971;
constexpr int kMastery = 2991;
constexpr int kPortalAgain = 3021;
constexpr int kShop = 3061;
constexpr int kWalking = 3081;
constexpr int kOptions = 3111;
constexpr int kControls = 3171;
constexpr int kOptionsPage = 3191;
constexpr int kEnd = 3231;

bool shownCanvas(const Json& dump, const char* path) {
    return dumpedField(dump, path, "Canvas", "enabled") == true && dumpedActive(dump, path);
}

TEST(KeysRoad, EveryScreenOfTheRoadWorksWithKeysAndGamepadButtonsOnly) {
    test::TempDir data;
    std::string dumps;
    for (int f : {kStageChosen, kStage + 10, kBoard, kBack, kInPortal, kPortalMenu, kMastery,
                  kPortalAgain, kShop, kWalking, kOptions, kControls, kOptionsPage, kEnd})
        dumps += " --dump-at " + std::to_string(f);
    const test::GameRun run = test::runGame(
        "--data-dir " + data.path() + " --player tester --input " +
        test::fixturePath("lobby_road_keys.txt") + " --frames " + std::to_string(kEnd + 1) + dumps);
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.dumps.size(), 14u) << run.log;
    EXPECT_EQ(test::readFile(test::fixturePath("lobby_road_keys.txt")).find(" tap "),
              std::string::npos)
        << "keys and buttons only";
    EXPECT_EQ(test::countLines(run.log, "info: Clear"), 1) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("warning:"), std::string::npos) << run.log;
    auto at = [&](int f) -> const Json& { return run.dumps.at(f); };

    EXPECT_TRUE(shownCanvas(at(kStageChosen), "StageChooseUI"));
    EXPECT_EQ(dumpedField(at(kStageChosen), "StageChooseUI/Safe/Panel/Hard", "Toggle", "isOn"),
              true);
    EXPECT_EQ(at(kStage + 10)["scene"], "Stage1");
    EXPECT_EQ(dumpedField(at(kStage + 10), "Run", "GameManager", "currentdifficulty"), 3);
    EXPECT_TRUE(dumpedActive(at(kBoard), "WinBoard"));

    // Back in the lobby beside the portal (not at the far left), the difficulty still hard.
    const Json& back = at(kBack);
    EXPECT_EQ(back["scene"], "Lobby");
    const Json* hero = test::dumpedObject(back, "Hero");
    const Json* portal = test::dumpedObject(back, "Portal");
    ASSERT_TRUE(hero && portal);
    EXPECT_NEAR((*hero)["position"][0].get<float>(), (*portal)["position"][0].get<float>(), 3.0f);
    EXPECT_TRUE(dumpedActive(at(kInPortal), "UI/Safe/GameStartButton"));
    EXPECT_EQ(dumpedField(at(kPortalMenu), "StageChooseUI/Safe/Panel/Hard", "Toggle", "isOn"), true)
        << "the difficulty chosen before the stage";

    EXPECT_TRUE(shownCanvas(at(kPortalMenu), "GameStartPortalUI"));
    EXPECT_TRUE(shownCanvas(at(kMastery), "MasteryUI"));
    EXPECT_TRUE(shownCanvas(at(kPortalAgain), "GameStartPortalUI")) << "B went back";
    EXPECT_FALSE(shownCanvas(at(kPortalAgain), "MasteryUI"));
    EXPECT_TRUE(shownCanvas(at(kShop), "ShopUI"));
    EXPECT_FALSE(shownCanvas(at(kWalking), "GameStartPortalUI"));
    EXPECT_FALSE(shownCanvas(at(kWalking), "ShopUI"));
    EXPECT_TRUE(dumpedActive(at(kOptions), "OptionMenu/OptionBG"));
    EXPECT_TRUE(dumpedActive(at(kControls), "OptionMenu/OptionBG/Controls"));
    EXPECT_FALSE(dumpedActive(at(kControls), "OptionMenu/OptionBG/Panel"));
    EXPECT_TRUE(dumpedActive(at(kOptionsPage), "OptionMenu/OptionBG/Panel"))
        << "Escape: a page back";
    EXPECT_TRUE(dumpedActive(at(kOptionsPage), "OptionMenu/OptionBG"));
    EXPECT_FALSE(dumpedActive(at(kEnd), "OptionMenu/OptionBG")) << "Escape again: closed";
}

}  // namespace
}  // namespace vesper

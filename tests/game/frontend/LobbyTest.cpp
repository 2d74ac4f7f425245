// The lobby hub as the player meets it, on the shipped scene: the portal's trigger and start
// button, the portal menu's load gate, the screens it opens and closes, and the gold and crystal
// counts.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/data/DataSaver.h"
#include "game/frontend/LobbyUIManager.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/game/frontend/LobbyFixture.h"

namespace vesper::test {
namespace {

TEST_F(LobbyFixture, TheHeroInThePortalShowsItsStartButtonAndNothingElseDoes) {
    open();
    EXPECT_FALSE(shown("UI/Safe/GameStartButton"));
    // Something without the "Player" tag in the trigger shows nothing.
    w->build(R"({"objects": [{"name": "Crate", "transform": {"position": [30, 0, 0]},
        "components": [{"type": "Rigidbody2D", "fields": {"gravityScale": 0}},
                       {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]}]})");
    w->step();
    moveTo("Crate", portalX(), -2.5f);
    EXPECT_FALSE(shown("UI/Safe/GameStartButton"));

    moveTo("Hero", portalX(), -2.8f);
    EXPECT_TRUE(shown("UI/Safe/GameStartButton"));
    moveTo("Hero", portalX() - 8, -2.8f);
    EXPECT_FALSE(shown("UI/Safe/GameStartButton"));
    moveTo("Hero", portalX(), -2.8f);
    EXPECT_TRUE(shown("UI/Safe/GameStartButton"));
}

TEST_F(LobbyFixture, ThePortalMenuWaitsForTheDataWhetherOrNotItArrives) {
    // No cloud file ever answers: the gate still opens 8 s after the load started.
    open([](std::string_view call, const std::string&) {
        return call == "LoadFile" ? ServiceFault{ServiceFault::Never} : ServiceFault{};
    });
    enterPortal();
    tap("UI/Safe/GameStartButton");
    EXPECT_TRUE(canvasOn("GameStartPortalUI"));
    EXPECT_FALSE(canvasOn("UI"));
    EXPECT_FALSE(shown("Controls"));
    const char* buttons[] = {"Stages", "Mastery", "Shop"};
    auto gate = [&](bool loaded) {
        EXPECT_EQ(shown("GameStartPortalUI/Safe/Panel/WarningBox"), !loaded);
        for (const char* b : buttons)
            EXPECT_EQ(
                w->get<Button>(std::string("GameStartPortalUI/Safe/Panel/") + b)->interactable,
                loaded)
                << b;
    };
    gate(false);
    EXPECT_EQ(w->field("GameStartPortalUI/Safe/Panel/WarningBox", "Text", "text"),
              "Loading your data...");
    tap("GameStartPortalUI/Safe/Panel/Stages");
    EXPECT_FALSE(canvasOn("StageChooseUI")) << "refused while loading";

    w->stepSeconds(8.2f - static_cast<float>(w->world().time().time));
    EXPECT_TRUE(DataSaver::instance->Loaded);
    gate(true);
    tap("GameStartPortalUI/Safe/Panel/Stages");
    EXPECT_TRUE(canvasOn("StageChooseUI"));
}

TEST_F(LobbyFixture, TheScreensOpenCloseAndDoNotStack) {
    open();
    loadData();
    auto& lobby = *LobbyUIManager::instance;
    EXPECT_TRUE(lobby.Lobby);
    struct Step {
        const char* tap;  // a control, or an operation called directly
        const char* op;
        bool ui, portal, stages, mastery, shop, opened, controls;
    };
    const Step steps[] = {
        {nullptr, "OpenGameStartPortalUI", false, true, false, false, false, false, false},
        {"GameStartPortalUI/Safe/Panel/Shop", nullptr, false, false, false, false, true, true,
         false},
        // The portal's start button under an open screen is refused.
        {nullptr, "OpenGameStartPortalUI", false, false, false, false, true, true, false},
        // Closing from the shop leaves its canvas as it was.
        {nullptr, "CloseUIs", true, false, false, false, true, false, true},
        {nullptr, "OpenGameStartPortalUI", false, true, false, false, true, false, false},
        {nullptr, "BackToMenu", false, true, false, false, false, false, false},
        {"GameStartPortalUI/Safe/Panel/Mastery", nullptr, false, false, false, true, false, true,
         false},
        {"MasteryUI/Safe/Back", nullptr, false, true, false, false, false, false, false},
        {"GameStartPortalUI/Safe/Panel/Stages", nullptr, false, false, true, false, false, true,
         false},
        {"StageChooseUI/Safe/Panel/Back", nullptr, false, true, false, false, false, false, false},
        {"GameStartPortalUI/Safe/Panel/Close", nullptr, true, false, false, false, false, false,
         true},
    };
    for (const Step& s : steps) {
        const std::string what = s.tap ? s.tap : s.op;
        if (s.tap) {
            tap(s.tap);
        } else {
            if (std::string(s.op) == "OpenGameStartPortalUI") lobby.OpenGameStartPortalUI();
            if (std::string(s.op) == "CloseUIs") lobby.CloseUIs();
            if (std::string(s.op) == "BackToMenu") lobby.BackToMenu();
            w->step();
        }
        EXPECT_EQ(canvasOn("UI"), s.ui) << what;
        EXPECT_EQ(canvasOn("GameStartPortalUI"), s.portal) << what;
        EXPECT_EQ(canvasOn("StageChooseUI"), s.stages) << what;
        EXPECT_EQ(canvasOn("MasteryUI"), s.mastery) << what;
        EXPECT_EQ(canvasOn("ShopUI"), s.shop) << what;
        EXPECT_EQ(lobby.OtherUIOpened, s.opened) << what;
        EXPECT_EQ(shown("Controls"), s.controls) << what;
    }
    EXPECT_EQ(w->log().count(LogLevel::Warning), 0);
}

TEST_F(LobbyFixture, TheKeyboardOpensAndLeavesEveryScreen) {
    open();
    loadData();
    enterPortal();
    w->tapKey("return");
    ASSERT_TRUE(canvasOn("GameStartPortalUI")) << "Enter presses the portal's start button";
    w->tapKey("return");  // the menu opens with STAGES focused
    ASSERT_TRUE(canvasOn("StageChooseUI"));
    w->tapKey("escape");
    EXPECT_TRUE(canvasOn("GameStartPortalUI")) << "back to the portal menu";
    w->tapKey("right");  // from STAGES, focused again as the menu came back
    w->tapKey("return");
    EXPECT_TRUE(canvasOn("MasteryUI"));
    w->tapKey("escape");
    w->tapKey("escape");
    EXPECT_TRUE(canvasOn("UI")) << "the portal menu's close control";
    EXPECT_TRUE(shown("Controls"));
}

// Escape and Start open and close the options menu while the hero walks; on a screen Escape goes
// back, and the press that closes a screen does not open the menu too. The hero stands still
// under the open menu.
TEST_F(LobbyFixture, EscapeAndStartOpenTheOptionsMenuOnlyWhileNoScreenIsOpen) {
    open();
    loadData();
    auto press = [&](const char* k) {
        if (std::string(k) == "start") {
            const int start = Input::gamepadButtonCode("start");
            (*w)->input().queueGamepadButton(start, true);
            w->step();
            (*w)->input().queueGamepadButton(start, false);
        } else {
            w->press(k);
            w->step();
            w->release(k);
        }
        w->step();
    };
    auto menuOpen = [&] { return shown("OptionMenu/OptionBG"); };

    press("escape");
    ASSERT_TRUE(menuOpen()) << "Escape while walking";
    const float x = w->find("Hero")->transform().position().x;
    w->press("d");
    w->stepSeconds(0.5f);
    EXPECT_NEAR(w->find("Hero")->transform().position().x, x, 0.01f) << "D held under the menu";
    press("escape");
    EXPECT_FALSE(menuOpen());
    w->stepSeconds(0.5f);
    EXPECT_GT(w->find("Hero")->transform().position().x, x + 0.5f) << "D runs once it closed";
    w->release("d");
    press("start");
    EXPECT_TRUE(menuOpen()) << "the gamepad's Start";
    press("start");
    EXPECT_FALSE(menuOpen());

    enterPortal();
    press("return");  // the start button: the portal menu
    ASSERT_TRUE(canvasOn("GameStartPortalUI"));
    press("return");  // STAGES
    ASSERT_TRUE(canvasOn("StageChooseUI"));
    const struct {
        const char* key;
        const char* shows;
    } backs[] = {
        {"escape", "GameStartPortalUI"},  // stage selection back to the portal menu
        {"escape", "UI"},                 // the portal menu closed: walking again
    };
    for (const auto& b : backs) {
        press(b.key);
        EXPECT_TRUE(canvasOn(b.shows)) << b.shows;
        EXPECT_FALSE(menuOpen()) << "the press that went back to " << b.shows;
    }
    press("escape");
    EXPECT_TRUE(menuOpen()) << "no screen open any more";
    // Android's Back key is Escape: it closes the menu, opens it, and goes back on a screen.
    press("ac back");
    EXPECT_FALSE(menuOpen()) << "Back closed the menu";
    press("ac back");
    EXPECT_TRUE(menuOpen()) << "Back opened the menu";
    press("ac back");
    press("return");  // the portal menu again
    ASSERT_TRUE(canvasOn("GameStartPortalUI"));
    press("ac back");
    EXPECT_TRUE(canvasOn("UI")) << "Back left the portal menu";
    EXPECT_EQ(w->log().count(LogLevel::Warning), 0);
}

TEST_F(LobbyFixture, GoldAndCrystalsShowInTheNextFrame) {
    open();
    DataSaver::instance->Gold = 1250;
    DataSaver::instance->Crystal = 7;
    EXPECT_NE(w->field("UI/Safe/Wallet/Gold", "Text", "text"), "1250");
    w->step();
    EXPECT_EQ(w->field("UI/Safe/Wallet/Gold", "Text", "text"), "1250") << "no grouping";
    EXPECT_EQ(w->field("UI/Safe/Wallet/Crystal", "Text", "text"), "7");
    EXPECT_EQ(
        w->field(LobbyUIManager::instance->GoldAmountMastery->gameObject().path(), "Text", "text"),
        "1250");
}

}  // namespace
}  // namespace vesper::test

/*
 * Buys things in the lobby's shop by taps, keys and direct calls, and checks what reaches the
 * store, the player's files and the screen. ShopScreen::open() builds the scene, shows the screen,
 * waits for the cloud load and then empties the list of saved names, so that a test sees just the
 * saves its own purchases caused. A purchase takes two steps: an item is selected by its code,
 * which CurrentItem() does directly, and ConfirmBoxOpen() then buys it or refuses. Tests that call
 * these two skip the buttons, and so reach states that a disabled button would block.
 */
#include "game/frontend/ShopScript.h"

#include "game/frontend/CrystalPrice.h"

#include <climits>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "services/ads/AdsNetwork.h"
#include "tests/game/data/CloudFixture.h"

namespace vesper {
namespace {

// The lobby's shop screen (the committed prefab, shown) over the store and the cloud records on
// the real local game service, its ad button bound to the scene's ads as the lobby binds it.
struct ShopScreen : test::CloudFixture {
    // Set by open() for the world it started; another open() replaces it. The test that calls
    // start() itself leaves it null.
    ShopScript* shop = nullptr;

    // The argument is pasted into the scene text as it is, so it must be a complete JSON object
    // such as {"Crystal": 30}.
    void open(const std::string& storeFields) {
        start(R"({"objects": [
            {"name": "Store", "components": [{"type": "DataSaver", "fields": )" +
              storeFields + R"(}]},
            {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
            {"name": "Ads", "components": [{"type": "AdmobManager"}]},
            {"prefab": "ShopScreen", "overrides": {"Safe/WatchAd:Button": {"onClick": [
                {"target": "@Ads:AdmobManager", "op": "WatchCrystalReward"}]}}}]})");
        w->get<Canvas>("ShopUI")->setEnabled(true);
        shop = w->get<ShopScript>("ShopUI");
        ASSERT_NE(shop, nullptr);
        w->stepSeconds(0.5f);  // the cloud load has come back (the files are new and empty)
        saves.clear();
    }
    void tap(const std::string& path) {
        w->script("@0 tap ShopUI/Safe/" + path);  // due at once: runs in the next frame
        w->step();
    }
    /// An item button, then BUY in the box it opened.
    void buy(const std::string& item) {
        tap(item);
        // A failed ASSERT in a helper leaves just the helper: BUY is not tapped, but the calling
        // test goes on.
        ASSERT_TRUE(boxOpen()) << item;
        tap("ConfirmBox/Box/Buy");
    }
    bool boxOpen() { return w->find("ShopUI/Safe/ConfirmBox")->activeSelf(); }
    bool noticeShown() { return w->find("ShopUI/Safe/WarningBox")->activeSelf(); }
};

// The files one purchase saves, in this order. All six are written even if the purchase changed
// two of them, and comparing whole lists also catches a wrong order or an extra name.
const std::vector<std::string> kShopGroup = {"Gold",      "Crystal",    "DashRed",
                                             "DashGreen", "DashYellow", "DashRGB"};

TEST_F(ShopScreen, ThirtyCrystalsBuyTheRedDash) {
    // Exactly the price of the red dash: a balance equal to the price is enough and ends at 0.
    open(R"({"Crystal": 30})");
    tap("DashRed");
    EXPECT_EQ(w->get<Text>("ShopUI/Safe/ConfirmBox/Box/Item")->text, "Red dash for 30 crystals");
    tap("ConfirmBox/Box/Buy");
    EXPECT_EQ(store().Crystal, 0);
    EXPECT_EQ(store().DashColorRPurchased, 1);
    EXPECT_FALSE(boxOpen());
    EXPECT_EQ(saves, kShopGroup);
    EXPECT_EQ(get("DashRed"), "1");
    EXPECT_EQ(get("Crystal"), "0");
    EXPECT_EQ(get("CurrentDash"), "") << "the selected colour is not the shop's to save";
    EXPECT_FALSE(w->get<Button>("ShopUI/Safe/DashRed")->interactable);
    EXPECT_TRUE(w->get<Button>("ShopUI/Safe/DashGreen")->interactable);
    EXPECT_TRUE(w->find("ShopUI/Safe/DashRed/Owned")->activeSelf()) << "the tile reads OWNED";
    EXPECT_FALSE(w->find("ShopUI/Safe/DashRed/PriceTag")->activeSelf());
    EXPECT_TRUE(w->find("ShopUI/Safe/DashGreen/PriceTag")->activeSelf());
}

// Each price shows whether the crystals reach it: its own colour, or dimmed; buying still goes
// the shop's way (the box opens, BUY refuses with the notice).
TEST_F(ShopScreen, PricesOutOfReachAreDimmed) {
    open(R"({"Crystal": 30})");
    auto colour = [&](const char* item) {
        return w->get<Text>(std::string("ShopUI/Safe/") + item + "/PriceTag/Price")->color;
    };
    const Color dim = CrystalPrice::kOutOfReach;
    EXPECT_NE(colour("DashRed"), dim) << "30 of 30";
    EXPECT_EQ(colour("DashRGB"), dim) << "60";
    EXPECT_EQ(colour("Gold1750"), dim) << "150";
    EXPECT_NE(colour("Gold100"), dim) << "10";
    // 150 is exactly the price of the large pack, so its colour has to come back at equality.
    // Prices follow the store when a frame runs, hence the step after each change.
    store().Crystal = 150;
    w->step();
    EXPECT_NE(colour("Gold1750"), dim);
    store().Crystal = 0;
    w->step();
    EXPECT_EQ(colour("Gold100"), dim);
    tap("Gold100");
    EXPECT_TRUE(boxOpen()) << "the box still opens";
}

TEST_F(ShopScreen, TooFewCrystalsShowTheNoticeForTwoSecondsAndChangeNothing) {
    // One crystal short of the 60 the RGB dash costs.
    open(R"({"Crystal": 59, "Gold": 5})");
    tap("DashRGB");
    tap("ConfirmBox/Box/Buy");
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(boxOpen()) << "the box stays open";
    EXPECT_EQ(store().Crystal, 59);
    EXPECT_EQ(store().DashColorRGBPurchased, 0);
    EXPECT_TRUE(saves.empty());
    // 1.9 s and then 0.15 s more bracket the notice's two seconds, with room for the frame in
    // which it appeared.
    w->stepSeconds(1.9f);
    EXPECT_TRUE(noticeShown());
    w->stepSeconds(0.15f);
    EXPECT_FALSE(noticeShown());
}

TEST_F(ShopScreen, ASecondRefusalWithinTwoSecondsIsHiddenWithTheFirst) {
    open(R"({"Crystal": 5})");
    shop->CurrentItem(1);
    shop->ConfirmBoxOpen();
    w->stepSeconds(1.0f);
    shop->ConfirmBoxOpen();
    // Now 2.05 s after the first refusal but just 1.05 s after the second. A notice that restarted
    // its time at each refusal would still be showing.
    w->stepSeconds(1.05f);
    EXPECT_FALSE(noticeShown()) << "the first notice's 2 s are over";
    w->stepSeconds(1.0f);
    EXPECT_FALSE(noticeShown());
    // The hide times left over from the earlier refusals have passed, so a new refusal shows its
    // notice again.
    shop->ConfirmBoxOpen();
    EXPECT_TRUE(noticeShown());
}

TEST_F(ShopScreen, AnOwnedColourIsNotSoldAgainThroughABoxLeftOpen) {
    // 100 crystals would pay for the colour, so ownership alone is what refuses it.
    open(R"({"Crystal": 100, "DashColorYPurchased": 1})");
    shop->CurrentItem(3);  // selected before the button turned off, the box still open
    shop->ConfirmBoxOpen();
    EXPECT_EQ(store().Crystal, 100);
    EXPECT_FALSE(noticeShown()) << "refused silently";
    EXPECT_TRUE(saves.empty());
    w->step();
    EXPECT_FALSE(w->get<Button>("ShopUI/Safe/DashYellow")->interactable);
}

TEST_F(ShopScreen, GoldPacksPayTheirGoldAsOftenAsTheCrystalsLast) {
    open(R"({"Crystal": 150, "Gold": 20})");
    buy("Gold1750");
    EXPECT_EQ(store().Crystal, 0);
    EXPECT_EQ(store().Gold, 1770);
    EXPECT_EQ(get("Gold"), "1770");

    // The service's pending work has to end before the folder is deleted, or a late save could put
    // the old player's values back.
    gs->finishWork();
    std::filesystem::remove_all(folder());  // a new player
    open(R"({"Crystal": 30})");
    for (int i = 0; i < 3; ++i) buy("Gold100");
    EXPECT_EQ(store().Gold, 300);
    EXPECT_EQ(store().Crystal, 0);
    // Three purchases of six files each: 18 names. The fourth attempt below finds 0 crystals and
    // pays no gold.
    EXPECT_EQ(saves.size(), 3 * kShopGroup.size());
    buy("Gold100");
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(store().Gold, 300);
}

TEST_F(ShopScreen, CodesOutsideTheTableBuyNothingAndPackGoldStopsAtTheLargestInt) {
    // The rows share one running balance, so their order matters. The first three codes leave 1000
    // crystals; pack 650 then costs 60 each time, giving 940 and 880. Gold starts 50 below the
    // largest int, so adding 650 would overflow and has to stop at INT_MAX.
    struct Case {
        int code;
        int crystalAfter, goldAfter;
    } cases[] = {{0, 1000, INT_MAX - 50},
                 {5, 1000, INT_MAX - 50},
                 {-1, 1000, INT_MAX - 50},
                 {650, 940, INT_MAX},
                 {650, 880, INT_MAX}};
    open(R"({"Crystal": 1000})");
    store().Gold = INT_MAX - 50;
    for (const auto& c : cases) {
        shop->CurrentItem(c.code);
        shop->ConfirmBoxOpen();
        EXPECT_EQ(store().Crystal, c.crystalAfter) << c.code;
        EXPECT_EQ(store().Gold, c.goldAfter) << c.code;
    }
    // Two packs were bought, so 12 names; the three unknown codes saved nothing.
    EXPECT_EQ(saves.size(), 2 * kShopGroup.size());
}

TEST_F(ShopScreen, TheAdButtonEarnsACrystal) {
    open(R"({"Crystal": 29})");
    w->stepSeconds(1.5f);  // the rewarded ads have loaded
    tap("WatchAd");
    auto* net = (*w)->system<AdsNetwork>();
    // Without an ad on screen, closing it below would prove nothing, so the test ends here.
    ASSERT_NE(net->showing(), nullptr);
    w->stepSeconds(5.2f);
    net->closeShown();
    // The reward is checked two frames after the ad closes, in the store, in the file and in the
    // text on the screen.
    w->step(2);
    EXPECT_EQ(store().Crystal, 30);
    EXPECT_EQ(get("Crystal"), "30");
    EXPECT_EQ(w->get<Text>("ShopUI/Safe/Crystals")->text, "30");
}

TEST_F(ShopScreen, TheKeyboardBuysThroughTheBoxAndEscapeCancelsIt) {
    open(R"({"Crystal": 30})");
    EXPECT_EQ(w->focusedName(), "DashRed") << "the first item has the focus when the shop opens";
    // The first press just makes the focus visible and leaves it on DashRed; the second one moves
    // it.
    w->tapKey("right");  // shows the focus
    w->tapKey("right");
    EXPECT_EQ(w->focusedName(), "DashGreen");
    w->tapKey("return");
    ASSERT_TRUE(boxOpen());
    EXPECT_EQ(shop->currentselected, 2);
    EXPECT_EQ(w->focusedName(), "Buy") << "the box takes the focus";
    w->tapKey("escape");
    EXPECT_FALSE(boxOpen()) << "Escape is the box's CANCEL";
    EXPECT_EQ(store().Crystal, 30);
    EXPECT_EQ(w->focusedName(), "DashRed") << "the shop takes the focus back at its first item";
    w->tapKey("return");
    w->tapKey("return");
    EXPECT_EQ(store().DashColorRPurchased, 1) << "Enter on the red dash, then on BUY";
    EXPECT_EQ(store().Crystal, 0);
}

// While a currency did not load, the stored amount is unknown: nothing may spend or pay it.
TEST_F(ShopScreen, APurchaseIsRefusedWithItsReasonWhileWhatItSpendsOrPaysDidNotLoad) {
    // A purchase depends on the records it touches. Without Gold the pack is refused, since it
    // pays gold, but the green dash goes through because it spends crystals. The red dash also
    // needs its own record, which tells whether it is owned. The row with no failing file is the
    // control.
    struct Case {
        const char* failing;
        const char* item;
        const char* notice;  // null: the purchase goes through
    } cases[] = {{"Crystal", "DashRed", "Crystals not loaded"},
                 {"Gold", "Gold100", "Gold not loaded"},
                 {"Gold", "DashGreen", nullptr},
                 {"DashRed", "DashRed", "Colours not loaded"},
                 {nullptr, "DashRed", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing ? c.failing : "nothing") + " / " + c.item);
        w.reset();  // its worker is done with the folder
        std::filesystem::remove_all(folder());
        put("Crystal", "100");
        // open() is not used here, because it waits until the load is over and the fault has to be
        // in place before that.
        start(R"({"objects": [
            {"name": "Store", "components": [{"type": "DataSaver"}]},
            {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
            {"prefab": "ShopScreen"}]})");
        const char* failing = c.failing;
        // Set after start() and before any time is stepped, so the load runs into it. It also
        // records the saved names, which the checks on saves below rely on.
        gs->settings.fault = [this, failing](std::string_view call, const std::string& name) {
            if (call == "SaveFile") saves.push_back(name);
            return ServiceFault{failing && call == "LoadFile" && name == failing
                                    ? ServiceFault::Fail
                                    : ServiceFault::None};
        };
        w->get<Canvas>("ShopUI")->setEnabled(true);
        w->stepSeconds(0.5f);
        saves.clear();
        buy(c.item);
        if (c.notice) {
            EXPECT_TRUE(noticeShown());
            EXPECT_EQ(w->get<Text>("ShopUI/Safe/WarningBox/Notice/Text")->text, c.notice);
            // A balance that failed to load stays at the store's 0; otherwise the 100 from the
            // file must be untouched. The std::string makes this compare text and not pointers,
            // and needs a failing name, which each row with a notice has.
            EXPECT_EQ(store().Crystal, c.failing == std::string("Crystal") ? 0 : 100);
            EXPECT_TRUE(saves.empty());
        } else {
            EXPECT_FALSE(noticeShown());
            EXPECT_LT(store().Crystal, 100);
            EXPECT_FALSE(saves.empty());
        }
    }
}

}  // namespace
}  // namespace vesper

#include "game/frontend/MasteryManager.h"

#include "game/frontend/CrystalPrice.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/game/data/CloudFixture.h"

namespace vesper {
namespace {

// The lobby's mastery screen (the committed prefab, shown) over the store and the cloud records
// on the real local game service. The skill records are those of config/skills.json: prices
// 100, 150, 200, 250, 300 and 500 gold; highest levels 5, 5, 5, 3, 5, 3.
struct MasteryScreen : test::CloudFixture {
    MasteryManager* mastery = nullptr;

    void open(const std::string& storeFields = "{}") {
        if (w) gs->finishWork();  // what the last world saved is on disk before the next loads
        start(R"({"objects": [
            {"name": "Store", "components": [{"type": "DataSaver", "fields": )" +
              storeFields + R"(}]},
            {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
            {"prefab": "MasteryScreen"}]})");
        w->get<Canvas>("MasteryUI")->setEnabled(true);
        mastery = MasteryManager::instance;
        ASSERT_NE(mastery, nullptr);
        w->stepSeconds(0.5f);  // the cloud values arrive
    }
    void tap(const std::string& path) {
        w->script("@0 tap MasteryUI/Safe/" + path);  // due at once: runs in the next frame
        w->step();
    }
    std::string text(const std::string& path) {
        const Text* t = w->get<Text>("MasteryUI/Safe/" + path);
        return t ? t->text : "<no text>";
    }
};

TEST_F(MasteryScreen, ExactGoldBuysOneLevelAndTheNextPurchaseIsRefused) {
    open(R"({"Gold": 100})");
    tap("Skill01");
    tap("Invest");
    EXPECT_EQ(store().Gold, 0);
    EXPECT_EQ(store().Mastery01, 1);
    tap("Invest");
    EXPECT_EQ(store().Gold, 0);
    EXPECT_EQ(store().Mastery01, 1);
    EXPECT_EQ(text("Skill01/Level"), "1 / 5");
    EXPECT_TRUE(saves.empty()) << "a purchase saves nothing by itself";
}

// Gold or a level that did not load is unknown: no level is bought or refunded against it.
TEST_F(MasteryScreen, NothingIsBoughtOrRefundedWhileTheGoldOrALevelDidNotLoad) {
    for (const char* failing : {"Gold", "Mastery02"}) {
        SCOPED_TRACE(failing);
        start(R"({"objects": [
            {"name": "Store", "components": [{"type": "DataSaver", "fields": {"Gold": 500, "Mastery02": 1}}]},
            {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
            {"prefab": "MasteryScreen"}]})");
        gs->settings.fault = [failing](std::string_view call, const std::string& name) {
            return ServiceFault{call == "LoadFile" && name == failing ? ServiceFault::Fail
                                                                      : ServiceFault::None};
        };
        w->get<Canvas>("MasteryUI")->setEnabled(true);
        mastery = MasteryManager::instance;
        w->stepSeconds(0.5f);
        tap("Skill02");
        tap("Invest");
        mastery->ResetSkillPoints();
        EXPECT_EQ(store().Gold, 500);
        EXPECT_EQ(store().Mastery02, 1);
    }
}

TEST_F(MasteryScreen, APurchaseNeedsTheFullPriceAndALevelBelowTheHighest) {
    struct Case {
        int skill, gold, level;
        int goldAfter, levelAfter;
    } cases[] = {
        {3, 199, 0, 199, 0},      // one short of the price
        {3, 200, 4, 0, 5},        // the last level
        {4, 10000, 3, 10000, 3},  // at the highest level, whatever the gold
        {6, 10000, 5, 10000, 5},  // above it (a level read from a file)
        {2, 1000, 0, 850, 1},
    };
    open();
    for (const auto& c : cases) {
        store().Gold = c.gold;
        *store().Mastery(c.skill) = c.level;
        mastery->SelectMastery(c.skill);
        // The price shows first whether INVEST can buy: dimmed exactly when it refuses.
        w->step();
        const bool refused = c.goldAfter == c.gold;
        EXPECT_EQ(w->get<Text>("MasteryUI/Safe/Detail/Price")->color == CrystalPrice::kOutOfReach,
                  refused)
            << "skill " << c.skill;
        mastery->InvestOnSkill();
        EXPECT_EQ(store().Gold, c.goldAfter) << "skill " << c.skill;
        EXPECT_EQ(*store().Mastery(c.skill), c.levelAfter) << "skill " << c.skill;
    }
    // No skill selected: nothing to buy.
    mastery->SelectMastery(7);
    store().Gold = 5000;
    mastery->InvestOnSkill();
    EXPECT_EQ(store().Gold, 5000);
}

TEST_F(MasteryScreen, ResetAsksFirstThenGivesBackEveryLevelsGold) {
    open(R"({"Gold": 7, "Mastery01": 2, "Mastery03": 1, "Mastery06": 3})");
    tap("Reset");
    ASSERT_TRUE(w->find("MasteryUI/Safe/ResetBox")->activeSelf());
    tap("ResetBox/Box/No");
    EXPECT_FALSE(w->find("MasteryUI/Safe/ResetBox")->activeSelf());
    EXPECT_EQ(store().Mastery01, 2) << "keeping the levels changes nothing";
    EXPECT_EQ(store().Gold, 7);

    tap("Reset");
    tap("ResetBox/Box/Yes");
    EXPECT_EQ(store().Gold, 7 + 2 * 100 + 1 * 200 + 3 * 500);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(*store().Mastery(k), 0) << k;
    EXPECT_FALSE(w->find("MasteryUI/Safe/ResetBox")->activeSelf());
    EXPECT_TRUE(saves.empty()) << "a reset saves nothing by itself";
}

TEST_F(MasteryScreen, TheScreenShowsLevelsTotalsPriceAndDescriptions) {
    open(R"({"Mastery01": 3, "Mastery02": 2, "Mastery03": 2, "Mastery06": 2})");
    w->step();
    EXPECT_EQ(mastery->currentMastery, 1) << "skill 1 is selected when the screen starts";
    EXPECT_EQ(text("Skill02/Level"), "2 / 5");
    EXPECT_EQ(text("Skill04/Level"), "0 / 3");
    EXPECT_EQ(text("Detail/SkillName"), "Quick Recovery");
    EXPECT_EQ(text("Detail/Description"), "Dash cooldown shortened by 0.3 sec.");
    EXPECT_EQ(text("Detail/Description2"), "Dash again sooner.");
    EXPECT_EQ(text("Detail/Price"), "100G");
    EXPECT_FLOAT_EQ(mastery->TotalCooldownReduction01, 0.3f);
    EXPECT_FLOAT_EQ(mastery->TotalPower02, 6.0f);

    tap("Skill03");
    EXPECT_EQ(text("Detail/Description"), "Run speed raised by 0.6") << "no unit for skill 3";
    EXPECT_TRUE(w->find("MasteryUI/Safe/Skill03/Selected")->activeSelf());
    EXPECT_FALSE(w->find("MasteryUI/Safe/Skill01/Selected")->activeSelf());
    EXPECT_EQ(text("Detail/Price"), "200G");
    tap("Skill06");
    EXPECT_EQ(text("Detail/Description"), "The hourglass stops the clock for 2 sec.");
    tap("Skill04");
    EXPECT_EQ(text("Detail/Description"), "Speed after a dash raised by 0");

    // A skill number no button passes leaves the selected skill's texts as they were.
    mastery->SelectMastery(0);
    w->step();
    EXPECT_EQ(text("Detail/SkillName"), "Afterburn");

    // Totals follow the device's number culture.
    (*w)->culture().decimalSeparator = ",";
    tap("Skill01");
    EXPECT_EQ(text("Detail/Description"), "Dash cooldown shortened by 0,3 sec.");
}

// The gold spent on a level must never be stored without the level, nor a reset's refund
// without the reset: a save of another group that writes "Gold" writes the levels as well.
TEST_F(MasteryScreen, StoredGoldAndStoredLevelsNeverDisagree) {
    struct Case {
        const char* save;  // the save that follows the change, before the reload; "" for none
        bool reset;        // reset the levels instead of buying one
        int gold, level;   // after the reload
    } cases[] = {
        {"Save", false, 300, 2},         // a win's full save
        {"ShopSave", false, 300, 2},     // a shop purchase
        {"AdMobSave", false, 300, 2},    // an ad reward
        {"MasterySave", false, 300, 2},  // the screen's own save
        {"", false, 500, 1},             // nothing saved: the purchase is undone, gold and all
        {"AdMobSave", true, 700, 0},     // a reset then a reward: the refund with the reset
        {"", true, 500, 1},              // a reset never saved: nothing lost, nothing gained
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.save) + (c.reset ? " after a reset" : "");
        std::filesystem::remove_all(folder());
        put("Gold", "500");
        put("Mastery03", "1");
        open();
        ASSERT_EQ(store().Gold, 500);
        EXPECT_EQ(text("SaveState"), "SAVED");
        if (c.reset) {
            mastery->ResetSkillPoints();
        } else {
            tap("Skill03");
            tap("Invest");
        }
        w->step();
        EXPECT_EQ(text("SaveState"), "NOT SAVED") << label;
        if (*c.save) {
            ASSERT_TRUE(GoogleCloudSave::instance->call(c.save)) << c.save;
            w->step();
            EXPECT_EQ(text("SaveState"), "SAVED") << label;
        }

        open();  // the next load, as after a return to the lobby
        EXPECT_EQ(store().Gold, c.gold) << label;
        EXPECT_EQ(store().Mastery03, c.level) << label;
    }
}

TEST_F(MasteryScreen, SavesOfOtherGroupsLeaveTheLevelFilesAloneOnceTheyAreSaved) {
    put("Mastery03", "1");
    open(R"({"Gold": 1000})");
    tap("Skill03");
    tap("Invest");
    tap("Save");
    EXPECT_EQ(get("Mastery03"), "2");
    saves.clear();
    GoogleCloudSave::instance->AdMobSave();
    EXPECT_EQ(saves, (std::vector<std::string>{"Gold", "Crystal"}));
}

TEST_F(MasteryScreen, TheKeyboardSelectsBuysAndKeepsTheLevelsAtTheResetQuestion) {
    open(R"({"Gold": 1000})");
    EXPECT_EQ(w->focusedName(), "Skill01");
    w->tapKey("down");  // shows the focus
    w->tapKey("down");
    EXPECT_EQ(w->focusedName(), "Skill04");
    w->tapKey("return");
    EXPECT_EQ(mastery->currentMastery, 4);
    for (const char* k : {"right", "right", "right", "down"}) w->tapKey(k);
    EXPECT_EQ(w->focusedName(), "Invest");
    w->tapKey("return");
    EXPECT_EQ(store().Mastery04, 1);
    w->tapKey("right");
    w->tapKey("return");
    ASSERT_TRUE(w->find("MasteryUI/Safe/ResetBox")->activeSelf());
    EXPECT_EQ(w->focusedName(), "No") << "the safe answer has the focus";
    w->tapKey("escape");
    EXPECT_FALSE(w->find("MasteryUI/Safe/ResetBox")->activeSelf());
    EXPECT_EQ(store().Mastery04, 1);
}

}  // namespace
}  // namespace vesper

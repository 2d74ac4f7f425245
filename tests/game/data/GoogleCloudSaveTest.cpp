/*
 * Exercises the trip of the player's values between the store in memory and the cloud's text
 * files, one value to a file. A typical case puts texts in the folder, starts a world, steps it
 * half a second so the loads are answered, changes the store, calls a save group and reads the
 * files back. get() lets the service finish its work before reading. start() builds a new world
 * and service, so faults are set after it, and replacing its fault hook also drops the recorder
 * that fills saves.
 */
#include "game/data/GoogleCloudSave.h"

#include <algorithm>

#include "game/data/Currency.h"
#include "tests/game/data/CloudFixture.h"

namespace vesper {
namespace {

using test::CloudFixture;

// The 21 names a load asks for: two volumes, two currencies, six best times, six masteries, four
// dash purchases and the selected dash. A new stored value needs its name here, or the first-run
// check passes without looking at it.
const std::vector<std::string> kAllFiles = {
    "BGMVolume", "SFXVolume", "Gold",    "Crystal",   "BT01",       "BT02",      "BT03",
    "BT04",      "BT05",      "BT06",    "Mastery01", "Mastery02",  "Mastery03", "Mastery04",
    "Mastery05", "Mastery06", "DashRed", "DashGreen", "DashYellow", "DashRGB",   "CurrentDash"};

TEST_F(CloudFixture, AFirstRunKeepsEveryInitialValueAndIsLoadedEightSecondsLater) {
    start(R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
        {"name": "Options", "components": [{"type": "TestSliders"}]}]})");
    // Stops just short of the 8 s mark. The values below are read with the empty answers already
    // in, so they show that an empty file leaves the starting value in place.
    w->stepSeconds(7.9f);
    DataSaver& s = store();
    EXPECT_FALSE(s.Loaded);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(*s.StageBestTime(i), 0.0f);
        EXPECT_EQ(*s.Mastery(i), 0);
    }
    EXPECT_EQ(s.Gold + s.Crystal + s.DashColorRPurchased + s.DashColorGPurchased +
                  s.DashColorYPurchased + s.DashColorRGBPurchased,
              0);
    // The selected dash starts at 1, not 0, so it can't join the sum above.
    EXPECT_EQ(s.currentdash, 1);
    auto* sliders = w->get<test::TestSliders>("Options");
    EXPECT_EQ(sliders->music, -12.0f);
    EXPECT_EQ(sliders->effects, -6.0f);
    // No drag at all means the empty volume files did not even write the old value back through
    // the sliders.
    EXPECT_EQ(sliders->drags, 0);
    // 7.9 + 0.15 = 8.05 s, just past the mark.
    w->stepSeconds(0.15f);
    EXPECT_TRUE(s.Loaded);

    // The load asked for all 21 files, which now exist empty.
    for (const auto& name : kAllFiles) EXPECT_EQ(get(name), "") << name;
    EXPECT_TRUE(saves.empty()) << "a load writes through no save";
}

// Gold starts at 5, which separates a refused text from one that reads as a number: "abc" leaves
// 5, while "-15" is read and then raised to 0. Spaces around the digits and a plus sign are
// accepted; a point, a comma, an exponent or a number too large for an int is not.
TEST_F(CloudFixture, IntegerTextsLoadOnlyInTheIntegerForm) {
    struct Case {
        const char* text;
        int gold;
    } cases[] = {{" 250 ", 250}, {"250", 250}, {"-15", 0}, {"+7", 7},          {"250.0", 5},
                 {"2,500", 5},   {"abc", 5},   {"", 5},    {"99999999999", 5}, {"1E3", 5}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder());
        put("Gold", c.text);
        start(
            R"({"objects": [{"name": "Store", "components": [{"type": "DataSaver", "fields": {"Gold": 5}}]},
                              {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})");
        w->stepSeconds(0.5f);
        EXPECT_EQ(store().Gold, c.gold) << "'" << c.text << "'";
    }
}

// The best time starts at 7, so 7 means the text was refused and 0 for "-0.5" means it was read
// and then bounded. A single comma counts as the decimal point here, though the integer form
// refuses "2,500"; a second point, as in "65.2.3", spoils the whole text.
TEST_F(CloudFixture, DecimalTextsLoadWithAPointOrTheCommaOfOlderSaves) {
    struct Case {
        const char* text;
        float best;
    } cases[] = {
        {"65.2374", 65.2374f},         {"65,2374", 65.2374f}, {" 1E-05 ", 1e-5f}, {"-0.5", 0.0f},
        {"1.234568E+07", 12345680.0f}, {"abc", 7.0f},         {"65.2.3", 7.0f},   {"", 7.0f}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder());
        put("BT03", c.text);
        start(R"({"objects": [
            {"name": "Store", "components": [{"type": "DataSaver", "fields": {"StageBestTime03": 7}}]},
            {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})");
        w->stepSeconds(0.5f);
        EXPECT_EQ(store().StageBestTime03, c.best) << "'" << c.text << "'";
    }
}

// Seven significant digits in total, not seven decimals: 123.456789 becomes 123.4568. Trailing
// zeros are dropped. The exponent form starts below 0.0001 and when the whole part needs more than
// seven digits, so 12345678 turns into 1.234568E+07 and loses its last digit.
TEST(CloudText, DecimalsAreWrittenWithSevenDigitsAndAPoint) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},
                 {0.5f, "0.5"},
                 {65.2374f, "65.2374"},
                 {123.456789f, "123.4568"},
                 {0.0001f, "0.0001"},
                 {0.00001f, "1E-05"},
                 {12345678.0f, "1.234568E+07"},
                 {-3.25f, "-3.25"}};
    for (const auto& c : cases) EXPECT_EQ(cloudDecimalText(c.value), c.text) << c.value;
    EXPECT_EQ(cloudIntText(-15), "-15");
    EXPECT_EQ(cloudIntText(250), "250");
}

TEST_F(CloudFixture, ADecimalCommaDeviceStillWritesAPoint) {
    start();
    (*w)->culture().decimalSeparator = ",";
    (*w)->culture().groupSeparator = ".";
    // The load has to be answered before the save, because a value that has not loaded is left out
    // of it.
    w->stepSeconds(0.5f);
    store().StageBestTime02 = 123.456789f;
    GoogleCloudSave::instance->Save();
    EXPECT_EQ(get("BT02"), "123.4568");
}

// The recorded requests are compared as whole lists, so a missing, extra or reordered file fails.
// Save leaves out the mastery files and MasterySave the volumes and dashes, while both currencies
// are in four of the five groups.
TEST_F(CloudFixture, EachSaveGroupWritesItsFilesInOrder) {
    struct Case {
        const char* op;
        std::vector<std::string> files;
    } cases[] = {
        {"Save",
         {"BGMVolume", "SFXVolume", "Gold", "Crystal", "BT01", "BT02", "BT03", "BT04", "BT05",
          "BT06", "DashRed", "DashGreen", "DashYellow", "DashRGB", "CurrentDash"}},
        {"MasterySave",
         {"Mastery01", "Mastery02", "Mastery03", "Mastery04", "Mastery05", "Mastery06", "Gold",
          "Crystal"}},
        {"ShopSave", {"Gold", "Crystal", "DashRed", "DashGreen", "DashYellow", "DashRGB"}},
        {"AdMobSave", {"Gold", "Crystal"}},
        {"CurrentDashSave", {"CurrentDash"}},
    };
    // The sliders must be in the scene: without them Save skips BGMVolume and SFXVolume and its
    // list would be two short.
    start(R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
        {"name": "Options", "components": [{"type": "TestSliders"}]}]})");
    w->stepSeconds(0.5f);
    for (const auto& c : cases) {
        // The recorder only appends, so the requests of the previous group have to go first.
        saves.clear();
        // Called by name, which lets one table drive the five groups; a refused call ends the test
        // before its empty list is compared.
        ASSERT_TRUE(GoogleCloudSave::instance->call(c.op)) << c.op;
        EXPECT_EQ(saves, c.files) << c.op;
    }
}

TEST_F(CloudFixture, SaveWritesTheValuesOfTheMomentAndLeavesTheMasteryFilesAlone) {
    put("Mastery01", "3");
    start(R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
        {"name": "Options", "components": [{"type": "TestSliders"}]}]})");
    // Brings the stored mastery into memory and marks the values as loaded, without which Save
    // would hold them back.
    w->stepSeconds(0.5f);
    DataSaver& s = store();
    EXPECT_EQ(s.Mastery01, 3);
    s.Gold = 420;
    s.StageBestTime06 = 65.2374f;
    s.currentdash = 4;
    GoogleCloudSave::instance->Save();
    EXPECT_EQ(get("Mastery01"), "3");
    EXPECT_EQ(get("Gold"), "420");
    EXPECT_EQ(get("BT06"), "65.2374");
    EXPECT_EQ(get("CurrentDash"), "4");
    // The volumes come from the sliders, not from the store, and a whole number is written without
    // a decimal part.
    EXPECT_EQ(get("BGMVolume"), "-12");
    EXPECT_EQ(get("SFXVolume"), "-6");
}

TEST_F(CloudFixture, WithoutTheOptionsMenuTheVolumeFilesAreLeftAlone) {
    put("BGMVolume", "-20");
    start();
    w->stepSeconds(0.5f);
    GoogleCloudSave::instance->Save();
    // The 15 files of Save less the two volumes, which have no slider to be read from.
    EXPECT_EQ(saves.size(), 13u);
    EXPECT_EQ(get("BGMVolume"), "-20");
}

TEST_F(CloudFixture, ShopSaveAfterARedPurchaseLeavesTheSelectedColourAlone) {
    put("CurrentDash", "4");
    put("Crystal", "10");
    start();
    w->stepSeconds(0.5f);
    DataSaver& s = store();
    s.Crystal -= 3;  // the purchase
    s.DashColorRPurchased = 1;
    // Memory now says 2 while the file says 4. Only a group that contains CurrentDash may carry
    // the new choice to the disk, and ShopSave does not.
    s.currentdash = 2;
    GoogleCloudSave::instance->ShopSave();
    EXPECT_EQ(get("DashRed"), "1");
    EXPECT_EQ(get("Crystal"), "7");
    EXPECT_EQ(get("CurrentDash"), "4");
}

TEST_F(CloudFixture, ValuesArriveAsTheirFilesComeInAnyOrder) {
    put("CurrentDash", "3");
    put("Gold", "250");
    put("BGMVolume", "-20.5");
    put("SFXVolume", "loud");
    start(R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
        {"name": "Options", "components": [{"type": "TestSliders"}]}]})");
    // Set before the first step, so the load's answers are already delivered in reverse. The
    // results must not depend on which file comes in first.
    gs->settings.reverseCallbacks = true;
    w->step(1);
    EXPECT_EQ(store().currentdash, 1) << "made 1 at start-up";
    w->stepSeconds(0.5f);
    EXPECT_EQ(store().currentdash, 3);
    EXPECT_EQ(store().Gold, 250);
    auto* sliders = w->get<test::TestSliders>("Options");
    EXPECT_EQ(sliders->music, -20.5f);
    // "loud" is no number, so this slider keeps its starting value and only the music slider
    // counts a drag.
    EXPECT_EQ(sliders->effects, -6.0f);
    EXPECT_EQ(sliders->drags, 1) << "set as a drag would set it, once";
}

TEST_F(CloudFixture, ALoadWhoseRecordsAreGoneStillWritesItsValuesAndMarksLoaded) {
    // As when the login scene, which started the first load, hands over to the lobby after 5 s:
    // the values arrive, and the store (which outlives the scene) is still marked loaded at 8 s.
    put("Gold", "9");
    start();
    // One step is enough to send the load's requests. Destroying the object earlier would leave
    // nothing under way to arrive.
    w->step(1);
    (*w)->destroy(*(*w)->findObject("Cloud"));
    // Still under 8 s in total, so the value is in while the mark is not; the next second takes
    // the clock past 8 s.
    w->stepSeconds(7.5f);
    EXPECT_EQ(store().Gold, 9);
    EXPECT_FALSE(store().Loaded);
    w->stepSeconds(1.0f);
    EXPECT_TRUE(store().Loaded);
}

TEST_F(CloudFixture, TheReloadAfterALobbyReturnStartsItsOwnTimerAndLoadedStaysTrue) {
    start();
    w->stepSeconds(8.1f);
    ASSERT_TRUE(store().Loaded);
    // Written straight to the folder, behind the game's back, so 77 can reach the store only
    // through the reload.
    put("Gold", "77");
    store().LoadDataLateCall();
    // 1.9 s falls just short of the 2 s wait, and the 0.3 s that follow take it to 2.2 s, enough
    // for the wait and the answer.
    w->stepSeconds(1.9f);
    EXPECT_EQ(store().Gold, 0) << "the reload waits 2 s";
    w->stepSeconds(0.3f);
    EXPECT_EQ(store().Gold, 77);
    // Ten more seconds run past the 8 s timer of the reload as well, and looking once a second
    // would catch Loaded dropping back to false in between.
    for (int i = 0; i < 10; ++i) {
        w->stepSeconds(1.0f);
        EXPECT_TRUE(store().Loaded);
    }
}

TEST_F(CloudFixture, AnInterruptedWriteKeepsTheOldValue) {
    put("Gold", "250");
    start();
    w->stepSeconds(0.5f);
    // The write is cut off before the new file takes the place of the old one, so the disk must
    // still hold the complete old text. Memory keeps 1000, and the second AdMobSave succeeds
    // without the value being set again.
    gs->settings.crashBeforeRename = true;
    store().Gold = 1000;
    GoogleCloudSave::instance->AdMobSave();
    EXPECT_EQ(get("Gold"), "250");
    EXPECT_EQ(store().Gold, 1000) << "the value in memory is kept for the next save";
    gs->settings.crashBeforeRename = false;
    GoogleCloudSave::instance->AdMobSave();
    EXPECT_EQ(get("Gold"), "1000");
}

// A value whose file could not be read keeps its starting value; saving that would overwrite the
// player's stored one, so its file is left alone until a later load brings the value in.
TEST_F(CloudFixture, AValueThatNeverLoadedIsNotOverwrittenUntilItLoads) {
    // (A file too large to be a value is set aside and started afresh: see below.)
    enum How { TooLarge, Failed, NoCallback };
    for (How how : {Failed, NoCallback}) {
        SCOPED_TRACE(how);
        std::filesystem::remove_all(folder());
        // Too large to read: the service reports a failed read of the real file.
        put("Gold", how == TooLarge ? "500" + std::string(2 << 20, ' ') : "500");
        put("Crystal", "7");
        start(R"({"objects": [
            {"name": "Store", "components": [{"type": "DataSaver"}]},
            {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
            {"name": "Options", "components": [{"type": "TestSliders"}]}]})");
        // Replaces the hook from start(), so it has to record SaveFile itself; otherwise the count
        // of Gold requests further down would be 0 whatever the game did. Only the read of Gold is
        // disturbed, either by a failure or by an answer that never comes.
        gs->settings.fault = [this, how](std::string_view call, const std::string& name) {
            if (call == "SaveFile") saves.push_back(name);
            if (call == "LoadFile" && name == "Gold" && how != TooLarge)
                return ServiceFault{how == Failed ? ServiceFault::Fail : ServiceFault::Never};
            return ServiceFault{};
        };
        w->stepSeconds(0.5f);
        DataSaver& s = store();
        // Gold is still at its starting value, not the stored 500, while Crystal loaded normally
        // beside it.
        ASSERT_EQ(s.Gold, 0);
        ASSERT_EQ(s.Crystal, 7);
        s.Gold += 30;  // a win
        s.Crystal += 1;
        GoogleCloudSave::instance->Save();
        GoogleCloudSave::instance->AdMobSave();
        EXPECT_EQ(get("Crystal"), "8") << "values that loaded are saved";
        EXPECT_EQ(get("BGMVolume"), "-12");
        if (how == TooLarge)
            EXPECT_EQ(get("Gold").substr(0, 3), "500");
        else
            EXPECT_EQ(get("Gold"), "500");
        // Goes further than reading the file: no request to write Gold was made by either group.
        EXPECT_EQ(std::count(saves.begin(), saves.end(), "Gold"), 0);

        // A later load that works brings the stored value in, with the gold won meanwhile on
        // top; from then on the value is saved again.
        gs->settings.fault = {};
        put("Gold", "500");
        GoogleCloudSave::instance->LoadData();
        w->stepSeconds(0.5f);
        // The stored 500 plus the 30 won while it was unknown. Taking the file's value alone would
        // lose the win, and keeping memory alone would lose the 500.
        EXPECT_EQ(s.Gold, 530);
        s.Gold += 30;
        GoogleCloudSave::instance->AdMobSave();
        EXPECT_EQ(get("Gold"), "560");
    }
}

// The counterpart of the case above: one successful load is enough to know the stored amount, so a
// later failed read must not block saving.
TEST_F(CloudFixture, AFailedReloadKeepsSavingAValueThatLoadedBefore) {
    put("Gold", "40");
    start();
    w->stepSeconds(0.5f);
    ASSERT_EQ(store().Gold, 40);
    gs->settings.fault = [](std::string_view call, const std::string&) {
        return ServiceFault{call == "LoadFile" ? ServiceFault::Fail : ServiceFault::None};
    };
    GoogleCloudSave::instance->LoadData();
    w->stepSeconds(0.5f);
    store().Gold = 70;
    GoogleCloudSave::instance->AdMobSave();
    EXPECT_EQ(get("Gold"), "70");
}

// Hostile or broken files ---------------------------------------------------------------------

const char* const kThreeSliders = R"({"objects": [
    {"name": "Store", "components": [{"type": "DataSaver"}]},
    {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
    {"name": "Options", "components": [{"type": "TestSliders"}]}]})";

// Out-of-range numbers are not all treated alike. Negative amounts and times rise to 0, a mastery
// drops to its own maximum (5 for the third, 3 for the sixth), but a selected dash outside its
// range goes back to 1 instead of to the nearest end.
TEST_F(CloudFixture, LoadedNumbersAreBoundedToWhatTheGameCanPlayWith) {
    struct Case {
        const char* file;
        const char* text;
        const char* field;
        double want;
    } cases[] = {{"Gold", "-5000", "Gold", 0},           {"Crystal", "-1", "Crystal", 0},
                 {"Mastery03", "999", "Mastery03", 5},   {"Mastery04", "-2", "Mastery04", 0},
                 {"Mastery06", "4", "Mastery06", 3},     {"CurrentDash", "77", "currentdash", 1},
                 {"CurrentDash", "0", "currentdash", 1}, {"DashRed", "7", "DashColorRPurchased", 1},
                 {"BT01", "-5", "StageBestTime01", 0},   {"Gold", "250", "Gold", 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        // The previous world goes before its folder is deleted, so its service is no longer there
        // when the files disappear.
        w.reset();
        std::filesystem::remove_all(folder());
        put(c.file, c.text);
        start();
        w->stepSeconds(0.5f);
        // Read by field name as a double, so one table covers both the integer and the decimal
        // fields.
        EXPECT_DOUBLE_EQ(w->field("Store", "DataSaver", c.field).get<double>(), c.want);
        // The text decides, not the file name, since Gold appears both with a bad value and with a
        // good one. Only "250" is within bounds and must load without a warning.
        const bool changed = std::string(c.text) != "250";
        EXPECT_EQ(w->log().count(LogLevel::Warning), changed ? 1 : 0);
        if (changed) {
            EXPECT_TRUE(w->log().contains(std::string("cloud value ") + c.file + ": "));
            // Save has no mastery files, so both groups are needed to cover every row of the
            // table.
            GoogleCloudSave::instance->Save();
            GoogleCloudSave::instance->MasterySave();
            EXPECT_NE(get(c.file), c.text) << "the next save stores the bounded value";
        }
    }
}

// The unreadable file is moved to a new name and an empty one takes its place, so the player's
// bytes survive and the value can be saved again. The binary text is given its length, 9, because
// it holds a zero byte that would otherwise end it early.
TEST_F(CloudFixture, AFileThatHoldsNoNumberIsSetAsideOnceAndTheNextSaveWorks) {
    struct Case {
        const char* file;
        std::string text;
        const char* says;
    } cases[] = {{"Gold", "1,250", "held no value the game can read"},
                 {"Crystal",
                  std::string("\x01\x00\xff"
                              "binary",
                              9),
                  "held no value the game can read"},
                 {"BT02", "fast", "held no value the game can read"},
                 {"DashRGB", "  ", "held no value the game can read"},
                 {"Gold", "500" + std::string(10 << 20, ' '), "is too large to be a value"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        w.reset();
        std::filesystem::remove_all(folder());
        put(c.file, c.text);
        start(kThreeSliders);
        w->stepSeconds(0.5f);
        // A single warning for the whole load: the other files are missing, which is normal and
        // not worth reporting.
        EXPECT_EQ(w->log().count(LogLevel::Warning), 1);
        EXPECT_TRUE(w->log().contains(std::string("'") + c.file + "' " + c.says + "; kept as " +
                                      c.file + ".unreadable-"));
        EXPECT_EQ(get(c.file), "") << "started afresh";
        int aside = 0;
        // The end of the new name is not fixed, so the copy is found by its beginning; rfind with
        // position 0 matches only there.
        for (const auto& e : std::filesystem::directory_iterator(folder()))
            if (e.path().filename().string().rfind(std::string(c.file) + ".unreadable-", 0) == 0) {
                ++aside;
                EXPECT_EQ(test::readFile(e.path().string()), c.text) << "nothing destroyed";
            }
        EXPECT_EQ(aside, 1);
        GoogleCloudSave::instance->Save();
        EXPECT_NE(get(c.file), "") << "the next save writes the value";
    }
}

// Failures the game keeps in memory ------------------------------------------------------------

TEST_F(CloudFixture, AValueWhoseSaveFailedIsKeptSavedWithTheNextGroupAndNotReloadedOver) {
    put("Gold", "100");
    start(kThreeSliders);
    w->stepSeconds(0.5f);
    // Captured by reference in the hook below, so setting it to false later repairs the service
    // without installing another hook.
    bool failGold = true;
    gs->settings.fault = [&](std::string_view call, const std::string& name) {
        if (call == "SaveFile") saves.push_back(name);
        return ServiceFault{call == "SaveFile" && name == "Gold" && failGold ? ServiceFault::Fail
                                                                             : ServiceFault::None};
    };
    store().Gold = 160;  // a win's reward
    GoogleCloudSave::instance->Save();
    // Gives the failed answer time to reach the game, which reports it in the status only then.
    w->stepSeconds(0.2f);
    EXPECT_EQ(get("Gold"), "100");
    EXPECT_TRUE(cloudSaveStatus(w->world()).saveFailed);
    // The lobby's reload does not bring the old amount back.
    GoogleCloudSave::instance->LoadData();
    w->stepSeconds(0.5f);
    // The disk still holds 100. Memory is newer than the file until a save succeeds, so the reload
    // must not replace it.
    EXPECT_EQ(store().Gold, 160);
    // The next save of any group takes it along, and then it is stored.
    failGold = false;
    saves.clear();
    GoogleCloudSave::instance->CurrentDashSave();
    // CurrentDash is the group's only file; Gold is appended because its last save failed.
    EXPECT_EQ(saves, (std::vector<std::string>{"CurrentDash", "Gold"}));
    EXPECT_EQ(get("Gold"), "160");
    w->stepSeconds(0.2f);
    EXPECT_FALSE(cloudSaveStatus(w->world()).saveFailed);
    put("Gold", "170");
    GoogleCloudSave::instance->LoadData();
    w->stepSeconds(0.5f);
    // With nothing left unsaved, the file is the authority again and 170 replaces 160.
    EXPECT_EQ(store().Gold, 170) << "a value stored again takes the file's value at a reload";
}

// Offline, the stored gold is unknown: what a win or an ad pays is kept on top of it once it loads.
TEST_F(CloudFixture, GoldEarnedBeforeTheGoldLoadedIsAddedToTheStoredAmountAndSaved) {
    put("Gold", "500");
    start();
    bool offline = true;
    gs->settings.fault = [&](std::string_view call, const std::string& name) {
        if (call == "SaveFile") saves.push_back(name);
        return ServiceFault{offline && call == "LoadFile" && name == "Gold" ? ServiceFault::Fail
                                                                            : ServiceFault::None};
    };
    w->stepSeconds(0.5f);
    // Gold stands at its starting 0 here, so the two payments make 75, the part to be added to
    // whatever is stored.
    addCurrency(store().Gold, 60);  // a win
    addCurrency(store().Gold, 15);  // an ad
    GoogleCloudSave::instance->Save();
    EXPECT_EQ(get("Gold"), "500") << "not saved over the unknown amount";
    offline = false;
    GoogleCloudSave::instance->LoadData();
    w->stepSeconds(0.5f);
    // 500 from the file plus the 75 earned offline.
    EXPECT_EQ(store().Gold, 575);
    saves.clear();
    GoogleCloudSave::instance->CurrentDashSave();
    // The sum exists only in memory after the load, so it goes out with the next group even though
    // that group does not list Gold.
    EXPECT_EQ(saves, (std::vector<std::string>{"CurrentDash", "Gold"}));
    EXPECT_EQ(get("Gold"), "575");
}

// A failed read is reported at once, but one that never answers can only be recognised by waiting:
// not yet at 1 s, reported by 9 s. A later load that works clears either report.
TEST_F(CloudFixture, AFailedOrUnansweredLoadIsReportedUntilALoadBringsEverythingBack) {
    struct Case {
        const char* name;
        ServiceFault::Kind kind;
        bool at1s, at9s;
    } cases[] = {{"every value loads", ServiceFault::None, false, false},
                 {"a read fails", ServiceFault::Fail, true, true},
                 {"a read never answers", ServiceFault::Never, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // A copy for the hook to hold by value, so it does not depend on the loop's variable.
        const ServiceFault::Kind kind = c.kind;
        gs->settings.fault = [kind](std::string_view call, const std::string& name) {
            return ServiceFault{call == "LoadFile" && name == "Crystal" ? kind
                                                                        : ServiceFault::None};
        };
        w->stepSeconds(1.0f);
        EXPECT_EQ(cloudSaveStatus(w->world()).loadFailed, c.at1s);
        w->stepSeconds(8.0f);
        EXPECT_EQ(cloudSaveStatus(w->world()).loadFailed, c.at9s);
        gs->settings.fault = {};
        GoogleCloudSave::instance->LoadData();
        w->stepSeconds(0.5f);
        EXPECT_FALSE(cloudSaveStatus(w->world()).loadFailed);
    }
}

// Whole groups ---------------------------------------------------------------------------------

TEST_F(CloudFixture,
       AWinsGroupIsOneSaveOfTwoSyncsAndACrashBetweenItsFilesIsCompletedAtTheNextStart) {
    put("Crystal", "30");
    start(kThreeSliders);
    w->stepSeconds(0.5f);
    DataSaver& s = store();
    s.Gold = 60;
    s.StageBestTime02 = 65.5f;
    // Taken after the load, so syncs made before this point don't count towards the group.
    const int before = gs->syncCount();
    GoogleCloudSave::instance->Save();
    // The files are written in the background, and the count is final only when that work is done.
    ASSERT_TRUE(gs->finishWork());
    EXPECT_EQ(gs->syncCount() - before, 2) << "15 files, one journal";
    EXPECT_EQ(get("BT02"), "65.5");

    // The shop's purchase: crystals spent, the colour owned, cut off after its first file.
    s.Crystal = 0;
    s.DashColorRPurchased = 1;
    // Crystal comes before DashRed in the shop's group, so stopping between files could leave the
    // crystals spent and the colour not owned.
    gs->settings.crashBetweenFiles = true;
    GoogleCloudSave::instance->ShopSave();
    EXPECT_EQ(get("DashRed"), "0") << "half old on the disk until the next start";
    // Same folder, not emptied, with a new world and service, which completes the interrupted
    // group at its start. The old store went with the old world, so the checks below fetch it
    // again instead of using s.
    start(kThreeSliders);
    w->stepSeconds(0.5f);
    // 0 and not the 30 first stored: the whole purchase took effect, and the gold from the earlier
    // group is untouched.
    EXPECT_EQ(store().Crystal, 0);
    EXPECT_EQ(store().DashColorRPurchased, 1);
    EXPECT_EQ(store().Gold, 60);
}

}  // namespace
}  // namespace vesper

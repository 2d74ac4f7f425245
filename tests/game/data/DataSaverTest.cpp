/*
 * Checks the player data store: its starting values, its survival as a single instance across
 * scenes, its small setters, and the stage and skill records it reads from the assets. The
 * difference between building a scene and stepping it matters throughout, because some values are
 * set during the build and others only on the first step. The later tests swap in their own asset
 * folder or record lists to see how loading fails and how a scene can choose its records.
 */
#include "game/data/DataSaver.h"

#include "tests/game/data/CloudFixture.h"

namespace vesper {
namespace {

using test::CloudFixture;

TEST_F(CloudFixture, AFreshStoreHoldsZerosAndPicksTheDefaultDashOnceStarted) {
    // This scene leaves out the cloud object on purpose, which is what produces the log line
    // checked at the end.
    start(R"({"objects": [{"name": "Store", "components": [{"type": "DataSaver"}]}]})");
    DataSaver& s = store();
    EXPECT_EQ(s.currentdash, 0);
    EXPECT_FALSE(s.Loaded);
    EXPECT_EQ(s.CurrentDifficulty, 0);
    EXPECT_EQ(s.environment, "production");
    // The default dash is chosen during the first step; right after the build it is still 0.
    w->step(1);
    EXPECT_EQ(s.currentdash, 1);
    EXPECT_TRUE(w->log().contains("no GoogleCloudSave"));
}

TEST_F(CloudFixture, ASecondStoreRemovesItselfAndTheFirstSurvivesSceneLoads) {
    start(
        R"({"objects": [{"name": "Store", "components": [{"type": "DataSaver", "fields": {"Gold": 40}}]},
                          {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})");
    DataSaver* first = DataSaver::instance;
    w->step(1);
    // Loading another scene would normally take the store's object with it; the store has to
    // outlive it.
    ASSERT_TRUE(w->loadScene("Login"));
    EXPECT_EQ(DataSaver::instance, first);
    w->build(
        R"({"objects": [{"name": "Store2", "components": [{"type": "DataSaver", "fields": {"Gold": 99}}]}]})");
    // Checked before stepping: the newcomer must not take over the instance even for the moment it
    // exists. Its object is gone after the next step.
    EXPECT_EQ(DataSaver::instance, first);
    w->step(1);
    EXPECT_EQ(w->find("Store2"), nullptr);
    EXPECT_NE(w->find("Store"), nullptr);
    // The duplicate's 99 gold must not be copied into the surviving store.
    EXPECT_EQ(first->Gold, 40);
}

TEST_F(CloudFixture, TheSmallSettersChangeOnlyTheirFields) {
    start();
    w->step(1);
    DataSaver& s = store();
    // Stages count from 1, and StageBestTime returns a pointer into the store, so this writes 61
    // to 66 straight into its fields.
    for (int i = 1; i <= 6; ++i) *s.StageBestTime(i) = 60.0f + i;
    s.ClearScore();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(*s.StageBestTime(i), 0.0f) << i;
    s.TestGold();
    s.TestGold();
    // Totals after both calls, starting from an empty purse.
    EXPECT_EQ(s.Gold, 100);
    EXPECT_EQ(s.Crystal, 60);
    s.WhichStageDifficulty(2);
    EXPECT_EQ(s.CurrentDifficulty, 2);
    // Numbers outside 1 to 6 give null, so callers must check before dereferencing.
    EXPECT_EQ(s.StageBestTime(0), nullptr);
    EXPECT_EQ(s.StageBestTime(7), nullptr);
    EXPECT_EQ(s.Mastery(7), nullptr);
    // None of these setters may ask the cloud to save.
    EXPECT_TRUE(saves.empty());
}

TEST_F(CloudFixture, TheCommandLineDifficultyReachesTheFirstStoreBeforeAnythingStarts) {
    Options o;
    o.difficulty = 3;
    start(
        R"({"objects": [{"name": "Store", "components": [{"type": "DataSaver", "fields": {"CurrentDifficulty": 1}}]},
                          {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})",
        o);
    // The option's 3 has replaced the scene's 1 during the build, before any step.
    EXPECT_EQ(store().CurrentDifficulty, 3);
    w->step(1);
    // Moves the value away from 3, so that a second store applying the option again would be
    // noticed.
    store().WhichStageDifficulty(1);
    w->build(R"({"objects": [{"name": "Store2", "components": [{"type": "DataSaver"}]}]})");
    EXPECT_EQ(store().CurrentDifficulty, 1) << "only the first store takes it";
}

TEST_F(CloudFixture, TheDesignRecordsComeFromTheAssets) {
    start();
    const DataSaver& s = store();
    ASSERT_EQ(s.StageData.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Stagedata& st = *s.StageData[i].get();
        SCOPED_TRACE(s.StageData[i].ref);
        // The list is in stage order: index 0 holds Stage1.
        EXPECT_EQ(s.StageData[i].ref, "stagedata:Stage" + std::to_string(i + 1));
        EXPECT_FALSE(st.StageName.empty());
        EXPECT_TRUE(st.BGMNum == 2 || st.BGMNum == 3);
        // The three limits strictly fall, so the bounds of 200 on the first and 30 on the last
        // also confine the middle one.
        EXPECT_GT(st.TimeLimit01, st.TimeLimit02);
        EXPECT_GT(st.TimeLimit02, st.TimeLimit03);
        EXPECT_GE(st.TimeLimit03, 30);
        EXPECT_LE(st.TimeLimit01, 200);
        EXPECT_GE(st.GoldReward, 20);
        EXPECT_LE(st.GoldReward, 70);
    }
    // Rows follow the order of SkillData. The first skill works through its cooldown reduction,
    // the other five through power.
    struct Skill {
        int levels, gold;
        float reduction, power;
    } expected[] = {{5, 100, 0.1f, 0}, {5, 150, 0, 3},    {5, 200, 0, 0.3f},
                    {3, 250, 0, 1},    {5, 300, 0, 0.5f}, {3, 500, 0, 1}};
    ASSERT_EQ(s.SkillData.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        const Skilldata& sk = *s.SkillData[k].get();
        SCOPED_TRACE(sk.SkillName);
        EXPECT_FALSE(sk.SkillName.empty() || sk.Description.empty() || sk.Description2.empty());
        EXPECT_EQ(sk.MasterLevel, expected[k].levels);
        EXPECT_EQ(sk.GoldRequired, expected[k].gold);
        EXPECT_FLOAT_EQ(sk.CooldownReduction, expected[k].reduction);
        EXPECT_FLOAT_EQ(sk.power, expected[k].power);
    }
    // The dash cooldown, 2 s less the first skill's reduction per level, stays above 0.
    const Skilldata& cooldown = *s.SkillData[0].get();
    // With 0.1 per level and 5 levels, the lowest value reached is 1.5 s.
    for (int level = 0; level <= cooldown.MasterLevel; ++level)
        EXPECT_GT(2.0f - cooldown.CooldownReduction * static_cast<float>(level), 0.0f) << level;
}

TEST(DesignRecords, ABrokenRecordNamesTheFileAndThePlace) {
    // The folders are declared before the world, so they are deleted only after it has been
    // destroyed.
    test::TempDir assets;
    std::filesystem::create_directories(assets.file("config"));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // world reads it.
    std::ofstream(assets.file("config/stages.json"))
        << R"({"Stage1": {"StageName": "A", "TimeLimit01": 120}, "Stage2": {"StageName": "B", "TimeLimit01": "slow"}})";
    std::ofstream(assets.file("config/skills.json"))
        << R"({"DashCooldown": {"MasterLevel": 5, "Colour": 1}})";
    Options o;
    o.assetsDir = assets.path();
    test::TempDir data;
    o.dataDir = data.path();
    test::TestWorld w(o);
    w.build(R"({"objects": [{"name": "Store", "components": [{"type": "DataSaver"}]}]})");
    EXPECT_TRUE(w.log().contains(
        "config/stages.json: 'Stage2': field 'TimeLimit01': expected a whole number"));
    EXPECT_TRUE(w.log().contains("config/skills.json: 'DashCooldown': unknown field 'Colour'"));
    // Stage1 is valid by itself, yet one bad record empties the whole list.
    EXPECT_TRUE(DataSaver::instance->StageData.empty()) << "nothing half-loaded";
    std::string error;
    // A missing record gives null and puts the reason in error.
    EXPECT_EQ(w->assets().load<Stagedata>("stagedata:Stage9", error), nullptr);
    EXPECT_NE(error.find("no record 'Stage9'"), std::string::npos) << error;
}

TEST(DesignRecords, AStoreCanNameItsOwnRecords) {
    test::TempDir data;
    Options o;
    o.dataDir = data.path();
    test::TestWorld w(o);
    // Lists given in the scene replace the default six records instead of adding to them.
    w.build(R"({"objects": [{"name": "Store", "components": [{"type": "DataSaver",
        "fields": {"StageData": ["stagedata:Stage4"], "SkillData": ["skilldata:Hourglass"]}}]}]})");
    ASSERT_EQ(DataSaver::instance->StageData.size(), 1u);
    EXPECT_EQ(DataSaver::instance->StageData[0]->StageName, "Night Overpass");
    ASSERT_EQ(DataSaver::instance->SkillData.size(), 1u);
    EXPECT_EQ(DataSaver::instance->SkillData[0]->MasterLevel, 3);
}

}  // namespace
}  // namespace vesper

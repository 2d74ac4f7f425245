// Two live worlds: each keeps its own `instance` values, read by the world that runs.
#include <gtest/gtest.h>

#include <optional>

#include "game/data/DataSaver.h"
#include "game/data/GoogleCloudSave.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

std::string storeScene(int gold) {
    return R"({"objects": [{"name": "Store", "components": [{"type": "DataSaver", "fields": {"Gold": )" +
           std::to_string(gold) + "}}]}]}";
}

TEST(RunningWorld, TwoLiveWorldsKeepTheirOwnInstances) {
    test::TestWorld a;
    a.build(storeScene(10));
    test::TestWorld b;
    // Built while the first world lives: this store is its world's first, not a duplicate.
    b.build(storeScene(20));
    for (int round = 0; round < 3; ++round) {
        a.step();
        ASSERT_TRUE(DataSaver::instance);
        EXPECT_EQ(DataSaver::instance->Gold, 10);
        EXPECT_EQ(&DataSaver::instance->world(), &a.world());
        b.step();
        ASSERT_TRUE(DataSaver::instance);
        EXPECT_EQ(DataSaver::instance->Gold, 20);
    }
    EXPECT_NE(a.find("Store"), nullptr);
    EXPECT_NE(b.find("Store"), nullptr);
    // A world without a cloud record keeper reads none, whatever the other world holds.
    b.build(R"({"objects": [{"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})");
    b.step();
    EXPECT_TRUE(GoogleCloudSave::instance);
    a.step();
    EXPECT_FALSE(GoogleCloudSave::instance);
    // A third world that comes and goes clears only its own store.
    {
        test::TestWorld c;
        c.build(storeScene(30));
        c.step();
        EXPECT_EQ(DataSaver::instance->Gold, 30);
    }
    a.step();
    ASSERT_TRUE(DataSaver::instance);
    EXPECT_EQ(DataSaver::instance->Gold, 10);
    b.world().makeRunning();
    EXPECT_EQ(DataSaver::instance->Gold, 20);
}

}  // namespace
}  // namespace vesper

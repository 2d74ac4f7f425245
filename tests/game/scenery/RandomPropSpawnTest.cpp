// Props shown at random by group, as a stage's props start one after another. Each test uses
// groups of its own: the groups' references last for the whole program run.
#include "game/scenery/RandomPropSpawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

struct Prop {
    Vec2 at;
    float probability;
    bool shown;
    const char* logged = nullptr;  // the distance line a shown prop writes
};

std::string propScene(int group, const std::vector<Prop>& props, float minDistance = 2) {
    std::string objects;
    for (size_t i = 0; i < props.size(); ++i) {
        objects += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) +
                   R"(", "transform": {"position": [)" + std::to_string(props[i].at.x) + ", " +
                   std::to_string(props[i].at.y) +
                   R"(, 0]}, "components": [{"type": "RandomPropSpawn", "fields": {"layer": )" +
                   std::to_string(group) + R"(, "minSpawnDistance": )" +
                   std::to_string(minDistance) + R"(, "spawnProbability": )" +
                   std::to_string(props[i].probability) + "}}]}";
    }
    return R"({"objects": [)" + objects + "]}";
}

TEST(RandomPropSpawn, EachShownPropIsTheReferenceForTheNext) {
    // Group 5001, 2 units apart at least. Hidden props, by distance or by chance, leave the
    // reference where it was.
    const std::vector<Prop> props = {
        {{3, 4}, 1, true, "5"},        // first of its group: measured from (0, 0)
        {{4.5f, 4}, 1, false},         // 1.5 from the reference
        {{5, 4}, 1, false},            // exactly 2: not farther
        {{6.5f, 4}, 1, true, "3.5"},   // 3.5 from (3, 4); 2 from the hidden (4.5, 4)
        {{9, 4}, 0, false},            // eligible, lost the draw
        {{10, 4}, 1, true, "3.5"},     // measured from (6.5, 4), not from (9, 4)
        {{10, 6.5f}, 1, true, "2.5"},  // distance in two dimensions
    };
    TestWorld w;
    w.build(propScene(5001, props));
    w.step();
    for (size_t i = 0; i < props.size(); ++i)
        EXPECT_EQ(w.find("P" + std::to_string(i))->activeSelf(), props[i].shown) << "prop " << i;
    EXPECT_EQ(w.log().count("5"), 1);
    EXPECT_EQ(w.log().count("3.5"), 2);
    EXPECT_EQ(w.log().count("2.5"), 1);
    EXPECT_EQ(w.log().count("2"), 0);
    EXPECT_EQ(RandomPropSpawn::lastPositions.at(5001), Vec2(10, 6.5f));
    // Props of another group do not see this one.
    w.build(propScene(5002, {{{10, 6.5f}, 1, true}}));
    w.step();
    EXPECT_TRUE(w.find("P0")->activeSelf());
}

TEST(RandomPropSpawn, TheFirstOfAGroupShowsWithItsProbability) {
    struct Case {
        float probability;
        int low, high;  // shown out of 600, first of a group each
    };
    const Case cases[] = {{0, 0, 0}, {0.25f, 110, 190}, {0.5f, 255, 345}, {1, 600, 600}};
    int group = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        TestWorld w;
        std::string objects;
        for (int i = 0; i < 600; ++i) {
            objects += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) +
                       R"(", "components": [{"type": "RandomPropSpawn", "fields": {"layer": )" +
                       std::to_string(++group) + R"(, "spawnProbability": )" +
                       std::to_string(c.probability) + "}}]}";
        }
        w.build(R"({"objects": [)" + objects + "]}");
        w.step();
        int shown = 0;
        for (int i = 0; i < 600; ++i) shown += w.find("P" + std::to_string(i))->activeSelf();
        EXPECT_GE(shown, c.low);
        EXPECT_LE(shown, c.high);
    }
}

TEST(RandomPropSpawn, AReloadedSceneComparesWithThePreviousLoad) {
    Options o;
    o.assetsDir = std::string(VESPER_TEST_DIR) + "/game/scenery/assets";
    TestWorld w(o);
    ASSERT_TRUE(w.loadScene("PropRow"));
    w.step();
    // The first load shows both crates (3 units apart); the reload's first crate is 3 units
    // from the last crate shown before, the second 0 from it.
    EXPECT_TRUE(w.find("Crate A")->activeSelf());
    EXPECT_TRUE(w.find("Crate B")->activeSelf());
    ASSERT_TRUE(w.loadScene("PropRow"));
    w.step();
    EXPECT_TRUE(w.find("Crate A")->activeSelf());
    EXPECT_TRUE(w.find("Crate B")->activeSelf());
    EXPECT_EQ(w.log().count("40"), 1);  // the very first, from (0, 0)
    EXPECT_EQ(w.log().count("3"), 3);
}

}  // namespace
}  // namespace vesper::test

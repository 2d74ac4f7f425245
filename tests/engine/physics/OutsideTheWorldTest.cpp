// Sizes and offsets are bounded as positions are: a hero scale or a collider offset of 1e20 is an
// error naming the object, never a Box2D assert that ends the game.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// A scene object "Hero" with a body and a box: its transform and its box's fields.
std::string hero(const std::string& transform, const std::string& box) {
    return R"({"name": "Hero", "transform": )" + transform +
           R"(, "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "fields": )" +
           box + "}]}";
}

struct FarCase {
    const char* name;
    std::string transform, box;  ///< of the scene object "Hero", with a body and a box
    bool loads;                  ///< a load error otherwise
    const char* error;           ///< part of the one error line
};

class FarShapes : public ::testing::TestWithParam<FarCase> {};

TEST_P(FarShapes, AreAnErrorNamingTheObject) {
    const FarCase& c = GetParam();
    TestWorld w;
    std::string error;
    const bool built = w.tryBuild(R"({"objects": [)" + hero(c.transform, c.box) + "]}", error);
    EXPECT_EQ(built, c.loads) << error;
    if (!built) {
        EXPECT_NE(error.find("Hero"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    w.step(10);  // the world steps on: the box is left out
    EXPECT_EQ(w.log().countContaining(c.error), 1) << "said once";
    EXPECT_EQ(w.log().countContaining("BoxCollider2D on 'Hero"), 1);
}

const FarCase kFarCases[] = {
    {"AHeroScaleOf1e20", R"({"scale": [1e20, 1, 1]})", R"({"size": [1, 1]})", false,
     "scale: outside the world"},
    {"ANegativeHugeScale", R"({"scale": [1, -1e7]})", R"({"size": [1, 1]})", false,
     "scale: outside the world"},
    {"AColliderOffsetOf1e20", R"({"position": [0, 0, 0]})", R"({"offset": [1e20, 0]})", true,
     "its offset"},
    {"AColliderSizeOf1e20", R"({"position": [0, 0, 0]})", R"({"size": [1e20, 1]})", true,
     "its size"},
    {"AScaleWithinBoundsTimesABigBox", R"({"scale": [1000000, 1, 1]})", R"({"size": [1000, 1]})",
     true, "its size"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FarShapes, ::testing::ValuesIn(kFarCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FarShapesInPlay, AScaleSetInPlayLeavesTheBoxOutAndASaneOneBringsItBack) {
    TestWorld w;
    w.build(R"({"objects": [)" + hero(R"({"position": [0, 2, 0]})", R"({"size": [1, 1]})") + "]}");
    w.step(2);
    auto* box = w.get<BoxCollider2D>("Hero");
    ASSERT_NE(box, nullptr);
    PhysicsWorld& physics = *w->system<PhysicsWorld>();
    auto boxHere = [&] {
        const Vec3 at = w.find("Hero")->transform().position();
        return physics.overlapBox({at.x, at.y}, {0.5f, 0.5f}, 0, LayerMask{~0u});
    };
    EXPECT_EQ(boxHere(), box);

    // Code scales the hero far out and sets its box again.
    w.find("Hero")->transform().setLocalScale({1e20f, 1, 1});
    box->size = {2, 1};
    w.step(3);
    EXPECT_EQ(w.log().countContaining("BoxCollider2D on 'Hero'"), 1);
    EXPECT_EQ(boxHere(), nullptr) << "left out";

    w.find("Hero")->transform().setLocalScale({1, 1, 1});
    box->size = {1, 1};
    w.step(1);
    EXPECT_EQ(w.log().countContaining("BoxCollider2D on 'Hero'"), 1) << "said once";
    EXPECT_EQ(boxHere(), box) << "the box takes part again";
}

}  // namespace
}  // namespace vesper::test

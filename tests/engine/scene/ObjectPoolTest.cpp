// The pool of frequent copies forgets a copy however it goes: a copy that never woke, one in use
// destroyed by other code, one that goes with its parent, and every copy of a template that goes.
// Each case leaves the pool serving live copies only (the sanitizers see any stale pointer).
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

struct PoolCase {
    const char* name;
    // Destroys something that holds the pool's copies; `parent` is where the copies live.
    std::function<void(World&, GameObject& source, GameObject& parent, GameObject& copy)> destroy;
    size_t left;  // copies the pool still holds afterwards (of the two it made)
};

class PoolForgets : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolForgets, WhateverDestroysACopy) {
    TestWorld w;
    World& world = w.world();
    ObjectPool* pool = world.system<ObjectPool>();
    ASSERT_NE(pool, nullptr);
    GameObject& source = world.createDormant("Shot", nullptr, true);
    world.createDormant("Spark", &source, true);
    GameObject& parent = world.createObject("Turret");
    const PoolPlace place{{1, 2, 0}, std::nullopt, &parent.transform()};

    // Two copies waiting (never woken) and one in use.
    reservePooled(world, source, 2, place);
    GameObject* inUse = takePooled(world, source, place);
    ASSERT_NE(inUse, nullptr);
    ASSERT_EQ(pool->size(), 2u);

    GetParam().destroy(world, source, parent, *inUse);
    w.step(1);

    EXPECT_EQ(pool->size(), GetParam().left);
    if (!world.findObject("Turret")) return;  // the template or the parent went with them
    // Every copy the pool still holds is alive and takes the place it is given.
    const PoolPlace again{{3, 4, 0}, std::nullopt, &parent.transform()};
    for (int i = 0; i < 3; ++i) {
        GameObject* o = takePooled(world, source, again);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->isDestroyed());
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_FLOAT_EQ(o->transform().position().x, 3.0f);
    }
    // Reserving looks at every copy of the template under that parent.
    reservePooled(world, source, 6, again);
    w.step(1);
}

const PoolCase kPoolCases[] = {
    {"ACopyThatNeverWoke",
     [](World& world, GameObject&, GameObject& parent, GameObject&) {
         // The first reserved copy: inactive, never awake, so no onDestroy of its own runs.
         for (Transform* t : parent.transform().children())
             if (!t->gameObject().activeSelf()) {
                 world.destroy(t->gameObject());
                 break;
             }
     },
     1},
    {"ACopyInUseDestroyedByOtherCode",
     [](World& world, GameObject&, GameObject&, GameObject& copy) { world.destroy(copy); }, 1},
    {"TheParentOfEveryCopy",
     [](World& world, GameObject&, GameObject& parent, GameObject&) { world.destroy(parent); }, 0},
    {"TheTemplate",
     [](World& world, GameObject& source, GameObject& parent, GameObject&) {
         world.destroyTemplate(source);
         parent.setName("Elsewhere");
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PoolForgets, ::testing::ValuesIn(kPoolCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vesper::test

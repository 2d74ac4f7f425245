/*
 * Checks casts, overlaps and the state hash of the physics world against scenes whose edges are
 * known numbers. The query tests build a scene, step it and then ask the world directly, comparing
 * object, distance, normal and hit point. The determinism test runs one pile of boxes in separate
 * worlds and compares the hashes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// Ground (6) with its top at y 0, a wall (7) spanning x 4.5..5.5 and y 0..4, a trigger zone
// (16) spanning x -6..-4 and y 0..2.
std::string queryScene() {
    return scene({groundObject(), boxObject("Wall", {5, 2}, {1, 4}, 7),
                  boxObject("Zone", {-5, 1}, {2, 2}, 16, ", \"isTrigger\": true")});
}

TEST(PhysicsQueries, CastsAndOverlapsRespectTheMaskHitTriggersAndHitAtZeroFromInside) {
    struct Case {
        const char* what;
        bool box;
        Vec2 origin, size, dir;
        float distance;
        LayerMask mask;
        const char* hit;  // object name, or null for a miss
        float hitDistance;
        Vec2 normal;
    };
    const LayerMask ground = LayerMask::of(6), wall = LayerMask::of(7), zone = LayerMask::of(16);
    // Distances are in world units whatever the direction's length: dir {3, 0} still hits the
    // wall, whose face is at x 4.5, at 4.5 and not 1.5. A box's distance is how far its centre
    // travels, so from y 5 a 1-high box meets the ground after 4.5. Starting inside gives distance
    // 0 and a normal against the cast direction.
    const Case cases[] = {
        {"ray down to the ground", false, {0, 5}, {}, {0, -1}, 10, ground, "Ground", 5, {0, 1}},
        {"ray down, ground not in the mask", false, {0, 5}, {}, {0, -1}, 10, wall, nullptr, 0, {}},
        {"ray too short", false, {0, 5}, {}, {0, -1}, 4.9f, ground, nullptr, 0, {}},
        {"ray right to the wall",
         false,
         {0, 2},
         {},
         {3, 0},
         10,
         LayerMask{ground.bits | wall.bits},
         "Wall",
         4.5f,
         {-1, 0}},
        {"ray hits a trigger", false, {-9, 1}, {}, {1, 0}, 10, zone, "Zone", 3, {-1, 0}},
        {"ray from inside the wall", false, {5, 2}, {}, {1, 0}, 10, wall, "Wall", 0, {-1, 0}},
        {"ray from inside a trigger", false, {-5, 1}, {}, {0, 1}, 10, zone, "Zone", 0, {0, -1}},
        {"ray from inside, masked out", false, {5, 2}, {}, {1, 0}, 10, ground, nullptr, 0, {}},
        {"box down to the ground",
         true,
         {0, 5},
         {1, 1},
         {0, -1},
         10,
         ground,
         "Ground",
         4.5f,
         {0, 1}},
        {"box right to the wall", true, {0, 1}, {1, 1}, {1, 0}, 10, wall, "Wall", 4, {-1, 0}},
        {"box hits a trigger", true, {-9, 1}, {1, 1}, {1, 0}, 10, zone, "Zone", 2.5f, {-1, 0}},
        {"box starting in the ground",
         true,
         {0, 0},
         {1, 1},
         {0, -1},
         10,
         ground,
         "Ground",
         0,
         {0, 1}},
        {"box passes over the wall", true, {0, 5}, {1, 1}, {1, 0}, 10, wall, nullptr, 0, {}},
        {"box, wall masked out", true, {0, 1}, {1, 1}, {1, 0}, 10, ground, nullptr, 0, {}},
    };
    TestWorld w;
    w.build(queryScene());
    w.step();
    const PhysicsWorld& physics = *w->system<PhysicsWorld>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RaycastHit2D h = c.box
                                   ? physics.boxcast(c.origin, c.size, 0, c.dir, c.distance, c.mask)
                                   : physics.raycast(c.origin, c.dir, c.distance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h.object->name(), c.hit);
        EXPECT_EQ(h.collider, h.object->getComponent<Collider2D>());
        EXPECT_NEAR(h.distance, c.hitDistance, 0.01f);
        EXPECT_NEAR(h.normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(h.normal.y, c.normal.y, 1e-3f);
        // The hit point lies where the cast first meets the collider (the start when inside).
        const Vec2 dir = c.dir.normalized();
        // How far the box extends ahead of its centre along the cast: for {0, -1} and size 1 that
        // is 0 + 0.5. The hit point therefore lies 4.5 + 0.5 = 5 along the cast, on the ground at
        // y 0. Rays and casts from inside add nothing.
        const float reach = c.box && c.hitDistance > 0
                                ? std::fabs(dir.x) * c.size.x / 2 + std::fabs(dir.y) * c.size.y / 2
                                : 0;
        // Compares along the cast direction alone, since a box meeting a flat face touches along a
        // whole edge and the sideways position is not fixed. Rays are checked in both coordinates
        // below.
        EXPECT_NEAR((h.point - c.origin).dot(dir), c.hitDistance + reach, 0.01f);
        if (!c.box) {
            EXPECT_NEAR(h.point.x, c.origin.x + dir.x * c.hitDistance, 0.01f);
            EXPECT_NEAR(h.point.y, c.origin.y + dir.y * c.hitDistance, 0.01f);
        }
    }

    // This box spans x 4 to 6 and y -0.5 to 1.5 and overlaps both Wall and Ground, so the mask
    // decides which is found.
    EXPECT_EQ(physics.overlapBox({5, 0.5f}, {2, 2}, 0, wall)->gameObject().name(), "Wall");
    EXPECT_EQ(physics.overlapBox({5, 0.5f}, {2, 2}, 0, ground)->gameObject().name(), "Ground");
    EXPECT_EQ(physics.overlapBox({0, 2}, {2, 2}, 0, LayerMask{~0u}), nullptr);
    EXPECT_EQ(physics.overlapPoint({-5, 1}, zone)->gameObject().name(), "Zone");
    std::vector<Collider2D*> all;
    physics.overlapBoxAll({5, 0}, {2, 2}, 0, LayerMask{~0u}, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject().name(), "Ground") << "in creation order";
    EXPECT_EQ(all[1]->gameObject().name(), "Wall");
}

TEST(PhysicsQueries, CastsSeeMovedAndResizedCollidersAndBodies) {
    TestWorld w;
    w.build(scene({boxObject("Block", {0, 0}, {1, 1}, 6),
                   bodyObject("Box", {0, 5}, {1, 1}, ", \"gravityScale\": 0")}));
    w.step();
    const PhysicsWorld& physics = *w->system<PhysicsWorld>();
    w.find("Block")->transform().setPosition({3, 0, 0});
    w.get<BoxCollider2D>("Block")->size = {1, 4};
    // Two frames of 1/60 s are longer than one physics step of 0.02 s, so at least one step runs.
    w.step(2);
    EXPECT_FALSE(physics.raycast({0, 10}, {0, -1}, 20, LayerMask::of(6)));
    // Block is now 4 high and centred on y 0, so its top is at 2: 10 - 2 = 8.
    EXPECT_NEAR(physics.raycast({3, 10}, {0, -1}, 20, LayerMask::of(6)).distance, 8, 1e-3f);
    EXPECT_EQ(physics.raycast({0, 10}, {0, -1}, 20, LayerMask::of(8)).rigidbody,
              w.get<Rigidbody2D>("Box"));
}

TEST(PhysicsDeterminism, TheSameSceneGivesTheSameStateHash) {
    auto run = [](float nudge) {
        TestWorld w;
        std::vector<std::string> objects{groundObject(), boxObject("Wall", {6, 3}, {1, 6}, 7)};
        // Four columns 0.9 apart, with each box 1.1 above the last and a sideways speed of 0, 1 or
        // 2. Box 5 starts at x 0.9 and y 6.5, and nudge shifts it alone.
        for (int i = 0; i < 12; ++i)
            objects.push_back(bodyObject(
                "Box" + std::to_string(i), {(i % 4) * 0.9f + (i == 5 ? nudge : 0), 1.0f + i * 1.1f},
                {0.8f, 0.8f}, ", \"fixedRotation\": false, \"velocity\": [" + num(i % 3) + ", 0]"));
        w.build(scene(objects));
        w.stepSeconds(4);
        return w->system<PhysicsWorld>()->stateHash();
    };
    const uint64_t a = run(0);
    EXPECT_EQ(a, run(0));
    // A tiny shift has to change the hash; a hash that ignored positions would pass the check
    // above.
    EXPECT_NE(a, run(0.001f));
}

}  // namespace
}  // namespace vesper::test

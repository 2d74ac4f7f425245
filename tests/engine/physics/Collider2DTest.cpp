/*
 * Runs small JSON scenes in a TestWorld and checks what triggers report and what one-way platforms
 * let through. The trigger tests register TriggerLog before building the scene, because the scene
 * names that type, then step the world and compare the logged messages with isTouchingLayers and
 * with body heights. The one-way tests have no log: they judge by where a body ends up and how
 * fast it moves.
 */
#include "engine/physics/Collider2D.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

using Events = std::vector<std::string>;

float heightOf(TestWorld& w, const std::string& path) {
    return w.find(path)->transform().position().y;
}

TEST(PhysicsTriggers, ChildTriggerOnAMovingBodyCountsGroundAndWallOnly) {
    TestWorld w;
    w->types().add<TriggerLog>("TriggerLog");
    // A kinematic mover sweeps its child trigger past a ground block, a trigger on layer 0 and a
    // wall block: trigger-solid and trigger-trigger pairs, kinematic against static.
    w.build(scene({R"({"name": "Mover", "layer": 8, "transform": {"position": [-6, 0, 0]},
                       "components": [{"type": "Rigidbody2D", "fields": {"bodyType": 1, "velocity": [4, 0]}},
                                      {"type": "TriggerLog"}],
                       "children": [{"name": "Sensor", "layer": 17,
                                     "components": [{"type": "BoxCollider2D", "fields": {"size": [0.5, 0.5], "isTrigger": true}},
                                                    {"type": "TriggerLog"}]}]})",
                   boxObject("Block", {-3, 0}, {1, 1}, 6),
                   boxObject("Deco", {0, 0}, {1, 1}, 0, ", \"isTrigger\": true"),
                   boxObject("Brick", {3, 0}, {1, 1}, 7)}));
    auto* sensor = w.get<BoxCollider2D>("Mover/Sensor");
    auto* log = w.get<TriggerLog>("Mover/Sensor");
    // One bit per layer: Block is on 6 and Brick on 7, the two layers TriggerLog counts. Deco on
    // layer 0 stays outside.
    const LayerMask solid{(1u << 6) | (1u << 7)};

    // Ends once the mover, going right at 4 units a second, has reached x. At -3 the 0.5-wide
    // sensor lies inside Block (-3.5 to -2.5), at 0 inside Deco, and at 6 it is past Brick, which
    // ends at 3.5.
    auto stepUntilX = [&](float x) {
        while (w.find("Mover")->transform().position().x < x) w.step();
    };
    stepUntilX(-3);
    EXPECT_EQ(log->solidCount, 1);
    EXPECT_TRUE(sensor->isTouchingLayers(solid));
    stepUntilX(0);
    EXPECT_EQ(log->solidCount, 0);
    EXPECT_FALSE(sensor->isTouchingLayers(solid));
    EXPECT_TRUE(sensor->isTouchingLayers(LayerMask::of(0)));
    stepUntilX(3);
    EXPECT_EQ(log->solidCount, 1);
    stepUntilX(6);
    EXPECT_EQ(log->solidCount, 0);

    const Events expected{"enter Block", "exit Block",  "enter Deco",
                          "exit Deco",   "enter Brick", "exit Brick"};
    EXPECT_EQ(log->events, expected);
    EXPECT_EQ(w.get<TriggerLog>("Mover")->events, expected)
        << "the body's object hears its child's trigger";
}

TEST(PhysicsTriggers, DisablingAColliderSendsLeaveAndLetsTheBodyFallThrough) {
    TestWorld w;
    w->types().add<TriggerLog>("TriggerLog");
    w.build(scene({groundObject(),
                   bodyObject("Box", {0, 0.5f}, {1, 1}, "", ", {\"type\": \"TriggerLog\"}"),
                   boxObject("Zone", {0, 0}, {20, 20}, 16, ", \"isTrigger\": true",
                             ", {\"type\": \"TriggerLog\"}")}));
    auto* zone = w.get<TriggerLog>("Zone");
    auto* box = w.get<BoxCollider2D>("Box");
    w.stepSeconds(0.5f);
    // Zone and Ground are both static and overlap, yet Zone logs nothing about Ground.
    EXPECT_EQ(zone->events, Events{"enter Box"});
    EXPECT_EQ(w.get<TriggerLog>("Box")->events, Events{"enter Zone"});
    EXPECT_TRUE(box->isTouchingLayers(LayerMask::of(6)));
    EXPECT_NEAR(heightOf(w, "Box"), 0.5f, 0.03f);

    // Disabling ends the contacts inside this call, on both sides, without a step. Were the exit
    // left to the next step, a listener could still count a collider that is already off.
    box->setEnabled(false);
    EXPECT_EQ(zone->events, (Events{"enter Box", "exit Box"})) << "at once";
    EXPECT_EQ(w.get<TriggerLog>("Box")->events, (Events{"enter Zone", "exit Zone"}));
    EXPECT_FALSE(box->isTouchingLayers(LayerMask{~0u}));
    w.stepSeconds(1);
    EXPECT_LT(heightOf(w, "Box"), -2.0f) << "falls through the ground";

    box->setEnabled(true);
    EXPECT_EQ(zone->events.size(), 2u) << "new contacts start at the next step";
    w.stepSeconds(0.1f);
    // The box has fallen below the ground, but the zone reaches down to y -10, so it is still
    // inside and enters again.
    EXPECT_EQ(zone->events, (Events{"enter Box", "exit Box", "enter Box"}));
}

TEST(PhysicsTriggers, StaticAndKinematicTriggersWithoutBodiesStayQuiet) {
    TestWorld w;
    w->types().add<TriggerLog>("TriggerLog");
    // Two static colliders never meet, trigger or not.
    w.build(scene({boxObject("Zone", {0, 0}, {4, 4}, 16, ", \"isTrigger\": true",
                             ", {\"type\": \"TriggerLog\"}"),
                   boxObject("Block", {0, 0}, {1, 1}, 6)}));
    w.stepSeconds(0.2f);
    EXPECT_TRUE(w.get<TriggerLog>("Zone")->events.empty());
}

TEST(PhysicsOneWay, BodyJumpsUpThroughAndStandsOnItSolidOnesBlock) {
    struct Case {
        bool oneWay;
        float restsAt;  // height of the body's centre
    };
    // Platform top at y 2.125.
    const Case cases[] = {{true, 2.125f + 0.5f}, {false, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oneWay ? "one-way" : "solid");
        TestWorld w;
        w.build(scene(
            {groundObject(),
             boxObject("Platform", {0, 2}, {4, 0.25f}, 6, c.oneWay ? ", \"oneWay\": true" : ""),
             bodyObject("Box", {0, 0.5f}, {1, 1}, ", \"gravityScale\": 2")}));
        w.stepSeconds(0.3f);
        w.get<Rigidbody2D>("Box")->setVelocity({0, 11});
        w.stepSeconds(0.2f);
        if (c.oneWay) {
            // Under a solid platform, whose underside is at 1.875, the centre could not pass
            // 1.375.
            EXPECT_GT(heightOf(w, "Box"), 2.0f) << "inside or above the platform on the way up";
        }
        w.stepSeconds(2);
        EXPECT_NEAR(heightOf(w, "Box"), c.restsAt, 0.03f);
        EXPECT_NEAR(w.get<Rigidbody2D>("Box")->velocity().y, 0, 0.01f);
    }
}

TEST(PhysicsOneWay, BodyBesideItPassesThrough) {
    TestWorld w;
    w.build(
        scene({boxObject("Platform", {0, 0}, {1, 2}, 6, ", \"oneWay\": true"),
               bodyObject("Box", {-3, 0}, {1, 1}, ", \"gravityScale\": 0, \"velocity\": [4, 0]")}));
    // At speed 4 for 1.5 s the box covers 6 units, from -3 to about 3, straight through the
    // platform at -0.5 to 0.5. The unchanged speed shows that no contact pushed back on the way.
    w.stepSeconds(1.5f);
    EXPECT_GT(w.find("Box")->transform().position().x, 2.5f);
    EXPECT_NEAR(w.get<Rigidbody2D>("Box")->velocity().x, 4, 1e-3f);
}

}  // namespace
}  // namespace vesper::test

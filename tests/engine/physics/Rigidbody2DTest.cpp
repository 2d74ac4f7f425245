/*
 * Checks how bodies move, rest, slide and pass their motion on to transforms, child colliders and
 * the drawn picture. Each test builds a JSON scene in a fresh TestWorld, sets state through the
 * body, the collider, the transform or the world, steps, and reads the result back. Frames last
 * 1/60 s and physics steps 0.02 s, so a frame may hold no step; several tolerances on distance are
 * one step's travel for that reason.
 */
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

float heightOf(TestWorld& w, const std::string& path) {
    return w.find(path)->transform().position().y;
}

TEST(PhysicsBodies, FallsAndRestsOnTheGroundGravityScaleMultiplies) {
    // Distance fallen from y 20 in the first half second, one entry per scale. It grows in
    // proportion to gravity, so doubling the scale has to double it. The start is high enough that
    // neither box has landed yet.
    float drop[2] = {};
    const float scales[2] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        TestWorld w;
        w.build(scene({groundObject(), bodyObject("Box", {0, 20}, {1, 1},
                                                  ", \"gravityScale\": " + num(scales[i]))}));
        w.stepSeconds(0.5f);
        drop[i] = 20 - heightOf(w, "Box");
        EXPECT_LT(w.get<Rigidbody2D>("Box")->velocity().y, -4.0f) << "still falling freely";
        w.stepSeconds(4);
        EXPECT_NEAR(heightOf(w, "Box"), 0.5f, 0.03f)
            << "rests on the ground's top, gravity scale " << scales[i];
        EXPECT_NEAR(w.get<Rigidbody2D>("Box")->velocity().y, 0, 0.01f);
        // The dump shows the live velocity and the scale.
        EXPECT_NEAR(w.field("Box", "Rigidbody2D", "velocity")[1].get<float>(), 0, 0.01f);
        EXPECT_EQ(w.field("Box", "Rigidbody2D", "gravityScale").get<float>(), scales[i]);
    }
    EXPECT_GT(drop[0], 1.0f);
    EXPECT_NEAR(drop[1] / drop[0], 2.0f, 0.01f);
}

TEST(PhysicsBodies, VelocitySetEveryFrameMovesAtThatSpeed) {
    TestWorld w;
    w.build(scene({bodyObject("Box", {0, 0}, {1, 1}, ", \"gravityScale\": 0")}));
    auto* rb = w.get<Rigidbody2D>("Box");
    for (int i = 0; i < 60; ++i) {
        rb->setVelocity({3, -1});
        w.step();
    }
    // 60 frames of 1/60 s hold 50 physics steps of 0.02 s.
    const Vec3 p = w.find("Box")->transform().position();
    // 50 steps of 0.02 s at 3 give 3.0. The tolerance is one step's travel, 0.06 for x and 0.02
    // for y, because the frame count may catch one step more or less.
    EXPECT_NEAR(p.x, 3.0f, 0.061f);
    EXPECT_NEAR(p.y, -1.0f, 0.021f);
    EXPECT_EQ(w.field("Box", "Rigidbody2D", "velocity"), Json::array({3.0f, -1.0f}));
}

TEST(PhysicsBodies, FrictionMaterialStopsASlideFrictionlessKeepsGoing) {
    struct Case {
        const char* material;
        const char* swapTo;  // set every frame from 0.2 s on, if any
        bool stops;
    };
    // The third case gets friction while already touching the ground, so it fails if a new
    // material counts only for contacts that begin later.
    const Case cases[] = {
        {"physmat:WithFriction", nullptr, true},
        {"physmat:NoFriction", nullptr, false},
        {"physmat:NoFriction", "WithFriction", true},
        {"", nullptr, true},  // no material: the default friction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " -> " + (c.swapTo ? c.swapTo : "-"));
        TestWorld w;
        std::string fields = ", \"gravityScale\": 2, \"velocity\": [5, 0]";
        if (*c.material) fields += ", \"material\": \"" + std::string(c.material) + "\"";
        w.build(scene({groundObject(), bodyObject("Box", {0, 0.5f}, {1, 1}, fields)}));
        auto* rb = w.get<Rigidbody2D>("Box");
        AssetRef<PhysicsMaterial2D> swap;
        if (c.swapTo) {
            std::string err;
            swap.ref = std::string("physmat:") + c.swapTo;
            swap.asset = w->assets().load<PhysicsMaterial2D>(swap.ref, err);
            ASSERT_TRUE(swap.asset) << err;
        }
        w.stepSeconds(0.2f);
        EXPECT_GT(rb->velocity().x, c.swapTo ? 4.9f : 2.0f) << "sliding at first";
        for (int i = 0; i < 120; ++i) {
            if (c.swapTo) rb->setMaterial(swap);
            w.step();
        }
        EXPECT_NEAR(rb->velocity().x, c.stops ? 0.0f : 5.0f, 0.01f);
        if (c.swapTo) {
            EXPECT_EQ(w.field("Box", "Rigidbody2D", "material"), "physmat:WithFriction");
        }
    }
}

TEST(PhysicsBodies, TransformMoveTeleportsAndKeepsVelocity) {
    TestWorld w;
    w.build(
        scene({bodyObject("Box", {0, 0}, {1, 1}, ", \"gravityScale\": 0, \"velocity\": [2, 0]")}));
    w.stepSeconds(0.5f);
    w.find("Box")->transform().setPosition({10, 5, 0});
    w.step(3);  // two physics steps
    const Vec3 p = w.find("Box")->transform().position();
    // Two steps at speed 2 add 0.08 to the new x, give or take one step of 0.04. The move replaces
    // the position and leaves the velocity running.
    EXPECT_NEAR(p.x, 10 + 2 * 0.04f, 0.041f);
    EXPECT_NEAR(p.y, 5, 1e-4f);
    EXPECT_NEAR(w.get<Rigidbody2D>("Box")->velocity().x, 2, 1e-4f);
    EXPECT_NEAR(w.get<Rigidbody2D>("Box")->position().x, p.x, 1e-5f);
}

TEST(PhysicsBodies, ChildColliderIsPartOfTheNearestBodyLoneColliderIsStatic) {
    TestWorld w;
    w.build(scene({groundObject(),
                   R"({"name": "Hero", "transform": {"position": [0, 5, 0]},
                       "components": [{"type": "Rigidbody2D", "fields": {"fixedRotation": true}}],
                       "children": [{"name": "Feet", "transform": {"position": [0, -1, 0]},
                                     "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]}]})",
                   boxObject("Crate", {5, 3}, {1, 1}, 0)}));
    w.stepSeconds(3);
    // The feet's box is centred 1 below the hero and is 1 high, so its bottom is 1.5 below: the
    // hero stops at 1.5.
    EXPECT_NEAR(heightOf(w, "Hero"), 1.5f, 0.03f) << "rests on the child's box";
    EXPECT_EQ(w.get<BoxCollider2D>("Hero/Feet")->attachedRigidbody(), w.get<Rigidbody2D>("Hero"));
    EXPECT_EQ(heightOf(w, "Crate"), 3.0f) << "a collider without a body never falls";
    EXPECT_EQ(w.get<BoxCollider2D>("Crate")->attachedRigidbody(), nullptr);

    // The child's bounds follow the body.
    const Bounds2D b = w.get<BoxCollider2D>("Hero/Feet")->bounds();
    EXPECT_NEAR(b.center.y, 0.5f, 0.03f);
    EXPECT_NEAR(b.size.x, 1.0f, 1e-5f);
}

TEST(PhysicsBodies, AddingAndRemovingABodyMovesItsColliders) {
    TestWorld w;
    w.build(scene({groundObject(),
                   R"({"name": "Crate", "transform": {"position": [0, 3, 0]},
                       "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 1]}}],
                       "children": [{"name": "Lid", "transform": {"position": [0, 0.75, 0]},
                                     "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 0.5]}}]}]})"}));
    w.stepSeconds(0.5f);
    EXPECT_EQ(heightOf(w, "Crate"), 3.0f);

    auto* rb = w.find("Crate")->addComponent<Rigidbody2D>();
    // Keeps the crate upright, so the lid stays straight above it at 0.5 + 0.75 = 1.25.
    rb->setFixedRotation(true);
    // No step has run yet: adding the body takes over the child's collider at once. Without that
    // the lid would stay behind as a static collider.
    EXPECT_EQ(w.get<BoxCollider2D>("Crate/Lid")->attachedRigidbody(), rb);
    w.stepSeconds(3);
    EXPECT_NEAR(heightOf(w, "Crate"), 0.5f, 0.03f);
    EXPECT_NEAR(w.find("Crate/Lid")->transform().position().y, 1.25f, 0.03f)
        << "the lid rides along";

    w->destroy(*rb);
    w.step();
    EXPECT_EQ(w.get<BoxCollider2D>("Crate/Lid")->attachedRigidbody(), nullptr);
    w.find("Crate")->transform().setPosition({0, 6, 0});
    w.stepSeconds(1);
    EXPECT_EQ(heightOf(w, "Crate"), 6.0f) << "static again: stays where code puts it";
    EXPECT_TRUE(w->system<PhysicsWorld>()->raycast({0, 10}, {0, -1}, 10, LayerMask::of(0)));
    // The lid's top is 6 + 0.75 + 0.25 = 7, above the crate's own top at 6.5, so the ray from y 10
    // travels 3. It would travel 3.5 had the lid stayed behind.
    EXPECT_NEAR(w->system<PhysicsWorld>()->raycast({0, 10}, {0, -1}, 10, LayerMask::of(0)).distance,
                10 - 7, 0.01f)
        << "the lid moved with its object";
}

TEST(PhysicsBodies, ResizingAColliderKeepsTheBodyWhereItIs) {
    TestWorld w;
    w.build(scene({groundObject(),
                   R"({"name": "Hero", "layer": 8, "transform": {"position": [0, 0.7, 0]},
                       "components": [{"type": "Rigidbody2D", "fields": {"fixedRotation": true, "gravityScale": 2,
                                                                        "material": "physmat:NoFriction"}},
                                      {"type": "BoxCollider2D", "fields": {"size": [0.4, 1.2], "offset": [0, -0.035]}}]})"}));
    // Lets the body settle: its bottom is 0.035 + 0.6 = 0.635 below the object, so from 0.7 it
    // drops 0.065.
    w.stepSeconds(1);
    auto* rb = w.get<Rigidbody2D>("Hero");
    auto* box = w.get<BoxCollider2D>("Hero");
    rb->setVelocity({3, 0});
    w.stepSeconds(0.2f);

    // The dodge slide's small shape, through the setters, then the standing one written directly.
    for (int round = 0; round < 2; ++round) {
        const Vec3 before = w.find("Hero")->transform().position();
        if (round == 0) {
            // The small shape's bottom is 0.3 + 0.325 = 0.625 below the object against 0.635 for
            // the standing one, so the change moves the feet by 0.01 and the body should hardly
            // shift in y.
            box->setSize({0.4f, 0.65f});
            box->setOffset({0, -0.3f});
        } else {
            // Direct writes skip the setters, so the new size has to be noticed by a later step.
            box->size = {0.4f, 1.2f};
            box->offset = {0, -0.035f};
        }
        w.step(2);  // at most two physics steps
        const Vec3 after = w.find("Hero")->transform().position();
        EXPECT_GT(after.x, before.x);
        // Two steps of 0.02 s at speed 3 cover 0.12; more would mean the resize itself pushed the
        // body.
        EXPECT_LE(after.x - before.x, 3 * 0.04f + 1e-3f) << "round " << round;
        EXPECT_NEAR(after.y, before.y, 0.03f) << "round " << round;
        EXPECT_NEAR(rb->velocity().x, 3, 1e-3f);
        w.stepSeconds(0.2f);
    }
    EXPECT_NEAR(box->bounds().size.y, 1.2f, 1e-5f);
}

TEST(PhysicsBodies, LayerMatrixDecidesWhatCollides) {
    TestWorld w;
    EXPECT_EQ(w->layers().find("Ground"), 6);
    EXPECT_EQ(w->layers().find("Wall"), 7);
    // Set before the scene is built. Box is on layer 8 by bodyObject's default and Ground on 6, so
    // it falls past y 0 to the floor, whose top is at -5, and rests at -5 + 0.5.
    w->layers().setCollide(8, 6, false);
    w.build(scene({groundObject(), boxObject("Floor", {0, -5.5f}, {40, 1}, 7),
                   bodyObject("Box", {0, 2}, {1, 1})}));
    w.stepSeconds(3);
    EXPECT_NEAR(heightOf(w, "Box"), -4.5f, 0.03f) << "passes the ground, rests on the wall layer";
}

TEST(PhysicsBodies, DestroyAndDeactivateReleaseTheBody) {
    TestWorld w;
    w->types().add<TriggerLog>("TriggerLog");
    w.build(scene({groundObject(), bodyObject("Box", {0, 0.5f}, {1, 1}),
                   boxObject("Zone", {0, 0}, {4, 4}, 16, ", \"isTrigger\": true",
                             ", {\"type\": \"TriggerLog\"}")}));
    auto* physics = w->system<PhysicsWorld>();
    // Taken as a baseline, so the checks below do not depend on how static colliders are counted.
    const size_t bodies = physics->bodyCount();
    w.step(3);
    EXPECT_TRUE(physics->raycast({0, 3}, {0, -1}, 5, LayerMask::of(8)));

    w.find("Box")->setActive(false);
    // Checked before any step: deactivating gives the body up at once, and activating again brings
    // the count straight back.
    EXPECT_EQ(physics->bodyCount(), bodies - 1);
    EXPECT_FALSE(physics->raycast({0, 3}, {0, -1}, 5, LayerMask::of(8)));
    w.find("Box")->setActive(true);
    EXPECT_EQ(physics->bodyCount(), bodies);
    w.step(3);

    w->destroy(*w.find("Box"));
    w.step();
    EXPECT_EQ(physics->bodyCount(), bodies - 1);
    EXPECT_FALSE(physics->raycast({0, 3}, {0, -1}, 5, LayerMask::of(8)));
    // Zone hears an exit both for the deactivation and for the destruction, though neither time
    // did the box move out of it.
    EXPECT_EQ(w.get<TriggerLog>("Zone")->events,
              (std::vector<std::string>{"enter Box", "exit Box", "enter Box", "exit Box"}));
}

// Physics steps at 50 Hz and frames come at 60: every sixth frame has no step, so the transform
// stands still. Drawing puts the body between its last two poses, so the picture and a camera
// following it move on every frame; a move made by code shows at once.
TEST(PhysicsBodies, DrawnBetweenStepsSoMotionShowsEveryFrame) {
    TestWorld w;
    // Both virtual cameras run, but Fixed has priority 20 and takes the picture, so Follow's state
    // can be read without moving the view. Its damping of 0 removes any lag of its own.
    w.build(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
        {"name": "Follow", "components": [{"type": "VirtualCamera", "fields": {"Follow": "@Box", "damping": [0, 0]}}]},
        {"name": "Fixed", "transform": {"position": [0, 0, 0]}, "components": [{"type": "VirtualCamera", "fields": {"Priority": 20}}]},
        {"name": "Box", "components": [{"type": "Rigidbody2D", "fields": {"gravityScale": 0}}],
         "children": [{"name": "Look", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb"}}]}]}
    ]})");
    auto* body = w.get<Rigidbody2D>("Box");
    auto* follow = w.get<VirtualCamera>("Follow");
    Renderer* r = w->system<Renderer>();
    body->setVelocity({6, 0});  // 1.6 canvas pixels a frame
    w.step();
    auto drawnX = [&] {
        r->buildFrame();  // the fixed camera stays at 0: canvas x is the drawn world x
        return r->batch().vertices()[0].x;
    };
    float lastDrawn = drawnX(), lastX = w.find("Box")->transform().position().x;
    int stillFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        w.step();
        const float x = w.find("Box")->transform().position().x;
        // Exact comparison works here: a frame without a step leaves the transform untouched.
        if (x == lastX) ++stillFrames;
        lastX = x;
        const float drawn = drawnX();
        EXPECT_GT(drawn, lastDrawn) << "frame " << frame;
        // About 1.6 is expected; 3.0 leaves room for uneven spacing but not for two frames' motion
        // in one.
        EXPECT_LE(drawn - lastDrawn, 3.0f) << "frame " << frame;
        lastDrawn = drawn;
        EXPECT_NEAR(follow->statePosition().x, x + body->drawOffset().x, 1e-4f);
        EXPECT_LE(body->drawOffset().x, 0);               // never ahead of the simulation
        EXPECT_GE(body->drawOffset().x, -0.12f - 1e-4f);  // at most one step behind
    }
    // 30 frames last 0.5 s and hold about 25 steps, so about 5 frames stand still.
    EXPECT_GE(stillFrames, 4);  // the simulation itself does stand still

    w.find("Box")->transform().setPosition({-3, 0, 0});
    // The offset goes to 0 without a step; otherwise the body would be drawn sliding from its old
    // place to the new one.
    EXPECT_EQ(body->drawOffset().x, 0);
}

}  // namespace
}  // namespace vesper::test

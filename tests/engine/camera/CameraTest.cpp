#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

TEST(Camera, MeasuresTheCanvasView) {
    test::TestWorld w;
    w.build(
        R"({"objects": [{"name": "Cam", "transform": {"position": [4, 2, -10]}, "components": [{"type": "Camera"}]}]})");
    auto* cam = w.get<Camera>("Cam");
    EXPECT_EQ(Camera::main(w.world()), cam);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.4375f);
    EXPECT_FLOAT_EQ(cam->halfWidth(), 15.0f);  // 8.4375 x 480 / 270
    const Rect v = cam->viewRect();
    EXPECT_FLOAT_EQ(v.x, -11);
    EXPECT_FLOAT_EQ(v.y, 2 - 8.4375f);
    EXPECT_FLOAT_EQ(v.w, 30);
    const Vec2 centre = cam->worldToScreenPoint({4, 2});
    EXPECT_FLOAT_EQ(centre.x, 240);
    EXPECT_FLOAT_EQ(centre.y, 135);
    const Vec2 corner = cam->screenToWorldPoint({0, 0});  // top-left of the canvas
    EXPECT_FLOAT_EQ(corner.x, -11);
    EXPECT_FLOAT_EQ(corner.y, 2 + 8.4375f);
}

class Brain : public ::testing::Test {
protected:
    void SetUp() override {
        w.build(R"({"objects": [
            {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}, {"type": "CameraBrain", "fields": {"blendTime": 1}}]},
            {"name": "A", "transform": {"position": [0, 0, 0]}, "components": [{"type": "VirtualCamera", "fields": {"Priority": 10}}]},
            {"name": "B", "transform": {"position": [10, 0, 0]}, "components": [{"type": "VirtualCamera", "fields": {"Priority": 5}}]},
            {"name": "C", "transform": {"position": [-10, 4, 0]}, "components": [{"type": "VirtualCamera", "fields": {"Priority": 5}}]}
        ]})");
        w.step();
    }
    std::string live() {
        VirtualCamera* v = w.get<CameraBrain>("Cam")->liveCamera();
        return v ? v->gameObject().name() : "";
    }
    test::TestWorld w;
};

TEST_F(Brain, HighestPriorityIsLiveAndTiesGoToTheLatestRaised) {
    EXPECT_EQ(live(), "A");
    w.get<VirtualCamera>("A")->Priority = 0;  // written straight into the field, as the game does
    w.step();
    EXPECT_EQ(live(), "C");                     // B and C tie at 5; C was enabled after B
    w.get<VirtualCamera>("B")->setPriority(5);  // raised again at the same value
    w.step();
    EXPECT_EQ(live(), "B");
    w.find("B")->setActive(false);
    w.step();
    EXPECT_EQ(live(), "C");
}

TEST_F(Brain, BlendsPositionOverTheBlendTime) {
    EXPECT_FLOAT_EQ(w.find("Cam")->transform().position().x, 0);  // the first camera is a cut
    w.get<VirtualCamera>("B")->Priority = 20;
    w.step();
    auto* brain = w.get<CameraBrain>("Cam");
    EXPECT_TRUE(brain->isBlending());
    float lastX = 0, lastProgress = 0;
    for (int i = 0; i < 30; ++i) {
        w.step();
        const float x = w.find("Cam")->transform().position().x;
        EXPECT_GT(brain->blendProgress(), lastProgress);
        EXPECT_GE(x, lastX);
        lastX = x;
        lastProgress = brain->blendProgress();
    }
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 0.02f);
    EXPECT_NEAR(lastX, 5, 0.2f);  // half way in time is half way along an ease in and out
    w.step(40);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(w.find("Cam")->transform().position().x, 10);
    EXPECT_FLOAT_EQ(w.find("Cam")->transform().position().z, -10);  // depth is the camera's own
}

TEST(VirtualCamera, FollowsWithDeadZoneAndDamping) {
    test::TestWorld w;
    w.build(R"({"objects": [
        {"name": "Hero", "transform": {"position": [0, 0, 0]}},
        {"name": "V", "components": [{"type": "VirtualCamera", "fields": {"Follow": "@Hero", "deadZone": [2, 2], "damping": [0.5, 0]}}]}
    ]})");
    w.step();
    auto* v = w.get<VirtualCamera>("V");
    EXPECT_FLOAT_EQ(v->statePosition().x, 0);  // the first frame takes the target at once
    w.find("Hero")->transform().setPosition({0.8f, 3, 0});
    w.step();
    EXPECT_FLOAT_EQ(v->statePosition().x, 0);  // inside the dead zone
    EXPECT_FLOAT_EQ(v->statePosition().y, 2);  // no damping on y: straight to the zone's edge
    w.find("Hero")->transform().setPosition({6, 3, 0});
    w.step();
    const float after1 = v->statePosition().x;
    EXPECT_GT(after1, 0);
    EXPECT_LT(after1, 5);
    w.stepSeconds(0.5f);
    EXPECT_NEAR(v->statePosition().x, 5, 0.06f);  // 99% of the way to 6 - 1 after the damping time
}

TEST(VirtualCamera, AFloorKeepsTheFramingAboveIt) {
    for (const bool limited : {true, false}) {
        SCOPED_TRACE(limited);
        test::TestWorld w;
        w.build(std::string(R"({"objects": [
            {"name": "Hero", "transform": {"position": [0, 5, 0]}},
            {"name": "V", "components": [{"type": "VirtualCamera", "fields": {"Follow": "@Hero",
                "damping": [0, 0], "limitBelow": )") +
                (limited ? "true" : "false") + R"(, "lowestY": 1}}]}]})");
        w.step();
        auto* v = w.get<VirtualCamera>("V");
        EXPECT_FLOAT_EQ(v->statePosition().y, 5);
        w.find("Hero")->transform().setPosition({2, -40, 0});
        w.step();
        EXPECT_FLOAT_EQ(v->statePosition().x, 2);  // x still follows
        EXPECT_FLOAT_EQ(v->statePosition().y, limited ? 1 : -40);
    }
}

// Framing for platforming: the view leads the way the target runs and keeps the height the
// target stood at through a jump; it follows up or down once the target leaves the band, and to
// the new height once it stands again.
TEST(VirtualCamera, LeadsTheRunAndHoldsItsHeightThroughJumps) {
    test::TestWorld w;
    w.build(R"({"objects": [
        {"name": "Hero", "transform": {"position": [0, 0, 0]}},
        {"name": "V", "components": [{"type": "VirtualCamera", "fields": {"Follow": "@Hero",
            "damping": [0, 0], "offset": [0, 1], "lookAhead": 3, "lookAheadDamping": 0,
            "jumpBand": [0.5, 2]}}]}]})");
    auto* v = w.get<VirtualCamera>("V");
    Transform& hero = w.find("Hero")->transform();
    w.step();
    EXPECT_FLOAT_EQ(v->statePosition().x, 3);  // leads to the right from the start
    EXPECT_FLOAT_EQ(v->statePosition().y, 1);

    const struct {
        float x, y;  // where the target is this frame
        float viewX, viewY;
    } path[] = {
        {-0.1f, 0, -3.1f, 1},     // runs left: the lead swings round
        {-0.2f, 1.5f, -3.2f, 1},  // jumps: inside the band, the height holds
        {-0.3f, 3.0f, -3.3f, 2},  // above the band: follows by the excess
        {-0.3f, 3.0f, -3.3f, 2},  // stands on a higher place: not yet a stand ...
        {-0.3f, 3.0f, -3.3f, 2},    {-0.3f, 3.0f, -3.3f, 4},  // ... now it is: the new height
        {-0.3f, 2.8f, -3.3f, 4},                              // drops a little: inside the band
        {-0.3f, 1.0f, -3.3f, 2.5f},                           // falls below the band: follows down
    };
    for (const auto& p : path) {
        hero.setPosition({p.x, p.y, 0});
        w.step();
        EXPECT_NEAR(v->statePosition().x, p.viewX, 1e-4f) << "target at " << p.x << ", " << p.y;
        EXPECT_NEAR(v->statePosition().y, p.viewY, 1e-4f) << "target at " << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace vesper

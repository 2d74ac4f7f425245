// The camera-view measures against views worked out by hand.
#include "game/scenery/CameraUtils.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// A 400 x 200 canvas and an orthographic size of 5: the view is 20 x 10 units around (10, 3),
// so x runs from 0 to 20. The sprite is a 1-unit tile stretched to 4 x 2 units.
TestWorld& viewWorld(TestWorld& w) {
    w->system<ScreenLayers>()->setCanvasSize({400, 200});
    w.build(R"({"objects": [
        {"name": "Cam", "transform": {"position": [10, 3, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]},
        {"name": "Box", "transform": {"scale": [4, 2, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#1"}}]}]})");
    return w;
}

// The measures are half extents: the 20 x 10 view gives 10 and 5, and the 4 x 2 sprite gives 2 and
// 1. Code that needs a full width has to double them.
TEST(CameraUtils, MeasuresTheViewAndTheSprite) {
    TestWorld w;
    viewWorld(w);
    GameObject* cam = w.find("Cam");
    auto* box = w.get<SpriteRenderer>("Box");
    EXPECT_FLOAT_EQ(CameraUtils::getCamWidth(cam), 10);
    EXPECT_FLOAT_EQ(CameraUtils::getCamHeight(cam), 5);
    EXPECT_FLOAT_EQ(CameraUtils::getWidth(box), 2);
    EXPECT_FLOAT_EQ(CameraUtils::getHeight(box), 1);

    // The screen size and the camera are read at every call.
    w->system<ScreenLayers>()->setCanvasSize({500, 200});
    // The canvas is now 2.5 times as wide as high, so the half width is 5 x 2.5 = 12.5.
    EXPECT_FLOAT_EQ(CameraUtils::getCamWidth(cam), 12.5f);
    cam->getComponent<Camera>()->orthographicSize = 4;
    // 4 x 2.5 = 10; a size kept from the earlier call would still give 12.5.
    EXPECT_FLOAT_EQ(CameraUtils::getCamWidth(cam), 10);
    EXPECT_FLOAT_EQ(CameraUtils::getCamHeight(cam), 4);
}

// Only x counts in these tests. The threshold is in world units and works differently in each:
// outOfView needs a gap larger than it, rightEdgeIn moves the sprite's right edge left by it, and
// leftEdgeIn moves the left edge right by it.
TEST(CameraUtils, TestsTheSpritesEdgesAgainstTheView) {
    enum Test { OutOfView, RightEdgeIn, LeftEdgeIn };
    struct Case {
        const char* what;
        Test test;
        Vec2 at;  // sprite centre; the sprite is 4 units wide
        float threshold;
        bool expected;
    };
    // The sprite's edges lie 2 units either side of its centre. At x 23 the left edge is 21, a gap
    // of 1 from the view's edge at 20. At 18 the right edge is exactly 20, which fails the strict
    // comparison until 0.5 brings it to 19.5. At 1.5 the left edge is -0.5, and 0.5 brings it to
    // 0, which the inclusive comparison accepts.
    const Case cases[] = {
        {"1 unit right of the view is beyond 0.5", OutOfView, {23, 3}, 0.5f, true},
        {"1 unit right of the view is not beyond 1", OutOfView, {23, 3}, 1, false},
        {"0.5 right of the view is not beyond 0.5", OutOfView, {22.5f, 3}, 0.5f, false},
        {"1 unit left of the view is beyond 0.9", OutOfView, {-3, 3}, 0.9f, true},
        {"overlapping the view", OutOfView, {19, 3}, 0, false},
        {"far above the view but overlapping in x", OutOfView, {10, 500}, 0, false},
        {"right edge on the view's edge is not left of it", RightEdgeIn, {18, 3}, 0, false},
        {"pulled in by 0.5 it is", RightEdgeIn, {18, 3}, 0.5f, true},
        {"right edge beyond the view", RightEdgeIn, {21, 3}, 0.5f, false},
        {"left edge on the view's edge counts", LeftEdgeIn, {2, 3}, 0, true},
        {"pushed out by 0.5 onto the edge counts", LeftEdgeIn, {1.5f, 3}, 0.5f, true},
        {"pushed out by 0.25 it stays outside", LeftEdgeIn, {1.5f, 3}, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        viewWorld(w);
        GameObject* cam = w.find("Cam");
        w.find("Box")->transform().setPosition({c.at.x, c.at.y, 0});
        auto* box = w.get<SpriteRenderer>("Box");
        const bool got = c.test == OutOfView     ? CameraUtils::outOfView(box, cam, c.threshold)
                         : c.test == RightEdgeIn ? CameraUtils::rightEdgeIn(box, cam, c.threshold)
                                                 : CameraUtils::leftEdgeIn(box, cam, c.threshold);
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
}  // namespace vesper::test

/*
 * Checks sprite bounds, palette lookups, draw order, batching and canvas sizing without starting a
 * GPU. The bounds and palette tests ask the component directly. The draw order tests build a
 * scene, let the renderer's buildFrame collect and sort it, then read the resulting list or its
 * statistics, which describe the last frame built. The canvas tests feed window sizes to static
 * functions, with the canvas size as input to the scale and placement.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

// A 16 x 20 frame with its pivot at the bottom centre ("gallery#idle/0").
TEST(SpriteRenderer, BoundsFollowPivotFlipsAndScale) {
    struct Case {
        bool flipX, flipY;
        float scaleX, scaleY;
        Rect expected;
    };
    // The frame measures 1 x 1.25 units, so 16 pixels make a unit. With the pivot at (2, 3), x
    // starts at 2 - 0.5 = 1.5 and y at 3; flipped in y, the box starts at 3 - 1.25 = 1.75.
    // Doubling the x scale widens it to 2 and moves its left edge to 2 - 1 = 1.
    const Case cases[] = {
        {false, false, 1, 1, {1.5f, 3, 1, 1.25f}},
        {true, false, 1, 1, {1.5f, 3, 1, 1.25f}},  // centred pivot: x mirrors onto itself
        {false,
         true,
         1,
         1,
         {1.5f, 1.75f, 1, 1.25f}},  // pivot at the bottom: flipping y hangs it down
        {false, false, 2, 1, {1, 3, 2, 1.25f}},
        {false, true, 1, -1, {1.5f, 3, 1, 1.25f}},  // a flip and a negative scale cancel
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        w.build(R"({"objects": [{"name": "S", "transform": {"position": [2, 3, 0]}, "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#idle/0"}}]}]})");
        auto* r = w.get<SpriteRenderer>("S");
        // Flips and scale change after the scene is built, so the bounds have to follow the
        // current values rather than those at load.
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        w.find("S")->transform().setLocalScale({c.scaleX, c.scaleY, 1});
        const Rect b = r->worldBounds();
        EXPECT_NEAR(b.x, c.expected.x, 1e-5f) << c.flipX << c.flipY << c.scaleX;
        EXPECT_NEAR(b.y, c.expected.y, 1e-5f) << c.flipX << c.flipY << c.scaleY;
        EXPECT_NEAR(b.w, c.expected.w, 1e-5f);
        EXPECT_NEAR(b.h, c.expected.h, 1e-5f);
    }
}

TEST(SpriteRenderer, PaletteIndexIsRedTimes255Truncated) {
    // 0.5 gives 127.5 and drops to 127, yet 128 / 255 has to come back as 128 despite float
    // rounding. Values outside 0 to 1 clamp to the ends.
    const std::pair<float, int> cases[] = {{0.5f, 127},         {0.0f, 0},  {1.0f, 255},
                                           {128 / 255.0f, 128}, {-0.2f, 0}, {1.5f, 255}};
    for (auto [red, index] : cases) EXPECT_EQ(SpriteRenderer::paletteIndex(red), index) << red;

    auto lookup = SpriteRenderer::makeSwapTexture();
    ASSERT_EQ(lookup->width, 256);
    ASSERT_EQ(lookup->height, 1);
    SpriteRenderer::writeSwapEntry(*lookup, 127, {1, 0, 0, 1});
    // -1 and 256 lie just outside the 256 entries; such writes have to be ignored, not wrapped or
    // clamped onto a real entry.
    SpriteRenderer::writeSwapEntry(*lookup, -1, {1, 1, 1, 1});
    SpriteRenderer::writeSwapEntry(*lookup, 256, {1, 1, 1, 1});
    // Counts entries with non-zero alpha. A new lookup starts with alpha 0 throughout, so entry
    // 127 is the one found.
    int set = 0;
    for (int i = 0; i < 256; ++i) set += lookup->rgba[static_cast<size_t>(i) * 4 + 3] != 0;
    EXPECT_EQ(set, 1);
    EXPECT_EQ(lookup->rgba[127 * 4], 255);
}

TEST(SpriteRenderer, PaletteFromSceneDataFillsTheLookup) {
    test::TestWorld w;
    w.build(R"({"objects": [{"name": "S", "components": [{"type": "SpriteRenderer", "fields": {
        "sprite": "sprite:gallery#orb", "palette": [{"index": 64, "color": "#ff0000"}]}}]}]})");
    const auto& lookup = w.get<SpriteRenderer>("S")->swapTexture();
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->rgba[64 * 4 + 0], 255);
    EXPECT_EQ(lookup->rgba[64 * 4 + 3], 255);
    // A neighbour not named in the palette keeps alpha 0, which marks an entry as not replaced.
    EXPECT_EQ(lookup->rgba[63 * 4 + 3], 0);
}

// The draw list of a frame, built without a GPU.
class DrawOrder : public ::testing::Test {
protected:
    std::vector<std::string> order() {
        Renderer* r = w->system<Renderer>();
        // The list belongs to the last frame built, so it is rebuilt here to pick up changes made
        // since.
        r->buildFrame();
        std::vector<std::string> names;
        // Owners are untyped pointers, so this cast holds only while the renderer stores them as
        // Component pointers; an address of another base class would be misread.
        for (const void* owner : r->drawOrder())
            names.push_back(static_cast<const Component*>(owner)->gameObject().name());
        return names;
    }
    test::TestWorld w;
};

TEST_F(DrawOrder, SortingLayerThenOrderThenEnableOrder) {
    w.build(R"({"objects": [
        {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": "Front", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb", "sortingLayer": "Foreground"}}]},
        {"name": "High", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb", "sortingOrder": 5}}]},
        {"name": "Low", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb", "sortingOrder": -5}}]},
        {"name": "Back", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb", "sortingLayer": "Background", "sortingOrder": 99}}]},
        {"name": "TieA", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb"}}]},
        {"name": "TieB", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb"}}]},
        {"name": "Hidden", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb", "color": [1, 1, 1, 0]}}]},
        {"name": "Away", "transform": {"position": [100, 0, 0]}, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb"}}]}
    ]})");
    // The layer outranks the order: Back draws first despite its 99. Hidden has alpha 0 and Away
    // lies outside the camera's view, so neither gets an entry.
    EXPECT_EQ(order(), (std::vector<std::string>{"Back", "Low", "TieA", "TieB", "High", "Front"}));
    // Disabling takes a sprite out; enabling puts it back at the end of its ties.
    w.get<SpriteRenderer>("TieA")->setEnabled(false);
    w.get<SpriteRenderer>("TieA")->setEnabled(true);
    EXPECT_EQ(order(), (std::vector<std::string>{"Back", "Low", "TieB", "TieA", "High", "Front"}));
}

TEST_F(DrawOrder, UnknownSortingLayerDrawsInDefaultWithOneWarning) {
    w.build(R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera"}]},
        {"name": "Odd", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb", "sortingLayer": "NoSuchLayerX", "sortingOrder": 1}}]},
        {"name": "Plain", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb"}}]}
    ]})");
    // The sprite keeps its sortingOrder in the default layer: Odd has 1 against Plain's 0 and
    // draws second, though it comes first in the scene.
    EXPECT_EQ(order(), (std::vector<std::string>{"Plain", "Odd"}));
    // Another frame with the same bad layer, to show that the warning isn't repeated.
    order();
    EXPECT_EQ(w.log().countContaining("sorting layer 'NoSuchLayerX' is unknown"), 1);
}

TEST_F(DrawOrder, SpritesOfOneTextureShareADrawCallAndStateChangesSplit) {
    std::string objs = R"({"name": "Cam", "components": [{"type": "Camera"}]})";
    // Positions run from -5 to 4, inside the view, and orders from 0 to 2. The differing orders
    // must not split the batch while texture and state are the same.
    for (int i = 0; i < 40; ++i)
        objs +=
            R"(, {"name": "S)" + std::to_string(i) + R"(", "transform": {"position": [)" +
            std::to_string(i % 10 - 5) +
            R"(, 0, 0]}, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb", "sortingOrder": )" +
            std::to_string(i % 3) + "}}]}";
    w.build("{\"objects\": [" + objs + "]}");
    Renderer* r = w->system<Renderer>();
    r->buildFrame();
    EXPECT_EQ(r->stats().items, 40);
    EXPECT_EQ(r->stats().drawCalls, 1);
    // A masked sprite and a palette-swapped one need states of their own.
    w.get<SpriteRenderer>("S3")->maskInteraction = MaskInteraction::VisibleInsideMask;
    // Orders 9 and 10 put the two special sprites after the rest, whose highest order is 2. That
    // leaves one run of 38 plain sprites, then S3, then S4: three calls. In the middle, they would
    // cut the plain run into more.
    w.get<SpriteRenderer>("S3")->sortingOrder = 9;
    w.get<SpriteRenderer>("S4")->setSwapTexture(SpriteRenderer::makeSwapTexture());
    w.get<SpriteRenderer>("S4")->sortingOrder = 10;
    r->buildFrame();
    EXPECT_EQ(r->stats().drawCalls, 3);
}

TEST_F(DrawOrder, LinesShowWithTwoPointsWhileEnabled) {
    w.build(R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera"}]},
        {"name": "Laser", "components": [{"type": "LineRenderer", "fields": {"points": [[0, 0, 0], [3, 1, 0], [5, -1, 0]]}}]},
        {"name": "Dot", "components": [{"type": "LineRenderer", "fields": {"points": [[1, 1, 0]]}}]}
    ]})");
    // Dot has a single point and so no segment to draw.
    EXPECT_EQ(order(), (std::vector<std::string>{"Laser"}));
    // Three points make two segments of two triangles each.
    EXPECT_EQ(w->system<Renderer>()->stats().triangles, 4);  // two segments
    w.get<LineRenderer>("Laser")->setEnabled(false);
    EXPECT_TRUE(order().empty());
}

TEST(Canvas, SizeFollowsAspectAndScaleIsWhole) {
    struct Case {
        int w, h;
        Vec2 canvas;
        int scale;
    };
    // The height stays 270 and the width follows the aspect between 360 and 630: 2560 x 1080 would
    // give 640 and is held at 630, while 1000 x 1000 would give 270 and is raised to 360. The
    // scale is the largest whole number that fits both ways, as in 1000 / 360 = 2.78, so 2, but at
    // least 1 for a window smaller than the canvas.
    const Case cases[] = {
        {1920, 1080, {480, 270}, 4}, {1440, 810, {480, 270}, 3},  {1024, 768, {360, 270}, 2},
        {2560, 1080, {630, 270}, 4}, {1000, 1000, {360, 270}, 2}, {3440, 1440, {630, 270}, 5},
        {300, 200, {406, 270}, 1},
    };
    for (const Case& c : cases) {
        const Vec2 s = Renderer::canvasSizeFor(c.w, c.h);
        EXPECT_EQ(s.x, c.canvas.x) << c.w << "x" << c.h;
        EXPECT_EQ(s.y, c.canvas.y);
        EXPECT_EQ(Renderer::canvasScaleFor(s, c.w, c.h), c.scale) << c.w << "x" << c.h;
    }
}

// The window shows the canvas filled edge to edge by default; whole-number scaling leaves a
// border (a 1366 x 768 laptop screen would show a 960 x 540 picture).
TEST(Canvas, FillsTheWindowOrScalesByWholeNumbers) {
    struct Case {
        int w, h;
        bool integer;
        Renderer::WindowPlacement at;
    };
    // Whole-number scaling of 480 x 270 into 1366 x 768 stops at 2, leaving (1366 - 960) / 2 = 203
    // and (768 - 540) / 2 = 114 as borders. The square window is limited by its width: 1000 / 360
    // makes the picture 750 high, centred with about 125 above and below.
    const Case cases[] = {
        {1366, 768, false, {0, 0, 1366, 768, 768.0f / 270}},
        {1366, 768, true, {203, 114, 960, 540, 2}},
        {1920, 1080, false, {0, 0, 1920, 1080, 4}},
        {1920, 1080, true, {0, 0, 1920, 1080, 4}},
        {1000, 1000, false, {0, 124, 1000, 750, 1000.0f / 360}},  // wider than 4:3 can't go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.integer ? " integer" : ""));
        const Renderer::WindowPlacement p =
            Renderer::placementFor(Renderer::canvasSizeFor(c.w, c.h), c.w, c.h, c.integer);
        // One pixel of tolerance allows for rounding of edges and sizes; the scale is held much
        // tighter.
        EXPECT_NEAR(p.x, c.at.x, 1);
        EXPECT_NEAR(p.y, c.at.y, 1);
        EXPECT_NEAR(p.width, c.at.width, 1);
        EXPECT_NEAR(p.height, c.at.height, 1);
        EXPECT_NEAR(p.scale, c.at.scale, 1e-3f);
    }
}

}  // namespace
}  // namespace vesper

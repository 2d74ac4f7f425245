// What the canvases draw: layout of nested rectangles, fill amounts, nine-slice borders, tiled
// images, texts, and the order of canvases and siblings.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

namespace vesper::test {
namespace {

// Draws small canvases into a RecordingPainter and compares the recorded batches and texts with
// positions worked out by hand. Expected rectangles are in screen pixels with the origin at the
// top left and a canvas of 480 x 270, while anchors, pivots and offsets in the scene data count y
// upwards. Reducing a batch to its bounds shows how far it reaches but not whether it has gaps or
// overlaps, so several tests check its area as well. A capture replaces the one before, so a
// painter can be used again after a change.
Rect bounds(const RecordingPainter::Batch& b) {
    // Starts inside out, far beyond any canvas coordinate used here, so the first vertex replaces
    // all four limits. A batch without vertices would come out with a negative size, so callers
    // first make sure that something was drawn.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const ScreenVertex& v : b.vertices) {
        x0 = std::min(x0, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        x1 = std::max(x1, v.pos.x);
        y1 = std::max(y1, v.pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string canvas(const std::string& children) {
    return R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
           children + "]}]}";
}

// fields is a whole JSON object with its braces; the result is one entry for a components array.
std::string rt(const char* fields) {
    return std::string(R"({"type": "RectTransform", "fields": )") + fields + "}";
}

TEST(UILayout, RectanglesFollowAnchorsPivotsAndOffsetsInsideTheirParents) {
    struct Case {
        const char* what;
        const char* child;
        Rect screen;  // expected, origin top-left
    };
    // The parent: 200 x 100 at the canvas's top-right corner, 10 pixels in.
    const char* parent =
        R"({"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [200, 100]})";
    // The parent's right edge is at 480 - 10 = 470 and its top at 10, so it covers x 270 to 470
    // and y 10 to 110. For the bottom-left case, x = 270 + 4 = 274, and the child's bottom is 6
    // above 110, so its top is 110 - 6 - 10 = 94. A sizeDelta of -10 on a stretched axis takes 5
    // pixels from each side.
    const Case cases[] = {
        {"stretched over the parent",
         R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})",
         {270, 10, 200, 100}},
        {"stretched with 5 pixel margins",
         R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]})",
         {275, 15, 190, 90}},
        {"fixed size at the centre", R"({"sizeDelta": [20, 10]})", {360, 55, 20, 10}},
        {"bottom-left corner, pivot bottom-left",
         R"({"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [4, 6], "sizeDelta": [20, 10]})",
         {274, 94, 20, 10}},
        {"a bar along the top",
         R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 12]})",
         {270, 10, 200, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.build(canvas(std::string(R"({"name": "Panel", "components": [)") + rt(parent) +
                       R"(], "children": [{"name": "Child", "components": [)" + rt(c.child) +
                       R"(, {"type": "Image"}]}]})"));
        // Checked twice, as the computed rectangle and as the vertices drawn. The panel has no
        // Image, so the child's batch is the only one.
        EXPECT_EQ(w.get<RectTransform>("UI/Panel/Child")->screenRect(), c.screen);
        RecordingPainter p;
        p.capture(w.world());
        ASSERT_EQ(p.batches.size(), 1u);
        EXPECT_EQ(bounds(p.batches[0]), c.screen);
    }
}

TEST(UILayout, ARootCanvasCoversTheCanvasAndFollowsItsSize) {
    TestWorld w;
    w.build(canvas(R"({"name": "Back", "components": [)" +
                   rt(R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})") +
                   R"(, {"type": "Image"}]})"));
    EXPECT_EQ(w.get<RectTransform>("UI/Back")->screenRect(), (Rect{0, 0, 480, 270}));
    // No step follows, so screenRect() has to answer with the new canvas size at once.
    w->system<ScreenLayers>()->setCanvasSize({360, 270});  // a 4:3 window
    EXPECT_EQ(w.get<RectTransform>("UI/Back")->screenRect(), (Rect{0, 0, 360, 270}));
}

TEST(UIImage, FillAmountsDrawTheirShareOfTheImage) {
    struct Case {
        const char* method;
        int origin;
        float amount;
        // The expected part of the area after clamping. In a square, a wedge's part of the area
        // equals its part of the full turn at multiples of 45 degrees, and the radial amounts
        // below are all such multiples. An eighth, for instance, is a triangle of 20 * 20 / 2 =
        // 200 of the 1600 square pixels.
        float share;
        Rect strip;  // expected bounds for strips (0 size: not checked)
    };
    // A 40 x 40 image at (100, 50) on screen.
    const Case cases[] = {
        {"horizontal", 0, 0.25f, 0.25f, {100, 50, 10, 40}},
        {"horizontal", 1, 0.25f, 0.25f, {130, 50, 10, 40}},
        {"vertical", 0, 0.75f, 0.75f, {100, 60, 40, 30}},
        {"vertical", 1, 0.5f, 0.5f, {100, 50, 40, 20}},
        {"horizontal", 0, 1.0f, 1.0f, {100, 50, 40, 40}},
        {"radial360", 0, 0.125f, 0.125f, {100, 70, 20, 20}},  // from the bottom towards the left
        {"radial360", 0, 0.25f, 0.25f, {100, 70, 20, 20}},
        {"radial360", 2, 0.5f, 0.5f, {}},
        {"radial360", 1, 0.75f, 0.75f, {}},
        {"radial360", 3, 1.0f, 1.0f, {}},
        {"radial360", 0, 1.5f, 1.0f, {}},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " origin " + std::to_string(c.origin) + " amount " +
                     std::to_string(c.amount));
        TestWorld w;
        w.build(canvas(uiObject(
            "Cooldown", {100, 50, 40, 40},
            std::string(R"({"type": "Image", "fields": {"type": "filled", "fillMethod": ")") +
                c.method + R"(", "fillOrigin": )" + std::to_string(c.origin) +
                R"(, "fillAmount": )" + std::to_string(c.amount) + "}}")));
        RecordingPainter p;
        p.capture(w.world());
        ASSERT_EQ(p.batches.size(), 1u);
        EXPECT_NEAR(p.batches[0].area(), c.share * 1600, 0.5f);
        // Wedges without a strip are checked by area alone.
        if (c.strip.w > 0) {
            EXPECT_EQ(bounds(p.batches[0]), c.strip);
        }
    }

    // Empty draws nothing; counter-clockwise mirrors the wedge.
    TestWorld w;
    w.build(
        canvas(uiObject("Cooldown", {100, 50, 40, 40},
                        R"({"type": "Image", "fields": {"type": "filled", "fillAmount": 0}})")));
    RecordingPainter p;
    p.capture(w.world());
    EXPECT_TRUE(p.batches.empty());
    auto* img = w.get<Image>("UI/Cooldown");
    // The scene names no fillMethod or fillOrigin, so this also pins the defaults: a radial fill
    // that starts at the bottom. Clockwise, a quarter would be the bottom-left quadrant at (100,
    // 70); counter-clockwise it is the bottom-right one at (120, 70).
    img->SetFillAmount(0.25f);
    img->fillClockwise = false;
    p.capture(w.world());
    ASSERT_EQ(p.batches.size(), 1u);
    EXPECT_EQ(bounds(p.batches[0]), (Rect{120, 70, 20, 20}));
}

TEST(UIImage, NineSliceKeepsTheBordersAtTheirPixelSize) {
    TestWorld w;
    w.build(canvas(uiObject(
        "Panel", {10, 20, 100, 50},
        R"({"type": "Image", "fields": {"type": "sliced", "border": {"left": 4, "bottom": 4, "right": 4, "top": 4}}})")));
    // A rectangle is all the sprite needs here: the border comes from the Image's fields, and the
    // painter only records which sprite was used.
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 16, 16};
    w.get<Image>("UI/Panel")->sprite.asset = sprite;
    RecordingPainter p;
    p.capture(w.world());
    ASSERT_EQ(p.batches.size(), 1u);
    const auto& b = p.batches[0];
    // Six vertices to a quad. The corner picked out below is the seventh quad, vertices 36 to 41,
    // so the test depends on the order in which the quads are written.
    ASSERT_EQ(b.vertices.size(), 54u);  // nine quads
    EXPECT_EQ(b.sprite, sprite.get());
    EXPECT_NEAR(b.area(), 5000, 0.01f);
    // The top-left corner quad: 4 x 4 pixels showing the sprite's 4 x 4 corner.
    RecordingPainter::Batch corner{
        nullptr, std::vector<ScreenVertex>(b.vertices.begin() + 36, b.vertices.begin() + 42)};
    EXPECT_EQ(bounds(corner), (Rect{10, 20, 4, 4}));
    // The 4 pixel border of a 16 pixel sprite is 4 / 16 = 0.25 of it. v runs upwards, so the top
    // edge is 1 and the border's inner edge 0.75.
    for (const ScreenVertex& v : corner.vertices) {
        EXPECT_TRUE(v.uv.x == 0 || v.uv.x == 0.25f);
        EXPECT_TRUE(v.uv.y == 1 || v.uv.y == 0.75f);
    }
}

TEST(UIImage, TiledImagesRepeatTheSpriteAtItsPixelSizeAndCutTheLastRowAndColumn) {
    TestWorld w;
    w.build(canvas(
        uiObject("Fade", {10, 20, 100, 40}, R"({"type": "Image", "fields": {"type": "tiled"}})")));
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 32, 32};
    w.get<Image>("UI/Fade")->sprite.asset = sprite;
    RecordingPainter p;
    p.capture(w.world());
    // Collected over all batches, so the test does not depend on how the tiles are split between
    // them.
    std::vector<ScreenVertex> all;
    for (const auto& b : p.batches) {
        EXPECT_EQ(b.sprite, sprite.get());
        all.insert(all.end(), b.vertices.begin(), b.vertices.end());
    }
    ASSERT_EQ(all.size(), 8u * 6u) << "4 columns (32, 32, 32, 4) by 2 rows (32, 8)";
    const RecordingPainter::Batch whole{nullptr, all};
    EXPECT_EQ(bounds(whole), (Rect{10, 20, 100, 40}));
    EXPECT_NEAR(whole.area(), 4000, 0.01f) << "no overlap, no gap";
    // The bottom-right cell, 4 x 8 pixels, shows the sprite's top-left 4 x 8 texels.
    const RecordingPainter::Batch last{nullptr, {all.end() - 6, all.end()}};
    // Three full columns and one full row come before it: x = 10 + 96 = 106 and y = 20 + 32 = 52.
    // In texture coordinates it takes 4 / 32 = 0.125 of the width and the top 8 / 32 = 0.25 of the
    // height, so v runs from 1 down to 0.75.
    EXPECT_EQ(bounds(last), (Rect{106, 52, 4, 8}));
    for (const ScreenVertex& v : last.vertices) {
        EXPECT_TRUE(v.uv.x == 0 || v.uv.x == 0.125f) << v.uv.x;
        EXPECT_TRUE(v.uv.y == 1 || v.uv.y == 0.75f) << v.uv.y;
    }
}

TEST(UIText, TextsAlignAndWrapInsideTheirRectangles) {
    // The recording font: 7 pixels a character (6 + 1 spacing), lines 10 apart.
    struct Case {
        const char* alignment;
        bool wrap;
        std::vector<std::pair<std::string, Vec2>> lines;
    };
    // The spacing after the last character does not count, so "one" is 3 * 7 - 1 = 20 wide and
    // "three" is 34. Two words would not fit into 40 pixels, so each gets its own line. Centred,
    // "three" starts at 10 + (40 - 34) / 2 = 13; right-aligned, at 50 - 34 = 16. Three lines are 2
    // * 10 + 8 = 28 high, so the middle block starts at 20 + (80 - 28) / 2 = 46. Without wrap the
    // text stays on one line and runs past the rectangle.
    const Case cases[] = {
        {"upperLeft", false, {{"one two three", {10, 20}}}},
        {"upperLeft", true, {{"one", {10, 20}}, {"two", {10, 30}}, {"three", {10, 40}}}},
        {"middleCenter", true, {{"one", {20, 46}}, {"two", {20, 56}}, {"three", {13, 66}}}},
        {"lowerRight", true, {{"one", {30, 72}}, {"two", {30, 82}}, {"three", {16, 92}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alignment) + (c.wrap ? " wrapped" : ""));
        TestWorld w;
        w.build(canvas(uiObject(
            "Label", {10, 20, 40, 80},
            std::string(R"({"type": "Text", "fields": {"text": "one two three", "alignment": ")") +
                c.alignment + R"(", "wrap": )" + (c.wrap ? "true" : "false") +
                R"(, "color": "#ff0000"}})")));
        RecordingPainter p;
        p.capture(w.world());
        // Has to stop the test on a mismatch, since the loop indexes p.texts by the expected
        // lines.
        ASSERT_EQ(p.texts.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(p.texts[i].text, c.lines[i].first);
            EXPECT_EQ(p.texts[i].topLeft, c.lines[i].second);
            EXPECT_EQ(p.texts[i].color, Color(1, 0, 0, 1));
        }
    }
}

TEST(UIText, ScreensRewritingTheirTextsEveryFrameShowTheNewText) {
    TestWorld w;
    w.build(canvas(uiObject("Gold", {0, 0, 100, 10},
                            R"({"type": "Text", "fields": {"text": "0", "scale": 2}})")));
    auto* t = w.get<Text>("UI/Gold");
    t->setText("1250");
    w.step();
    RecordingPainter p;
    p.capture(w.world());
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].text, "1250");
    EXPECT_EQ(p.texts[0].scale, 2);
    // The scene data view of the component follows setText as well, not just the drawing.
    EXPECT_EQ(w.field("UI/Gold", "Text", "text"), "1250");
}

TEST(UICanvas, CanvasesDrawBySortOrderAndChildrenOverTheirParents) {
    TestWorld w;
    w.build(R"({"objects": [
        {"name": "Hud", "components": [{"type": "Canvas", "fields": {"sortOrder": 2}}], "children": [
            {"name": "A", "components": [{"type": "Image", "fields": {"color": "#ff0000"}}], "children": [
                {"name": "B", "components": [{"type": "Image", "fields": {"color": "#00ff00"}}]}]}]},
        {"name": "Back", "components": [{"type": "Canvas"}], "children": [
            {"name": "C", "components": [{"type": "Image", "fields": {"color": "#0000ff"}}],  "children": [
                {"name": "Inner", "components": [{"type": "Canvas", "fields": {"sortOrder": 9}}, {"type": "Image", "fields": {"color": "#ffffff"}}]}]}]}]})");
    RecordingPainter p;
    p.capture(w.world());
    ASSERT_EQ(p.batches.size(), 4u);
    // Blue C, red A, green B, white Inner. Back has no sortOrder and is drawn before Hud with 2,
    // although Hud comes first in the scene. Inner sits inside Back but is sorted by its own 9, so
    // it is drawn after Hud and not together with its outer canvas.
    const Color order[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.batches[i].vertices[0].color, order[i]) << i;

    // A hidden outer canvas hides the canvas inside it; a disabled image is not drawn.
    w.find("Back")->getComponent<Canvas>()->SetEnabled(false);
    // With Back hidden, C and Inner are gone too; switching off B's image leaves A's red batch
    // alone.
    w.get<Image>("Hud/A/B")->setEnabled(false);
    p.capture(w.world());
    ASSERT_EQ(p.batches.size(), 1u);
    EXPECT_EQ(p.batches[0].vertices[0].color, Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace vesper::test

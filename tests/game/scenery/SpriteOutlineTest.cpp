// The outline follows the sprite's frame and refreshes the renderer only when something changed.
#include "game/scenery/SpriteOutline.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/data/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// The flag is written into the scene text, so the component is created in that state. That differs
// from calling setEnabled later, which by itself sends nothing.
std::string outlinedHero(bool enabled) {
    return std::string(R"({"objects": [{"name": "Hero", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sprite:hero#idle/0"}},
        {"type": "SpriteOutline", "enabled": )") +
           (enabled ? "true" : "false") + R"(, "fields": {"outlineColor": [1, 0.8, 0.2, 1]}}]}]})";
}

// A failed load marks the test as failed with the loader's message but still returns the null
// pointer, because the fatal gtest assertions cannot be used in a function that returns a value.
std::shared_ptr<Sprite> sprite(TestWorld& w, const char* ref) {
    std::string err;
    auto s = w->assets().load<Sprite>(ref, err);
    EXPECT_TRUE(s) << err;
    return s;
}

// A colour the outline never sends: seeing it still there means nothing was sent.
constexpr Color kUntouched{0.1f, 0.2f, 0.3f, 0.4f};

// No step runs between build and the checks, so the outline has to reach the renderer during
// creation.
TEST(SpriteOutline, SendsTheFrameColourAndSidesWhenCreated) {
    TestWorld w;
    w.build(outlinedHero(true));
    auto* r = w.get<SpriteRenderer>("Hero");
    const Sprite& s = *r->currentSprite();
    EXPECT_EQ(r->outlineColor, Color(1, 0.8f, 0.2f, 1));
    EXPECT_EQ(r->outlineSides, (OutlineSides{true, true, true, true}));
    EXPECT_TRUE(r->hasOutlineFrame());
    EXPECT_EQ(r->outlineRect(), s.rect);
    // The sprite's pivot is a fraction of its frame, while the outline's is in the frame's own
    // units: a pivot of (0.5, 0) on a 16 by 32 frame gives (8, 0).
    EXPECT_EQ(r->outlinePivot(), Vec2(s.pivot.x * s.rect.w, s.pivot.y * s.rect.h));
    EXPECT_FLOAT_EQ(r->outlinePixelsPerUnit(), 16);
}

TEST(SpriteOutline, RefreshesOnlyWhenSomethingChanged) {
    struct Case {
        const char* what;
        std::function<void(TestWorld&, SpriteOutline&)> change;
        bool refreshes;
    };
    // Each change runs in a fresh world. Adding 1e-6 to a green of 0.8 does give a different
    // float, so the comparison of colours needs a tolerance for that case to stay quiet.
    const Case cases[] = {
        {"nothing", [](TestWorld&, SpriteOutline&) {}, false},
        {"the same frame set again",
         [](TestWorld& w, SpriteOutline&) {
             w.get<SpriteRenderer>("Hero")->setSprite(sprite(w, "sprite:hero#idle/0"));
         },
         false},
        {"an animation frame elsewhere in the sheet",
         [](TestWorld& w, SpriteOutline&) {
             w.get<SpriteRenderer>("Hero")->setSprite(sprite(w, "sprite:hero#run/3"));
         },
         true},
        {"a colour change too small to see",
         [](TestWorld&, SpriteOutline& o) { o.outlineColor.g += 1e-6f; }, false},
        {"a colour change", [](TestWorld&, SpriteOutline& o) { o.outlineColor.g = 0.5f; }, true},
        {"a side switched off", [](TestWorld&, SpriteOutline& o) { o.directions.left = false; },
         true},
        {"disabling alone", [](TestWorld&, SpriteOutline& o) { o.setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.build(outlinedHero(true));
        w.step(2);
        auto* r = w.get<SpriteRenderer>("Hero");
        auto* outline = w.get<SpriteOutline>("Hero");
        // The marker goes in after two steps, when the refresh from creation is over, so a change
        // of colour from here on comes from the case's own change.
        r->outlineColor = kUntouched;
        c.change(w, *outline);
        w.step(2);
        if (c.refreshes) {
            // The expected values are read from the outline and the sprite as they are now, so the
            // same three checks serve a changed frame, colour or side.
            EXPECT_EQ(r->outlineColor, outline->outlineColor);
            EXPECT_EQ(r->outlineRect(), r->currentSprite()->rect);
            EXPECT_EQ(r->outlineSides.left, outline->directions.left);
        } else {
            EXPECT_EQ(r->outlineColor, kUntouched);
        }
    }
}

TEST(SpriteOutline, ADisabledOutlineSendsNoColour) {
    TestWorld w;
    w.build(outlinedHero(false));
    auto* r = w.get<SpriteRenderer>("Hero");
    auto* outline = w.get<SpriteOutline>("Hero");
    // Created disabled: the frame is sent with the colour (0, 0, 0, 0).
    EXPECT_EQ(r->outlineColor, Color::clear());
    EXPECT_TRUE(r->hasOutlineFrame());

    // Enabling alone sends nothing new ...
    outline->setEnabled(true);
    w.step(3);
    EXPECT_EQ(r->outlineColor, Color::clear());
    // ... until the sprite changes.
    r->setSprite(sprite(w, "sprite:hero#idle/1"));
    w.step();
    EXPECT_EQ(r->outlineColor, Color(1, 0.8f, 0.2f, 1));

    // Writing the colour refreshes at once, also while disabled (then without colour).
    outline->setEnabled(false);
    // The marker makes the next check meaningful: a clear colour can then only come from a new
    // send.
    r->outlineColor = kUntouched;
    // No step follows, so the setter itself has to refresh. While disabled it sends the clear
    // colour but keeps the new one, which the getter still returns.
    outline->OutlineColor(Color(0, 1, 1, 1));
    EXPECT_EQ(r->outlineColor, Color::clear());
    EXPECT_EQ(outline->OutlineColor(), Color(0, 1, 1, 1));
    outline->setEnabled(true);
    outline->OutlineColor(Color(1, 0, 1, 1));
    EXPECT_EQ(r->outlineColor, Color(1, 0, 1, 1));
}

TEST(SpriteOutline, DirectionsCompareAllFourSides) {
    EXPECT_EQ(Directions(true, false, true, false), Directions(true, false, true, false));
    EXPECT_NE(Directions(true, false, true, false), Directions(true, false, true, true));
    // A new outline has all four sides on, which is why the scene above need not set them.
    EXPECT_EQ(SpriteOutline().directions, Directions(true, true, true, true));
}

}  // namespace
}  // namespace vesper::test

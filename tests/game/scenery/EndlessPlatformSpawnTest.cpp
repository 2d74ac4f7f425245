// The endless platform strip under a camera on the default canvas (view x from -15 to 15 around
// the camera).
#include "game/scenery/EndlessPlatformSpawn.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

const char* kStrip = R"({"objects": [
    {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
    {"name": "Strip", "components": [{"type": "EndlessPlatformSpawn",
        "fields": {"playerCam": "@Cam", "platforms": ["@Strip/Wide", "@Strip/Narrow"]}}],
     "children": [
        {"name": "Wide", "transform": {"position": [0, -6, 0], "scale": [3, 1, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#1"}}]},
        {"name": "Narrow", "transform": {"position": [0, -6, 0], "scale": [2, 1, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#2"}}]}]}]})";

float leftEdge(const RowSprite& s) {
    return s.renderer->worldBounds().x;
}
float rightEdge(const RowSprite& s) {
    const Rect b = s.renderer->worldBounds();
    return b.x + b.w;
}

TEST(EndlessPlatformSpawn, PanningAddsOneAtMostPerEndAndClearsBeyondOneUnit) {
    TestWorld w;
    w.build(kStrip);
    auto* strip = w.get<EndlessPlatformSpawn>("Strip");
    Transform& cam = w.find("Cam")->transform();
    w.step(30);
    const SpriteRow& row = strip->row();
    EXPECT_FALSE(w.find("Strip/Wide")->activeSelf());
    EXPECT_FALSE(w.find("Strip/Narrow")->activeSelf());
    // A platform that stays in view keeps its place in the world while the camera moves.
    SpriteRenderer* watched = row[row.size() / 2].renderer;
    const Vec3 watchedAt = watched->transform().position();
    for (int frame = 0; frame < 240; ++frame) {
        const size_t n = row.size();
        const SpriteRenderer* first = row.first().renderer;
        cam.translate({0.4f, 0, 0});
        w.step();
        const float camX = cam.position().x;
        ASSERT_GE(row.size(), 1u);
        EXPECT_LE(row.size(), n + 2);
        // Nothing farther than 1 unit left of the view stays.
        EXPECT_GE(rightEdge(row.first()), camX - 15 - 1 - 1e-3f);
        // The right end stays filled to 1 unit beyond the view (one 3-unit platform a frame
        // outruns 0.4 units a frame).
        EXPECT_GE(rightEdge(row.last()), camX + 15 + 1 - 0.4f - 1e-3f);
        if (first != row.first().renderer) {
            EXPECT_FALSE(first->gameObject().activeSelf());
        }
        for (size_t k = 1; k < row.size(); ++k)
            EXPECT_NEAR(rightEdge(row[k - 1]), leftEdge(row[k]), 1e-4f);
        if (frame == 10) {
            EXPECT_EQ(watched->transform().position(), watchedAt);
        }
        for (size_t k = 0; k < row.size(); ++k)
            EXPECT_FLOAT_EQ(row[k].renderer->transform().position().y, -6);
    }
}

TEST(EndlessPlatformSpawn, NeverLosesTheLastPlatform) {
    TestWorld w;
    w.build(kStrip);
    auto* strip = w.get<EndlessPlatformSpawn>("Strip");
    w.step(30);
    // The camera leaps far away: every platform is beside the view, the last one stays.
    w.find("Cam")->transform().translate({500, 0, 0});
    w.step();
    ASSERT_EQ(strip->row().size(), 1u);
    EXPECT_TRUE(strip->row().first().renderer->gameObject().activeSelf());
    // The strip then crawls over to the camera and fills its view.
    w.step(300);
    const SpriteRow& row = strip->row();
    EXPECT_LT(leftEdge(row.first()), 500 - 15 - 1 + 1e-3f);
    EXPECT_GT(rightEdge(row.last()), 500 + 15 + 1 - 1e-3f);
}

TEST(EndlessPlatformSpawn, ReusesClearedPlatformsInsteadOfCopyingMore) {
    TestWorld w;
    w.build(kStrip);
    Transform& cam = w.find("Cam")->transform();
    w.step(30);
    for (int i = 0; i < 200; ++i) {
        cam.translate({0.5f, 0, 0});
        w.step();
    }
    const size_t objects = w->objectCount();
    for (int i = 0; i < 600; ++i) {
        cam.translate({0.5f, 0, 0});
        w.step();
    }
    // 300 more units of strip, some 120 platforms, yet the world holds only a few more objects than
    // before.
    EXPECT_LE(w->objectCount(), objects + 10);
}

TEST(EndlessPlatformSpawn, ReportsMissingTemplatesOrCamera) {
    struct Case {
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {R"("playerCam": "@Cam")", "EndlessPlatformSpawn on 'Strip': no platform templates"},
        {R"("platforms": ["@Strip/P"])",
         "EndlessPlatformSpawn on 'Strip': playerCam has no Camera"},
        {R"("playerCam": "@Cam", "platforms": ["@Strip/P", "@Strip/Plain"])",
         "EndlessPlatformSpawn on 'Strip': platforms[1] 'Plain' has no SpriteRenderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TestWorld w;
        w.build(std::string(R"({"objects": [
            {"name": "Cam", "components": [{"type": "Camera"}]},
            {"name": "Strip", "components": [{"type": "EndlessPlatformSpawn", "fields": {)") +
                c.fields + R"(}}], "children": [
                {"name": "P", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#1"}}]},
                {"name": "Plain"}]}]})");
        const size_t objects = w->objectCount();
        w.step(3);
        EXPECT_TRUE(w.log().contains(c.error));
        EXPECT_EQ(w->objectCount(), objects);
    }
}

}  // namespace
}  // namespace vesper::test

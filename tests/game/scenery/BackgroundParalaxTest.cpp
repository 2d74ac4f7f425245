// The layered backgrounds as a stage or the login scene sees them: a camera on the default
// 480 x 270 canvas (a view 30 units wide, x from -15 to 15 around x 0) and layers of stretched
// 1-unit tiles.
#include "game/scenery/BackgroundParalax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/scenery/LoginBackground.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

struct Template {
    float width = 4;  // world units
    float y = 0;
};

// Layers of templates (each a container "Bg/L<i>" of children "T<k>").
std::string backgroundScene(const std::string& type,
                            const std::vector<std::vector<Template>>& layers, float start = 0,
                            float end = 0.4f) {
    std::string refs, containers;
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string name = "L" + std::to_string(i);
        refs += (i ? ", " : "") + std::string("\"@Bg/") + name + "\"";
        std::string children;
        for (size_t k = 0; k < layers[i].size(); ++k) {
            children +=
                (k ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(k) +
                R"(", "transform": {"position": [0, )" + std::to_string(layers[i][k].y) +
                R"(, 0], "scale": [)" + std::to_string(layers[i][k].width) +
                R"(, 1, 1]}, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#1"}}]})";
        }
        containers += (i ? ", " : "") + std::string(R"({"name": ")") + name +
                      R"(", "children": [)" + children + "]}";
    }
    return R"({"objects": [
        {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": "Bg", "components": [{"type": ")" +
           type + R"(", "fields": {"playerCam": "@Cam", "backgrounds": [)" + refs +
           R"(], "startSensitivity": )" + std::to_string(start) + R"(, "endSensitivity": )" +
           std::to_string(end) + R"(}}], "children": [)" + containers + "]}]}";
}

float leftEdge(const RowSprite& s) {
    return s.renderer->worldBounds().x;
}
float rightEdge(const RowSprite& s) {
    const Rect b = s.renderer->worldBounds();
    return b.x + b.w;
}

// Neighbours touch edge to edge.
void expectSeamless(const SpriteRow& row) {
    for (size_t k = 1; k < row.size(); ++k)
        EXPECT_NEAR(rightEdge(row[k - 1]), leftEdge(row[k]), 1e-4f)
            << "between " << k - 1 << " and " << k;
}

void moveCamera(TestWorld& w, Vec2 by) {
    w.find("Cam")->transform().translate({by.x, by.y, 0});
}

TEST(BackgroundParalax, AStillCameraFillsTheViewThenStops) {
    TestWorld w;
    w.build(backgroundScene("BackgroundParalax", {{{4}, {2}}}));
    auto* bg = w.get<BackgroundParalax>("Bg");
    w.step(40);
    const SpriteRow& row = bg->layers()[0];
    // Both ends reach 0.5 beyond the view, which is +-15.
    EXPECT_LT(leftEdge(row.first()), -15.5f + 1e-4f);
    EXPECT_GT(rightEdge(row.last()), 15.5f - 1e-4f);
    // ... and no farther than one sprite more.
    EXPECT_GE(leftEdge(row.first()), -15.5f - 4);
    EXPECT_LE(rightEdge(row.last()), 15.5f + 4);
    expectSeamless(row);
    const size_t filled = row.size();
    const size_t objects = w->objectCount();
    w.step(60);
    EXPECT_EQ(row.size(), filled);
    EXPECT_EQ(w->objectCount(), objects);
    // The templates are hidden with their container.
    EXPECT_FALSE(w.find("Bg/L0")->activeSelf());
}

TEST(BackgroundParalax, ACameraJumpLeavesAGapClosedOneSpritePerFrame) {
    for (const float jump : {100.0f, -100.0f}) {
        SCOPED_TRACE(jump);
        TestWorld w;
        w.build(backgroundScene("BackgroundParalax", {{{4}}}));
        auto* bg = w.get<BackgroundParalax>("Bg");
        w.step(20);
        const SpriteRow& row = bg->layers()[0];
        // The end of the row on the jump's side.
        auto reach = [&] { return jump > 0 ? rightEdge(row.last()) : -leftEdge(row.first()); };
        const float start = reach();
        moveCamera(w, {jump, 0});
        int frames = 0;
        for (; frames < 100; ++frames) {
            const float was = reach();
            w.step();
            if (reach() == was) break;
            EXPECT_NEAR(reach(), was + 4, 1e-3f);
        }
        // The row reached 18 units from the old view's centre; it must now reach 115.5:
        // 97.5 units, 25 sprites of 4 units, one a frame.
        EXPECT_NEAR(reach() - start, 100, 1e-3f);
        EXPECT_EQ(frames, 25);
        expectSeamless(row);
    }
}

TEST(BackgroundParalax, CopiesOfTemplatesAboveThreeAreLowered) {
    struct Case {
        float templateY, copyY;
    };
    const Case cases[] = {{2, 2}, {3, 3}, {3.5f, 1}, {10, 7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateY);
        TestWorld w;
        w.build(backgroundScene("BackgroundParalax", {{{4, c.templateY}}}));
        w.step(2);
        const SpriteRow& row = w.get<BackgroundParalax>("Bg")->layers()[0];
        ASSERT_GT(row.size(), 2u);
        // The first sprite is a copy of child 0 where it stands; the others are spawned.
        for (size_t k = 0; k < row.size(); ++k) {
            const float y = row[k].renderer->transform().position().y;
            if (row[k].renderer->transform().position().x == 0)
                EXPECT_FLOAT_EQ(y, c.templateY);
            else
                EXPECT_FLOAT_EQ(y, c.copyY);
        }
    }
}

TEST(BackgroundParalax, LayersFollowTheCameraByTheirFactors) {
    struct Case {
        const char* what;
        int layers;
        float start, end;
        std::vector<float> factors;
    };
    const Case cases[] = {
        {"three layers from 0 to 0.4", 3, 0, 0.4f, {0, 0.2f, 0.4f}},
        {"a single layer follows by the start factor", 1, 0.3f, 0.9f, {0.3f}},
        {"factors may fall and leave 0..1", 2, 1.5f, -0.5f, {1.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.build(backgroundScene(
            "BackgroundParalax",
            std::vector<std::vector<Template>>(static_cast<size_t>(c.layers), {{4}}), c.start,
            c.end));
        auto* bg = w.get<BackgroundParalax>("Bg");
        w.step(20);
        std::vector<SpriteRenderer*> firsts;
        std::vector<Vec3> before;
        for (const SpriteRow& row : bg->layers()) {
            firsts.push_back(row.first().renderer);
            before.push_back(row.first().renderer->transform().position());
        }
        moveCamera(w, {10, 5});
        w.step();
        for (size_t i = 0; i < firsts.size(); ++i) {
            const Vec3 moved = firsts[i]->transform().position() - before[i];
            EXPECT_NEAR(moved.x, c.factors[i] * 10, 1e-4f) << "layer " << i;
            EXPECT_NEAR(moved.y, c.factors[i] * 5, 1e-4f) << "layer " << i;
        }
    }
}

// A hero climbing a shaft lifts the camera; sprites added afterwards must sit level with the
// row that followed it, not back at the templates' height (a step in the skyline).
TEST(BackgroundParalax, SpritesAddedAfterAClimbLineUpWithTheirRow) {
    for (const char* type : {"BackgroundParalax", "LoginBackground"}) {
        SCOPED_TRACE(type);
        TestWorld w;
        w.build(backgroundScene(type, {{{4, 1}}, {{4, 1}}}, 0.5f, 0.25f));
        auto* bg = w.get<BackgroundParalax>("Bg");
        w.step(5);
        moveCamera(w, {0, 8});
        w.step();
        for (int k = 0; k < 12; ++k) {
            moveCamera(w, {3, 0});
            w.step();
        }
        for (size_t i = 0; i < 2; ++i) {
            const SpriteRow& row = bg->layers()[i];
            const float expected = 1 + bg->followFactor(static_cast<int>(i)) * 8;
            for (size_t k = 0; k < row.size(); ++k)
                EXPECT_NEAR(row[k].renderer->transform().position().y, expected, 1e-4f)
                    << "layer " << i << " sprite " << k;
            expectSeamless(row);
        }
    }
}

TEST(BackgroundParalax, SpritesFarBesideTheViewAreRecycled) {
    struct Case {
        const char* type;
        float margin;  // how far beside the view a sprite may be and stay
        float direction;
    };
    // The view is 30 units wide: a stage keeps one more view's width on each side.
    const Case cases[] = {
        {"BackgroundParalax", 30, 1}, {"BackgroundParalax", 30, -1}, {"LoginBackground", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.direction > 0 ? " right" : " left"));
        // One template a layer, so that which copies exist does not hang on the draws; the second
        // layer follows the camera.
        TestWorld w;
        w.build(backgroundScene(c.type, {{{4}}, {{2}}}));
        auto* bg = w.get<BackgroundParalax>("Bg");
        w.step(20);
        const SpriteRow& row = bg->layers()[0];

        // A far jump: the old row is wholly beside the view and goes, but for one sprite.
        moveCamera(w, {200 * c.direction, 0});
        w.step();
        ASSERT_EQ(row.size(), 1u);
        EXPECT_TRUE(row.first().renderer->gameObject().activeInHierarchy());

        // Panning on, the row refills the view and holds only what is near it, and after a warm
        // pass neither the row, its buffer nor the scene grows: copies are reused.
        size_t objects = 0, room = 0, longest = 0;
        for (int i = 0; i < 4000; ++i) {
            moveCamera(w, {0.25f * c.direction, 0});
            w.step();
            const float camX = w.find("Cam")->transform().position().x;
            if (i == 400) objects = w->objectCount(), room = row.capacity();
            if (i > 400) longest = std::max(longest, row.size());
            if (i > 400 && i % 50 == 0) {
                // At most the row's end sprite lies beyond the margin.
                int beyond = 0;
                for (size_t k = 0; k < row.size(); ++k)
                    beyond += leftEdge(row[k]) > camX + 15 + c.margin + 1e-3f ||
                              rightEdge(row[k]) < camX - 15 - c.margin - 1e-3f;
                EXPECT_LE(beyond, 1);
            }
        }
        EXPECT_EQ(w->objectCount(), objects);
        EXPECT_EQ(row.capacity(), room);
        EXPECT_LE(static_cast<float>(longest), (30 + 2 * c.margin) / 4 + 2);
        expectSeamless(row);
        EXPECT_LT(leftEdge(row.first()), w.find("Cam")->transform().position().x - 15);
        EXPECT_GT(rightEdge(row.last()), w.find("Cam")->transform().position().x + 15);
    }
}

TEST(BackgroundParalax, AHeroTurningBackMeetsTheSameSprites) {
    TestWorld w;
    w.build(backgroundScene("BackgroundParalax", {{{4}, {2}, {3}}}));
    auto* bg = w.get<BackgroundParalax>("Bg");
    w.step(20);
    const SpriteRow& row = bg->layers()[0];
    auto picture = [&] {
        std::vector<std::pair<const GameObject*, float>> p;
        for (size_t k = 0; k < row.size(); ++k)
            if (rightEdge(row[k]) > -15 && leftEdge(row[k]) < 15)
                p.push_back({row[k].source, leftEdge(row[k])});
        return p;
    };
    const auto before = picture();
    // Less than a view's width away and back (the layer has factor 0: fixed in the world).
    for (int i = 0; i < 100; ++i) moveCamera(w, {0.25f, 0}), w.step();
    for (int i = 0; i < 100; ++i) moveCamera(w, {-0.25f, 0}), w.step();
    EXPECT_EQ(picture(), before);
}

TEST(BackgroundParalax, FitsTheOverlayOverTheView) {
    TestWorld w;
    w.build(R"({"objects": [
        {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}],
         "children": [{"name": "Overlay", "children": [
             {"name": "Tint", "transform": {"position": [3, 4, 1], "scale": [2, 1, 1]},
              "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#1"}}]}]}]},
        {"name": "Bg", "components": [{"type": "BackgroundParalax",
            "fields": {"playerCam": "@Cam", "overlay": "@Cam/Overlay", "backgrounds": ["@Bg/L0"]}}],
         "children": [{"name": "L0", "children": [{"name": "T0",
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#1"}}]}]}]}]})");
    w.step();
    const Transform& tint = w.find("Cam/Overlay/Tint")->transform();
    // The view is 30 x 16.875; the tile was 2 x 1 units.
    EXPECT_FLOAT_EQ(tint.localScale().x, 2 * 30.0f / 2);
    EXPECT_FLOAT_EQ(tint.localScale().y, 16.875f / 1 + 0.15f);
    EXPECT_EQ(tint.localPosition(), Vec3(0, 0, 0));
}

TEST(BackgroundParalax, ReportsABrokenSceneAndStaysIdle) {
    struct Case {
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {R"("backgrounds": ["@Bg/L0"])", "BackgroundParalax on 'Bg': playerCam has no Camera"},
        {R"("playerCam": "@Cam", "backgrounds": ["@Bg/Empty"])",
         "BackgroundParalax on 'Bg': backgrounds[0] 'Empty' has no sprite templates"},
        {R"("playerCam": "@Cam", "backgrounds": ["@Bg/L0", null])",
         "BackgroundParalax on 'Bg': backgrounds[1] is not set"},
        {R"("playerCam": "@Cam", "backgrounds": ["@Bg/Bare"])",
         "BackgroundParalax on 'Bg': backgrounds[0] template 'Plain' has no SpriteRenderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TestWorld w;
        w.build(std::string(R"({"objects": [
            {"name": "Cam", "components": [{"type": "Camera"}]},
            {"name": "Bg", "components": [{"type": "BackgroundParalax", "fields": {)") +
                c.fields + R"(}}], "children": [
                {"name": "L0", "children": [{"name": "T0", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:tiles#1"}}]}]},
                {"name": "Empty"},
                {"name": "Bare", "children": [{"name": "Plain"}]}]}]})");
        const size_t objects = w->objectCount();
        w.step(5);
        EXPECT_TRUE(w.log().contains(c.error));
        EXPECT_EQ(w->objectCount(), objects);
    }
}

}  // namespace
}  // namespace vesper::test

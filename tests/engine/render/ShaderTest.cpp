#include <gtest/gtest.h>

#include <array>

#include "engine/render/HeadlessGl.h"
#include "engine/render/PixelFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

// Draws for real through the off-screen context and reads pixels back.
class Drawn : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        if (!gl.create(err, test::testGlApi())) GTEST_SKIP() << err;
        w = std::make_unique<test::TestWorld>();
        ASSERT_TRUE((*w)->system<Renderer>()->initGpu(HeadlessGl::loader(), gl.isGles(), err))
            << err;
    }
    void TearDown() override { w.reset(); }
    std::array<int, 4> pixel(int x, int y) {  // canvas pixels from the top-left
        std::vector<uint8_t> rgba;
        int cw = 0, ch = 0;
        EXPECT_TRUE((*w)->system<Renderer>()->readCanvas(rgba, cw, ch));
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(cw) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    HeadlessGl gl;  // outlives the world, which frees its GPU objects in it
    std::unique_ptr<test::TestWorld> w;
};

TEST_F(Drawn, PaletteSwapOutlineMaskAndScreenLayers) {
    // The gem's middle shade has red 96; its leftmost opaque pixels are on rows 7 and 8.
    w->build(R"({"objects": [
        {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "fields": {"backgroundColor": "#000000"}}]},
        {"name": "Swapped", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb",
            "palette": [{"index": 96, "color": "#00ff00"}]}}]},
        {"name": "Outlined", "transform": {"position": [3, 0, 0]}, "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "sprite:gallery#orb", "outlineColor": "#ff0000", "outlineSides": {"top": false, "bottom": false, "left": true, "right": false}}}]},
        {"name": "Masked", "transform": {"position": [-6, 0, 0]}, "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "sprite:gallery#stripes", "maskInteraction": 1}}]},
        {"name": "Mask", "transform": {"position": [-6, 0, 0]}, "components": [{"type": "SpriteMask", "fields": {"sprite": "sprite:gallery#mask"}}]}
    ]})");
    (*w)->system<ScreenLayers>()->add(100, this, [](ScreenPainter& p) {
        p.fillRect({0, 0, 4, 3}, {0, 0, 1, 1});
    });
    w->step();
    (*w)->system<ScreenLayers>()->remove(this);

    EXPECT_EQ(pixel(240, 135), (std::array<int, 4>{0, 255, 0, 255}));  // entry 96 replaced
    EXPECT_EQ(pixel(236, 130)[2], 245);  // the light shade (entry 128, cleared) stays
    EXPECT_EQ(pixel(288 - 9, 135),
              (std::array<int, 4>{255, 0, 0, 255}));  // left outline, one pixel out
    EXPECT_EQ(pixel(288 - 10, 135), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(288 + 8, 135), (std::array<int, 4>{0, 0, 0, 255}));   // no right side asked for
    EXPECT_NE(pixel(240 - 96, 135), (std::array<int, 4>{0, 0, 0, 255}));  // stripes inside the disc
    EXPECT_EQ(pixel(240 - 96 - 15, 135 - 15),
              (std::array<int, 4>{0, 0, 0, 255}));  // and not in its corner
    EXPECT_EQ(pixel(1, 1),
              (std::array<int, 4>{0, 0, 255, 255}));  // screen layers draw on top, y down
    EXPECT_EQ(pixel(5, 1), (std::array<int, 4>{0, 0, 0, 255}));
}

// A window's renderer keeps no memory copy of image files once the GPU has them: the picture is
// the same as with the copies kept, stays so in later frames, and a palette lookup (rewritten in
// play) keeps its pixels and still shows a new colour.
TEST_F(Drawn, WindowsRendererLetsImagePixelsGoAndDrawsTheSame) {
    const char* scene = R"({"objects": [
        {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "fields": {"backgroundColor": "#000000"}}]},
        {"name": "Swapped", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#orb",
            "palette": [{"index": 96, "color": "#00ff00"}]}}]},
        {"name": "Plain", "transform": {"position": [3, 0, 0]}, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:gallery#stripes"}}]}
    ]})";
    auto canvas = [](test::TestWorld& world) {
        world->system<ScreenLayers>()->add(100, &world, [](ScreenPainter& p) {
            p.drawText("VESPER 42", {4, 4}, {1, 1, 1, 1}, 1);
        });
        world.step();
        world->system<ScreenLayers>()->remove(&world);
        std::vector<uint8_t> rgba;
        int cw = 0, ch = 0;
        EXPECT_TRUE(world->system<Renderer>()->readCanvas(rgba, cw, ch));
        return rgba;
    };
    test::TestWorld kept;  // headless: the copies stay
    std::string err;
    ASSERT_TRUE(kept->system<Renderer>()->initGpu(HeadlessGl::loader(), gl.isGles(), err)) << err;
    kept.build(scene);
    const std::vector<uint8_t> reference = canvas(kept);
    ASSERT_NE(kept.get<SpriteRenderer>("Plain"), nullptr);
    EXPECT_FALSE(kept.get<SpriteRenderer>("Plain")->sprite->texture->rgba.empty());

    Renderer* r = (*w)->system<Renderer>();
    r->setReleaseUploadedPixels(true);
    w->build(scene);
    EXPECT_EQ(canvas(*w), reference);
    const auto& sheet = w->get<SpriteRenderer>("Plain")->sprite->texture;
    EXPECT_TRUE(sheet->rgba.empty());
    EXPECT_EQ(sheet->width, 64);  // its size stays: texture coordinates need it
    EXPECT_TRUE(r->font()->texture->rgba.empty());
    EXPECT_EQ(canvas(*w), reference);  // drawn again from the GPU's copy

    const auto& lookup = w->get<SpriteRenderer>("Swapped")->swapTexture();
    ASSERT_EQ(lookup->rgba.size(), 256u * 4);
    SpriteRenderer::writeSwapEntry(*lookup, 96, {0, 0, 1, 1});
    ++lookup->version;
    canvas(*w);
    EXPECT_EQ(pixel(240, 135), (std::array<int, 4>{0, 0, 255, 255}));
}

}  // namespace
}  // namespace vesper

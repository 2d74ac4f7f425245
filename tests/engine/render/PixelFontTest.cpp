/*
 * Checks how the pixel font measures, wraps and aligns text, and what a world logs when the font
 * cannot be loaded. The fixture loads the font through the assets of a fresh world for each test
 * and sets up no GPU, since the layout results are plain numbers. The last test works without the
 * fixture: it needs a GL context, skips when none can be made, and steps two worlds one after the
 * other.
 */
#include <gtest/gtest.h>

#include "engine/render/HeadlessGl.h"
#include "engine/render/PixelFont.h"
#include "engine/render/Renderer.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

class Font : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        font = w->assets().load<PixelFont>("font:pixel", err);
        ASSERT_TRUE(font) << err;
    }
    // Declared before the font, so the font handle is released first, while the world and its
    // assets still exist.
    test::TestWorld w;
    std::shared_ptr<PixelFont> font;
};

TEST_F(Font, MeasuresLinesAtBothScales) {
    const Vec2 one = font->measure("AB", 1);
    EXPECT_EQ(one.x, 11);  // two 5-pixel glyphs and one pixel between
    EXPECT_EQ(one.y, 9);
    // Scale multiplies the gap as well as the glyphs: (5 + 1 + 5) * 2 = 22. Two lines at scale 1
    // give 9 + 1 + 9 = 19.
    EXPECT_EQ(font->measure("AB", 2).x, 22);
    EXPECT_EQ(font->measure("A\nB", 1).y, 19);
    EXPECT_EQ(font->measure("", 1).x, 0);
    // Outside printable ASCII draws as '?'.
    EXPECT_EQ(font->measure("\x01", 1).x, font->measure("?", 1).x);
}

TEST_F(Font, WrapsAtSpacesAndInsideLongWords) {
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {{"time left to run", 40},
                          {"supercalifragilistic", 30},
                          {"a b c d e f g", 12},
                          {"two\nlines here", 40}};
    for (const Case& c : cases) {
        std::string out;
        font->wrap(c.text, 1, c.width, out);
        size_t start = 0;
        std::string letters, original;
        // The <= lets the last line through, even an empty one after a final newline; start then
        // becomes size + 1 and the loop ends.
        while (start <= out.size()) {
            size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            EXPECT_LE(font->lineWidth(std::string_view(out).substr(start, end - start), 1), c.width)
                << c.text << " -> " << out;
            start = end + 1;
        }
        for (char ch : out)
            if (ch != ' ' && ch != '\n') letters += ch;
        for (const char* p = c.text; *p; ++p)
            if (*p != ' ' && *p != '\n') original += *p;
        EXPECT_EQ(letters, original) << "wrapping loses no letters";
    }
}

TEST_F(Font, LayoutAlignsLinesInTheBox) {
    std::vector<float> xs;
    // With a box width of 0 the lines align to the longest one: "AB" is 11 wide and "A" is 5, so
    // "A" starts at 11 - 5 = 6. The y test keeps the second line's glyph only.
    font->layout("AB\nA", 1, TextAlign::Right, 0, [&](const Glyph&, float x, float y) {
        if (y > 0) xs.push_back(x);
    });
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_EQ(xs[0], 6);  // the short line ends where the long one does
}

// A world whose assets have no pixel font says so once, and the next world says so again.
TEST(FontMissing, EveryWorldSaysSoOnce) {
    HeadlessGl gl;  // outlives the worlds, which free their GPU objects in it
    std::string err;
    if (!gl.create(err, test::testGlApi())) GTEST_SKIP() << err;
    test::TempDir dir;
    Options o;
    // The empty folder is what makes the font load fail.
    o.assetsDir = dir.path();
    for (int run = 0; run < 2; ++run) {
        test::TestWorld w(o);
        ASSERT_TRUE(w->system<Renderer>()->initGpu(HeadlessGl::loader(), gl.isGles(), err)) << err;
        // Three frames, so a message repeated in each frame would be counted three times.
        w.step(3);
        EXPECT_EQ(w.log().countContaining("text cannot be drawn"), 1) << "world " << run;
    }
}

}  // namespace
}  // namespace vesper

// The art tools' canvas: what both generators rely on when they draw tiles and sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace {

using art::Canvas;
using art::Rgba;

/// The canvas as rows of characters: '.' clear, 'a'/'b' the two test colours, '?' anything else.
std::string picture(const Canvas& c, Rgba a, Rgba b) {
    // A colour counts as 'a' or 'b' when all four channels match, alpha included, so a blended or
    // half-changed pixel shows up as '?'.
    std::string s;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const Rgba p = c.get(x, y);
            s += p == art::kClear ? '.' : p == a ? 'a' : p == b ? 'b' : '?';
        }
        s += '\n';
    }
    return s;
}

// kA leaves out alpha to exercise the default of 255; kB is translucent so that the replace case
// below can tell overwriting from blending.
constexpr Rgba kA{200, 40, 90}, kB{10, 220, 30, 160};

TEST(ArtCanvas, StartsClearAndThreeChannelColoursAreOpaque) {
    const Canvas c(3, 2);
    EXPECT_EQ(picture(c, kA, kB), "...\n...\n");
    EXPECT_EQ(kA.a, 255);
    EXPECT_FALSE(c.opaque(0, 0));
    // Outside the canvas reads as clear.
    EXPECT_EQ(c.get(-1, 0), art::kClear);
    // In a canvas 3 wide, x = 3 is the first column past the edge.
    EXPECT_EQ(c.get(3, 1), art::kClear);
}

TEST(ArtCanvas, DrawingIsClippedAndReplacesPixels) {
    struct Case {
        const char* what;
        void (*draw)(Canvas&);
        const char* want;
    };
    const Case cases[] = {
        {"fill over the top-left corner", [](Canvas& c) { c.fill(-2, -1, 4, 3, kA); },
         "aa..\naa..\n....\n"},
        {"rect over the bottom-right corner", [](Canvas& c) { c.rect(2, 1, 9, 9, kA); },
         "....\n..aa\n..aa\n"},
        {"a translucent colour replaces, it does not blend",
         [](Canvas& c) {
             c.fill(0, 0, 4, 3, kA);
             c.fill(1, 1, 2, 1, kB);
         },
         "aaaa\nabba\naaaa\n"},
        {"stamp: keys pick colours, other characters leave the pixel, off-canvas rows are clipped",
         [](Canvas& c) {
             c.fill(0, 0, 4, 1, kB);
             // The stamp's second row lands on y = 0: 'a' goes to x = 1, '.' and ' ' keep the b
             // pixels, and the last 'b' falls on x = 4, off the canvas.
             c.stamp(1, -1, {"xxxxx", "a. b ", "?bab"}, "ab", {kA, kB});
         },
         "babb\n..ba\n....\n"},
    };
    // Each case draws on a fresh canvas, so no result depends on the order of the table.
    for (const Case& k : cases) {
        Canvas c(4, 3);
        k.draw(c);
        EXPECT_EQ(picture(c, kA, kB), k.want) << k.what;
    }
}

}  // namespace

// Art of the lobby's mastery and shop screens: a 32 x 32 badge per skill, a swatch per dash
// colour and a pile of coins per gold pack. Badges are round plates with a rim in the skill's
// accent colour and a cream symbol, lit from the upper left like the ui icons.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/gen_sprites/Palette.h"
#include "tools/gen_sprites/Sheet.h"
#include "tools/gen_sprites/Sprites.h"

namespace art {

namespace {

using namespace pal;

// The plate every skill badge sits on.
Canvas badge(Rgba rimDark, Rgba rim) {
    Canvas c(32, 32);
    c.disc(16, 16, 15, rimDark);
    c.disc(15.5, 15.5, 14, rim);
    c.disc(16, 16, 12.5, kIndigo0);
    c.disc(15, 15, 11, kIndigo1);
    // A glint on the rim, upper left.
    c.set(7, 7, kCream);
    c.set(8, 6, kCream);
    return c;
}

Canvas finish(Canvas c) {
    c.outline(kInk);
    return c;
}

// Skill 1, dash cooldown: a stopwatch whose hand is a dash chevron.
Canvas skillCooldown() {
    Canvas c = badge(kTeal0, kTeal2);
    c.rect(14, 4, 4, 3, kSteel3);
    c.ring(16, 17, 6.5, 8, kCream);
    c.disc(16, 17, 6.5, kIndigo2);
    c.polygon({{13, 12.5}, {19.5, 17}, {13, 21.5}, {11.5, 21.5}, {16.5, 17}, {11.5, 12.5}}, kCyan);
    c.set(16, 10, kGold);
    c.set(23, 17, kGold);
    c.set(9, 17, kGold);
    return c;
}

// Skill 2, dash force: a burst with a double chevron through it.
Canvas skillForce() {
    Canvas c = badge(kOrange0, kOrange2);
    std::vector<std::pair<double, double>> star;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8;
        const double r = k % 2 ? 5.0 : 10.0;
        star.push_back({16 + std::cos(a) * r, 16 + std::sin(a) * r});
    }
    c.polygon(star, kGold);
    c.disc(16, 16, 4.5, kCream);
    for (int k = 0; k < 2; ++k) {
        const double x = 11 + k * 6;
        c.polygon({{x, 11}, {x + 5, 16}, {x, 21}, {x - 2, 21}, {x + 3, 16}, {x - 2, 11}}, kRed1);
    }
    return c;
}

// Skill 3, run speed: a running boot with speed lines behind it.
Canvas skillSpeed() {
    Canvas c = badge(kLeaf1, kLeaf2);
    c.polygon({{13, 9}, {19, 9}, {19, 16}, {24, 18}, {24, 22}, {12, 22}}, kCream);
    c.rect(12, 20, 13, 2, kSteel2);
    c.hline(13, 19, 12, kRed1);
    c.hline(13, 19, 13, kRed1);
    c.hline(6, 10, 12, kTeal3);
    c.hline(5, 10, 16, kTeal3);
    c.hline(7, 10, 20, kTeal3);
    return c;
}

// Skill 4, afterburn: a flame trailing behind a chevron.
Canvas skillAfterburn() {
    Canvas c = badge(kRed0, kRed2);
    c.polygon({{7, 16}, {13, 9}, {20, 12}, {23, 16}, {20, 20}, {13, 23}}, kOrange1);
    c.polygon({{10, 16}, {15, 12}, {20, 14}, {21, 16}, {20, 18}, {15, 20}}, kGold);
    c.polygon({{14, 16}, {17, 14}, {19.5, 16}, {17, 18}}, kCream);
    c.polygon({{21, 10}, {26, 16}, {21, 22}, {19, 22}, {24, 16}, {19, 10}}, kCream);
    return c;
}

// Skill 5, jump force: a coiled spring with an arrow up.
Canvas skillJump() {
    Canvas c = badge(kViolet0, kViolet2);
    c.polygon({{16, 5}, {21, 10}, {18, 10}, {18, 13}, {14, 13}, {14, 10}, {11, 10}}, kCream);
    for (int k = 0; k < 3; ++k) {
        const int y = 15 + k * 3;
        c.line(11, y + 2, 21, y, kSteel3, 1);
        c.line(11, y + 1, 21, y - 1, kSteel2, 1);
    }
    c.rect(10, 24, 12, 2, kGold);
    return c;
}

// Skill 6, the hourglass.
Canvas skillHourglass() {
    Canvas c = badge(kWood0, kGold);
    c.rect(10, 6, 12, 2, kWood2);
    c.rect(10, 24, 12, 2, kWood2);
    c.polygon({{11, 8}, {21, 8}, {16.8, 16}, {21, 24}, {11, 24}, {15.2, 16}}, kSteel3);
    c.polygon({{12.5, 9}, {19.5, 9}, {16, 14.5}}, kGold);
    c.polygon({{16, 19}, {19.8, 23}, {12.2, 23}}, kGold);
    c.vline(16, 15, 19, kGold);
    c.vline(12, 9, 11, kWhite);
    return c;
}

// A dash colour as a streak: a bright head on the right and a trail that thins to the left.
Canvas dashSwatch(Rgba core, Rgba mid, Rgba outer) {
    Canvas c(40, 16);
    c.polygon({{2, 8}, {30, 3}, {36, 8}, {30, 13}}, outer);
    c.polygon({{10, 8}, {31, 5}, {35, 8}, {31, 11}}, mid);
    c.polygon({{20, 8}, {32, 6.5}, {34, 8}, {32, 9.5}}, core);
    c.disc(33, 8, 2.2, core);
    return finish(c);
}

// The RGB dash: the streak in bands of red, green and blue light.
Canvas dashSwatchRgb() {
    Canvas c = dashSwatch(kWhite, kWhite, kWhite);
    const Rgba bands[] = {kRed2, kOrange2, kYellow, kGreen, kCyan, rgb(0x6a7dff), kMauve};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) {
            const Rgba p = c.get(x, y);
            if (p.a == 0 || p == kInk) continue;
            if (x >= 31 && x <= 35 && y >= 6 && y <= 10) continue;  // the white head
            c.set(x, y, bands[((x + y) / 4) % 7]);
        }
    return c;
}

// One coin seen edge-on in a stack, its top at row `y`: a lit rim over a shaded edge.
void coin(Canvas& c, int x, int y) {
    c.hline(x, x + 9, y, kGold);
    c.hline(x, x + 9, y + 1, kOrange2);
    c.hline(x, x + 9, y + 2, kOrange0);
    c.set(x + 1, y, kCream);
    c.set(x + 2, y, kCream);
}

// A gold pack: piles of coins, more and taller for the bigger packs, a coin lying face up in
// front and a sparkle over the tallest pile.
Canvas goldPile(const std::vector<int>& heights) {
    Canvas c(36, 28);
    const int width = static_cast<int>(heights.size()) * 11 - 1;
    const int left = (36 - width) / 2;
    int tallest = 0;
    for (size_t s = 0; s < heights.size(); ++s) {
        const int x = left + static_cast<int>(s) * 11;
        for (int k = 0; k < heights[s]; ++k) coin(c, x, 24 - k * 3);
        if (heights[s] > heights[static_cast<size_t>(tallest)]) tallest = static_cast<int>(s);
    }
    c.disc(left + 3, 23, 4, kOrange1);
    c.disc(left + 2.5, 22.5, 3, kGold);
    c.set(left + 1, 21, kCream);
    Canvas out = finish(c);
    const int sx = left + tallest * 11 + 8, sy = 24 - heights[static_cast<size_t>(tallest)] * 3 - 3;
    out.vline(sx, sy - 2, sy + 2, kCream);
    out.hline(sx - 2, sx + 2, sy, kCream);
    out.set(sx, sy, kWhite);
    return out;
}

// The frame around the selected skill: a gold rim with dark edges, open in the middle. Nine-slice
// with 4 px borders.
Canvas selectedFrame() {
    Canvas c(16, 16);
    c.rect(0, 0, 16, 16, kInk);
    c.rect(1, 1, 14, 14, kGold);
    c.rect(2, 2, 12, 12, kOrange2);
    c.rect(3, 3, 10, 10, kInk);
    c.rect(4, 4, 8, 8, kClear);
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) c.set(x, y, kClear);
    c.set(2, 2, kCream);
    return c;
}

}  // namespace

bool writeScreens(const std::string& dir, std::string& error) {
    Sheet skills("skills", {0.5, 0.5});
    skills.add("dash_cooldown", {finish(skillCooldown())}, 1000);
    skills.add("dash_force", {finish(skillForce())}, 1000);
    skills.add("run_speed", {finish(skillSpeed())}, 1000);
    skills.add("afterburn", {finish(skillAfterburn())}, 1000);
    skills.add("jump_force", {finish(skillJump())}, 1000);
    skills.add("hourglass", {finish(skillHourglass())}, 1000);
    skills.add("selected", {selectedFrame()}, 1000);
    skills.addSlice("selected", 4, 4, 8, 8);
    if (!skills.write(dir, error)) return false;

    Sheet shop("shop", {0.5, 0.5});
    shop.add("dash_red", {dashSwatch(rgb(0xffe6dc), kRed2, kRed1)}, 1000);
    shop.add("dash_green", {dashSwatch(rgb(0xf0ffdc), kGreen, kLeaf2)}, 1000);
    shop.add("dash_yellow", {dashSwatch(rgb(0xfffbe6), kYellow, kOrange2)}, 1000);
    shop.add("dash_rgb", {dashSwatchRgb()}, 1000);
    shop.add("gold_small", {goldPile({3})}, 1000);
    shop.add("gold_medium", {goldPile({4, 6})}, 1000);
    shop.add("gold_large", {goldPile({5, 6, 4})}, 1000);
    return shop.write(dir, error);
}

}  // namespace art

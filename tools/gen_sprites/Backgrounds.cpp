// Parallax backgrounds: stage 1's city at dusk (bg_sky, bg_far, bg_mid, bg_near), the login
// scene's night skyline under a moon (login_bg_*), stage 2's smoky foundry yards (bg_foundry_*)
// stage 3's stormy dam country (bg_flood_*), stage 5's masts over the city before dawn
// (bg_tower_*) and stage 6's machine halls round the glowing core (bg_core_*). Every layer is a set of 256 x 270 templates
// that fill a 270-pixel-high view; any template fits beside any other because nothing crosses
// the left or right edge except bands that are the same the whole way across.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "tools/gen_sprites/Palette.h"
#include "tools/gen_sprites/Sheet.h"
#include "tools/gen_sprites/Sprites.h"

namespace art {

namespace {

using namespace pal;

constexpr int kW = 256, kH = 270;
constexpr double kPi = 3.14159265358979323846;

/// 4 x 4 ordered dither threshold, 0..1.
double bayer(int x, int y) {
    // Each value 0 to 15 appears once, and masking with 3 repeats the matrix every 4 pixels. Since
    // 256 divides by 4, the dither pattern carries on unbroken from one template to the next.
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step keeps thresholds strictly between 0 and 1, from 0.03125 to 0.96875, so a
    // fraction of 0 gives the plain lower stop.
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

/// Vertical gradient through `stops` (colour at evenly spaced heights), dithered between stops.
void gradient(Canvas& c, const std::vector<Rgba>& stops, int y0, int y1) {
    // This counts the intervals between stops, so at least two stops are needed. Row y1 itself is
    // not painted; callers fill what lies below.
    const int n = static_cast<int>(stops.size()) - 1;
    for (int y = y0; y < y1; ++y) {
        const double t = static_cast<double>(y - y0) / (y1 - y0) * n;
        // The integer part picks the interval and the rest is the blend. Eight stops over rows 0
        // to 230 give n = 7, so row 115 has t = 3.5: stop 3 blended halfway to stop 4. The clamp
        // keeps i + 1 a valid index.
        const int i = std::min(static_cast<int>(t), n - 1);
        const double f = t - i;
        // The share of pixels taking the next stop grows with f. At f = 0.5, the thresholds from
        // matrix values 0 to 7 are below it, so 8 pixels of every 16 change.
        for (int x = 0; x < c.width(); ++x)
            c.set(x, y,
                  f > bayer(x, y) ? stops[static_cast<size_t>(i) + 1]
                                  : stops[static_cast<size_t>(i)]);
    }
}

// The styles below are filled by position, so a field added or moved here shifts the meaning of
// every initialiser that follows.
struct SkylineStyle {
    Rgba body, shade, rim;  ///< wall, its dark side, the lit edge facing the sunset
    Rgba windowOn, windowWarm, windowOff;
    // Rows count downwards, so minTop belongs to the tallest building and maxTop to the lowest.
    int minTop, maxTop;  ///< range of roof heights (pixels from the top)
    int minW, maxW;
    int base;      ///< solid from this row down (the same in every template)
    // Of the lit windows, 60 percent use windowOn and the rest windowWarm.
    double lit;    ///< share of lit windows
    bool details;  ///< antennas, tanks, signs
    // Read only when details is true, but still needed in every style that sets maxGap after them.
    Rgba neonA, neonB;
    int maxGap = 6;  ///< widest gap between neighbouring buildings
};

// The generator is shared with the skyline loop. Adding, removing or reordering a draw in here
// changes every later building for the same seed.
void building(Canvas& c, Rng& rng, const SkylineStyle& s, int x, int w, int top) {
    c.rect(x, top, w, kH - top, s.body);
    // The dark side takes the right quarter of the wall, at least 2 px: a 30 px building has 7 px
    // of shade starting at x + 23. The rim goes on the left and top, so the light comes from the
    // left.
    c.rect(x + w - std::max(2, w / 4), top, std::max(2, w / 4), kH - top, s.shade);
    c.vline(x, top, kH - 1, s.rim);
    c.hline(x, x + w - 1, top, s.rim);
    // A stepped crown on some towers.
    if (w >= 14 && rng.chance(0.4)) {
        const int cw = w / 2, ch = rng.range(4, 10);
        // Centred on the roof. The crown repeats the wall's scheme at half the width, with its
        // shade on the right and its rim on the left and top.
        const int cx = x + (w - cw) / 2;
        c.rect(cx, top - ch, cw, ch, s.body);
        c.rect(cx + cw - std::max(1, cw / 4), top - ch, std::max(1, cw / 4), ch, s.shade);
        c.hline(cx, cx + cw - 1, top - ch, s.rim);
        c.vline(cx, top - ch, top, s.rim);
        top -= ch;
    }
    if (s.details) {
        // Kinds above 2 draw nothing, and a tank or sign that does not fit the width is dropped
        // too, so many roofs stay bare.
        const int kind = rng.range(0, 4);
        if (kind == 0) {
            // Antenna with a red warning light.
            const int ax = x + rng.range(2, std::max(2, w - 3));
            const int ah = rng.range(6, 14);
            c.vline(ax, top - ah, top, s.shade);
            c.set(ax, top - ah - 1, kRed2);
        } else if (kind == 1 && w >= 10) {
            // Water tank on legs.
            const int tx = x + rng.range(1, w - 8);
            // The tank is 6 px wide. With w at least 10 the range for tx is valid, and the tank
            // ends no further right than x + w - 3. Its legs fill the gap of rows between tank and
            // roof.
            c.rect(tx, top - 7, 6, 5, s.shade);
            c.hline(tx, tx + 5, top - 7, s.rim);
            c.vline(tx + 1, top - 2, top, s.shade);
            c.vline(tx + 4, top - 2, top, s.shade);
        } else if (kind == 2 && w >= 12) {
            // A neon sign on the roof.
            const int sx = x + 2, sw = w - 4;
            const Rgba n = rng.chance(0.5) ? s.neonA : s.neonB;
            c.rect(sx, top - 6, sw, 5, s.shade);
            // A full stroke over a shorter one reads as lettering. For w = 20 the upper runs from
            // sx + 1 to sx + 14 and the lower from sx + 1 to sx + 8.
            c.hline(sx + 1, sx + sw - 2, top - 4, n);
            c.hline(sx + 1, sx + sw / 2, top - 3, n);
            c.vline(sx + 1, top - 2, top, s.shade);
            c.vline(sx + sw - 2, top - 2, top, s.shade);
        }
    }
    // Windows: a grid of small panes, some lit.
    const int pw = w >= 16 ? 2 : 1;
    // Two pixels of wall separate neighbouring panes. A 16 px building gets 2 px panes at x + 2, x
    // + 6 and x + 10; the next would break the 2 px margin on the right.
    const int stepX = pw + 2, stepY = 4;
    // Panes run on below the base row because skyline() paints its solid band over them
    // afterwards.
    for (int wy = top + 4; wy < kH - 2; wy += stepY)
        for (int wx = x + 2; wx + pw <= x + w - 2; wx += stepX) {
            Rgba col = s.windowOff;
            // One draw decides both whether a pane is lit and its colour. With lit = 0.2, values
            // below 0.12 give windowOn, values from there up to 0.2 give windowWarm, and the rest
            // stay dark.
            const double r = rng.unit();
            if (r < s.lit * 0.6)
                col = s.windowOn;
            else if (r < s.lit)
                col = s.windowWarm;
            c.rect(wx, wy, pw, 2, col);
        }
}

// Walks from left to right, drawing a width, a roof height, the building's own details and then a
// gap, all from one generator. The seed and style together fix the picture.
Canvas skyline(const SkylineStyle& s, uint64_t seed) {
    Canvas c(kW, kH);
    Rng rng(seed);
    int x = rng.range(2, 8);
    while (x < kW - 8) {
        // Clipping the width to kW - 3 - x ends the last building at column 252 or earlier, which
        // keeps it off the right edge and its seam.
        const int w = std::min(rng.range(s.minW, s.maxW), kW - 3 - x);
        if (w < 5) break;
        building(c, rng, s, x, w, rng.range(s.minTop, s.maxTop));
        // A negative gap lets a building overlap the one before it by up to 2 px. Widths here are
        // at least 6, so x still moves forward and the loop ends.
        x += w + rng.range(-2, s.maxGap);
        if (x < 0) x = 0;
    }
    // Painted after the buildings so that it covers their feet and lower windows. Templates of one
    // style share the base row, which makes the band continuous across a seam.
    c.rect(0, s.base, kW, kH - s.base, s.shade);
    c.hline(0, kW - 1, s.base, s.body);
    return c;
}

/// A long flat dusk cloud lit from below.
void cloud(Canvas& c, int x, int y, int w, Rgba body, Rgba lit) {
    // y is the middle of the main ellipse. The two smaller bumps sit 2 and 1 px higher, so the top
    // is lumpy and the underside stays flat.
    c.ellipse(x + w / 2.0, y, w / 2.0, 3, body);
    c.ellipse(x + w * 0.35, y - 2, w * 0.22, 3, body);
    c.ellipse(x + w * 0.62, y - 1, w * 0.18, 2.5, body);
    // Row y + 2 is near the bottom of the main ellipse. The colour test leaves pixels of any other
    // colour on that row alone.
    for (int i = x + 2; i < x + w - 2; ++i)
        if (c.get(i, y + 2) == body) c.set(i, y + 2, lit);
}

Canvas duskSky(uint64_t seed) {
    Canvas c(kW, kH);
    // Eight stops make seven bands of about 33 rows each.
    gradient(c, {kIndigo0, kIndigo1, kIndigo2, kViolet0, kViolet1, kRose, kOrange1, kOrange2}, 0,
             230);
    // Rows 230 to 237 stay flat orange. The gradient below starts from the same orange, so no step
    // shows at either join.
    c.rect(0, 230, kW, kH - 230, kOrange2);
    gradient(c, {kOrange2, kGold}, 238, kH);
    Rng rng(seed);
    for (int k = 0; k < 14; ++k) {
        const int sx = rng.range(2, kW - 3), sy = rng.range(2, 70);
        c.set(sx, sy, k % 4 ? kViolet2 : kCream);
    }
    for (int k = 0; k < 4; ++k) {
        const int w = rng.range(30, 70);
        // The range depends on w, so the whole cloud stays inside the template: at w = 70, x is at
        // most 180 and the cloud ends by column 250.
        const int x = rng.range(6, kW - w - 6);
        const int y = rng.range(110, 200);
        // Clouds nearer the horizon take the warm colours of the sky around them; the higher ones
        // stay violet.
        const bool low = y > 160;
        cloud(c, x, y, w, low ? kRose : kViolet1, low ? kOrange2 : kMauve);
    }
    return c;
}

// The haze bands are cut to transparent, so the sky behind shows through. Rows 31, 36, 40 and 43
// close up towards the bottom, with gaps of 5, 4 and 3.
Canvas sun() {
    Canvas c(48, 48);
    c.disc(24, 24, 23, kOrange1);
    c.disc(24, 24, 20, kOrange2);
    c.disc(24, 24, 16, kGold);
    c.disc(21, 21, 9, kCream);
    // Bands of haze across the lower half.
    for (int y : {31, 36, 40, 43}) c.hline(0, 47, y, kClear);
    return c;
}

Canvas nightSky(uint64_t seed) {
    Canvas c(kW, kH);
    gradient(c, {rgb(0x0a0a20), kIndigo0, kIndigo1, rgb(0x23306b), kTeal0}, 0, 240);
    c.rect(0, 240, kW, kH - 240, kTeal0);
    Rng rng(seed);
    for (int k = 0; k < 60; ++k) {
        const int sx = rng.range(1, kW - 2), sy = rng.range(1, 190);
        // Kind 0 is a white star with a cross of dimmer pixels, 1 to 3 a medium star, and the rest
        // faint.
        const int kind = rng.range(0, 9);
        c.set(sx, sy, kind == 0 ? kWhite : kind < 4 ? kSteel2 : kSteel1);
        // The cross needs a free pixel on each side, so stars close to the left or right edge stay
        // single dots. Rows start at 1, which leaves room above.
        if (kind == 0 && sx > 2 && sx < kW - 3) {
            c.set(sx - 1, sy, kSteel1);
            c.set(sx + 1, sy, kSteel1);
            c.set(sx, sy - 1, kSteel1);
            c.set(sx, sy + 1, kSteel1);
        }
    }
    // Drawn after the stars, so clouds hide those behind them.
    for (int k = 0; k < 2; ++k) {
        const int w = rng.range(40, 80);
        const int x = rng.range(6, kW - w - 6);
        cloud(c, x, rng.range(150, 215), w, kIndigo2, kSteel0);
    }
    return c;
}

Canvas moon() {
    Canvas c(48, 48);
    c.disc(24, 24, 23.5, rgb(0x2a3670));  // halo
    c.disc(24, 24, 19, kSteel3);
    c.disc(24, 24, 17.5, kCream);
    // The first entry names std::tuple so that the list's type can be deduced; the bare braces
    // after it convert to that type.
    for (auto [x, y, r] :
         {std::tuple{17.0, 18.0, 4.0}, {29.0, 28.0, 5.5}, {27.0, 14.0, 2.5}, {16.0, 31.0, 2.5}})
        c.disc(x, y, r, kSteel3);
    // The shadowed limb.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Distances are measured from pixel centres, matching the moon's centre at (24, 24).
            const double dx = x + 0.5 - 24, dy = y + 0.5 - 24;
            // Shades pixels of the cream disc to the right of a slanted line. On row 24 that is
            // columns 36 to 40. The slant makes the shadow wider towards the top and lets it run
            // out lower down. It comes after the craters, so it covers them too.
            if (dx * dx + dy * dy <= 17.5 * 17.5 && dx - dy * 0.3 > 12) c.set(x, y, kSteel2);
        }
    return c;
}

/// A smoky dusk over the foundry: soot brown to a furnace-orange horizon, smoke banks, embers.
Canvas foundrySky(uint64_t seed) {
    Canvas c(kW, kH);
    gradient(c, {rgb(0x1a0c14), rgb(0x2a1420), rgb(0x4a1e24), kRed0, kOrange0, kOrange1}, 0, 236);
    c.rect(0, 236, kW, kH - 236, kOrange1);
    gradient(c, {kOrange1, kOrange2}, 244, kH);
    Rng rng(seed);
    for (int k = 0; k < 5; ++k) {
        const int w = rng.range(40, 90);
        const int x = rng.range(4, kW - w - 4);
        cloud(c, x, rng.range(60, 200), w, rgb(0x3a1a22), kRed0);
    }
    for (int k = 0; k < 24; ++k) {
        // One draw a statement: the order of a call's arguments differs between compilers and
        // CPUs (GCC takes them right to left on x86-64, left to right on aarch64).
        const int y = rng.range(80, 230);
        const int x = rng.range(2, kW - 3);
        c.set(x, y, k % 3 ? kOrange2 : kGold);
    }
    return c;
}

/// Factory halls with tall stacks and lit furnace windows; the stacks smoke.
Canvas foundryYard(const SkylineStyle& s, uint64_t seed, int stacks) {
    Canvas c = skyline(s, seed);
    // The stacks have their own generator, so changing their number or shape leaves the skyline
    // from the same seed untouched.
    Rng rng(seed * 5 + 1);
    for (int k = 0; k < stacks; ++k) {
        const int x = rng.range(10, kW - 16), w = rng.range(5, 8);
        // Stacks rise 20 to 60 px above the tallest roof: with minTop 130 their tops lie between
        // rows 70 and 110.
        const int top = rng.range(s.minTop - 60, s.minTop - 20);
        c.rect(x, top, w, s.base - top, s.body);
        c.rect(x + w - 2, top, 2, s.base - top, s.shade);
        c.vline(x, top, s.base, s.rim);
        c.hline(x - 1, x + w, top, s.rim);
        for (int b = top + 10; b < s.base; b += 14) c.hline(x, x + w - 1, b, s.shade);
        // Each puff is 3 px further right, 6 px higher and 1 px larger in radius than the last, so
        // the plume widens as it leans with the wind.
        for (int p = 0; p < 5; ++p)
            c.disc(x + w / 2.0 + p * 3.0, top - 4 - p * 6.0, 3 + p, rgb(0x3a1a22));
    }
    // A gantry crane along the top of the nearest yards.
    if (stacks == 0) {
        const int y = s.base - 44;
        c.hline(0, kW - 1, y, s.rim);
        c.hline(0, kW - 1, y + 4, s.rim);
        // The braces repeat every 8 px, and 256 is a multiple of 8, so the girder continues evenly
        // into the next template.
        for (int x = 0; x < kW; x += 8) c.line(x, y, x + 4, y + 4, s.rim);
    }
    return c;
}

/// A storm over the dam: slate to sea-green, heavy clouds, slanting rain.
Canvas stormSky(uint64_t seed) {
    Canvas c(kW, kH);
    gradient(c, {rgb(0x0c1420), rgb(0x142234), kSteel0, rgb(0x2c5060), kTeal1}, 0, 240);
    c.rect(0, 240, kW, kH - 240, kTeal1);
    Rng rng(seed);
    for (int k = 0; k < 5; ++k) {
        const int w = rng.range(50, 100);
        const int x = rng.range(2, kW - w - 2);
        cloud(c, x, rng.range(30, 170), w, rgb(0x1c2a3c), kSteel1);
    }
    // Rain comes last, in front of the clouds. Each streak falls 5 px while moving 2 px right, and
    // x stops early enough for its end to stay inside the template.
    for (int k = 0; k < 70; ++k) {
        const int x = rng.range(0, kW - 4), y = rng.range(0, 250);
        c.line(x, y, x + 2, y + 5, k % 3 ? rgb(0x4a6a80) : kSteel2);
    }
    return c;
}

/// Concrete dam walls and sluice towers; water spills from the gates.
Canvas damWall(const SkylineStyle& s, uint64_t seed, bool gates) {
    Canvas c = skyline(s, seed);
    if (!gates) return c;
    Rng rng(seed * 3 + 7);
    for (int k = 0; k < 2; ++k) {
        const int x = rng.range(20, kW - 40), w = 16;
        // With base 244 the tower top is at row 204, the opening covers rows 212 to 221, and the
        // water fills rows 222 to 243, stopping just above the shared base band.
        const int top = s.base - 40;
        c.rect(x, top, w, s.base - top, s.body);
        c.hline(x, x + w - 1, top, s.rim);
        c.rect(x + 3, top + 8, w - 6, 10, s.shade);
        // One pixel in three is brighter, and the pattern moves one column left every two rows,
        // which gives the water slanting streaks.
        for (int y = top + 18; y < s.base; ++y)
            for (int i = x + 4; i < x + w - 4; ++i) c.set(i, y, (i + y / 2) % 3 ? kTeal2 : kTeal3);
    }
    return c;
}

/// The sky before dawn high over the city: deep navy to a rose and peach band, late stars.
Canvas dawnSky(uint64_t seed) {
    Canvas c(kW, kH);
    // The layer stays on the screen while the hero climbs, so the dawn band sits low in the view.
    gradient(c, {rgb(0x080c24), rgb(0x101a3c), rgb(0x1c2a5a), rgb(0x3c3a7a), rgb(0x7a4a8a), kRose, rgb(0xf2a08a)}, 0, 200);
    c.rect(0, 200, kW, kH - 200, rgb(0xf2a08a));
    gradient(c, {rgb(0xf2a08a), rgb(0xffd8a8)}, 206, kH);
    Rng rng(seed);
    for (int k = 0; k < 40; ++k) {
        const int sx = rng.range(1, kW - 2), sy = rng.range(1, 90);
        c.set(sx, sy, k % 5 ? kSteel2 : kWhite);
    }
    for (int k = 0; k < 3; ++k) {
        const int w = rng.range(50, 110);
        const int x = rng.range(2, kW - w - 2);
        cloud(c, x, rng.range(120, 190), w, rgb(0x4a3a7a), kMauve);
    }
    return c;
}

/// A lattice mast from `top` down to row `base`, `w` pixels wide at the foot, with red lights.
void mast(Canvas& c, int x, int w, int top, int base, Rgba body, Rgba light) {
    const int mid = x + w / 2;
    for (int y = top; y < base; ++y) {
        const int half = 1 + (w / 2 - 1) * (y - top) / std::max(1, base - top);
        c.set(mid - half, y, body);
        c.set(mid + half, y, body);
        // Cross bracing every 6 rows.
        if ((y - top) % 6 == 0) c.hline(mid - half, mid + half, y, body);
        if ((y - top) % 6 < 3) c.set(mid - half + (y - top) % 6 * half / 3, y, body);
    }
    c.vline(mid, top - 8, top, body);
    c.rect(mid - 1, top - 9, 3, 2, light);
    for (int y = top + 24; y < base - 10; y += 30) {
        const int half = 1 + (w / 2 - 1) * (y - top) / std::max(1, base - top);
        c.set(mid - half - 1, y, light);
        c.set(mid + half + 1, y, light);
    }
}

/// Rooftops far below with a few masts rising out of them; the nearer layers have more masts.
Canvas mastLayer(const SkylineStyle& s, uint64_t seed, int masts, int mastW, Rgba light) {
    Canvas c = skyline(s, seed);
    Rng rng(seed * 7 + 3);
    for (int k = 0; k < masts; ++k) {
        const int w = rng.range(mastW - 4, mastW + 4);
        const int x = rng.range(4, kW - w - 4);
        mast(c, x, w, rng.range(40, s.minTop - 10), s.base, s.rim, light);
    }
    return c;
}

/// The core's dark hall: violet black with rising sparks and faint rings of light.
Canvas coreSky(uint64_t seed) {
    Canvas c(kW, kH);
    gradient(c, {rgb(0x08040e), rgb(0x140a24), rgb(0x24103c), rgb(0x3a1456), rgb(0x5a1a6a)}, 0, kH);
    Rng rng(seed);
    for (int k = 0; k < 5; ++k) {
        const int y = rng.range(40, 250);
        for (int x = 0; x < kW; ++x)
            if ((x + k * 5) % 4 != 0) c.set(x, y, k % 2 ? rgb(0x3a1456) : rgb(0x4a1a66));
    }
    for (int k = 0; k < 50; ++k) {
        const int x = rng.range(1, kW - 2), y = rng.range(4, kH - 4);
        c.set(x, y, k % 4 ? rgb(0xb04ad0) : rgb(0xffb0f0));
        if (k % 3 == 0) c.set(x, y + 1, rgb(0x7a2aa0));
    }
    return c;
}

/// The core itself, 64 x 64: a white-hot heart in magenta and violet rings.
Canvas coreGlow() {
    Canvas c(64, 64);
    c.disc(32, 32, 31.5, rgb(0x3a1456));
    c.disc(32, 32, 27, rgb(0x6a1c8a));
    c.disc(32, 32, 22, rgb(0xb0309a));
    c.disc(32, 32, 17, rgb(0xf05ad0));
    c.disc(32, 32, 12, rgb(0xffa8f0));
    c.disc(30, 30, 7, kWhite);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32, r = std::sqrt(dx * dx + dy * dy);
            if (r > 24.5 && r < 26 && (x + y) % 3) c.set(x, y, kCyan);
        }
    return c;
}

/// Machine columns with glowing rings and conduits between them.
Canvas coreMachines(Rgba body, Rgba shade, Rgba glow, Rgba glow2, uint64_t seed, int top, int base, int cols) {
    Canvas c(kW, kH);
    Rng rng(seed);
    for (int k = 0; k < cols; ++k) {
        const int w = rng.range(14, 30);
        const int x = rng.range(4, kW - w - 4);
        const int t = rng.range(top - 40, top);
        c.rect(x, t, w, kH - t, body);
        c.rect(x + w - w / 4, t, w / 4, kH - t, shade);
        c.hline(x, x + w - 1, t, glow2);
        for (int y = t + 10; y < kH; y += rng.range(18, 34)) {
            c.rect(x - 2, y, w + 4, 3, shade);
            c.hline(x - 1, x + w, y + 1, glow);
        }
    }
    for (int k = 0; k < 3; ++k) {
        const int y = rng.range(top, base - 10);
        c.rect(0, y, kW, 4, shade);
        for (int x = (k * 7) % 12; x < kW; x += 12) c.rect(x, y + 1, 3, 2, k % 2 ? glow : glow2);
    }
    c.rect(0, base, kW, kH - base, shade);
    c.hline(0, kW - 1, base, glow);
    return c;
}

std::vector<Canvas> templates(const SkylineStyle& s, uint64_t seed, int n) {
    std::vector<Canvas> out;
    // Seeds are spaced by 101, so the far city's templates use 100, 201, 302 and 403.
    for (int i = 0; i < n; ++i) out.push_back(skyline(s, seed + static_cast<uint64_t>(i) * 101));
    return out;
}

Canvas nearStreet(const SkylineStyle& s, uint64_t seed, bool night) {
    // The nearest layer: low rooftops with railings, a few trees and lamp posts.
    Canvas c = skyline(s, seed);
    Rng rng(seed * 7 + 3);
    for (int k = 0; k < 3; ++k) {
        // The margins leave room for a tree crown of radius 8, which then spans columns 4 to 250
        // at most.
        const int x = rng.range(12, kW - 14);
        const int y = s.base;
        if (rng.chance(0.5)) {
            c.disc(x, y - 14, 8, s.body);
            c.disc(x - 3, y - 18, 5, s.shade);
            c.rect(x - 1, y - 8, 2, 8, s.shade);
        } else {
            // A lamp post 30 px tall with a short arm to the right and a 2 x 2 lamp at its end.
            c.rect(x, y - 30, 1, 30, s.shade);
            c.rect(x, y - 30, 5, 1, s.shade);
            c.rect(x + 4, y - 29, 2, 2, night ? kCream : kGold);
        }
    }
    // Railing along the base: posts every 8 px so it lines up across templates.
    c.hline(0, kW - 1, s.base - 5, s.rim);
    // Drawn after the trees and lamps, so the railing stands in front of them.
    for (int x = 0; x < kW; x += 8) c.vline(x, s.base - 5, s.base, s.rim);
    return c;
}

}  // namespace

bool writeBackgrounds(const std::string& dir, std::string& error) {
    const Pivot centre{0.5, 0.5};
    {
        Sheet s("bg_sky", centre, 1024);
        std::vector<Canvas> sky;
        for (int i = 0; i < 3; ++i) sky.push_back(duskSky(10 + static_cast<uint64_t>(i)));
        s.add("sky", sky, 1000);
        s.add("sun", {sun()}, 1000);
        if (!s.write(dir, error)) return false;
    }
    const SkylineStyle far{kViolet0, kIndigo2, kViolet1, kMauve, kRose, kViolet0, 120,   200,
                           14,       34,       232,      0.1,    false, kTeal2,   kRose, 8};
    const SkylineStyle mid{kIndigo2, kIndigo1, kViolet0, kGold, kOrange1, kIndigo1, 150,   215,
                           18,       40,       244,      0.2,   true,     kTeal2,   kRose, 16};
    const SkylineStyle near{kIndigo1, kIndigo0, kIndigo2, kOrange2, kOrange1, kIndigo0, 200,   236,
                            24,       56,       254,      0.2,      true,     kTeal3,   kRose, 20};
    struct Layer {
        const char* sheet;
        const char* tag;
        SkylineStyle style;
        uint64_t seed;
    };
    for (const Layer& l : {Layer{"bg_far", "far", far, 100}, Layer{"bg_mid", "mid", mid, 200}}) {
        Sheet s(l.sheet, centre, 1024);
        s.add(l.tag, templates(l.style, l.seed, 4), 1000);
        if (!s.write(dir, error)) return false;
    }
    {
        Sheet s("bg_near", centre, 1024);
        std::vector<Canvas> t;
        for (int i = 0; i < 4; ++i)
            t.push_back(nearStreet(near, 300 + static_cast<uint64_t>(i) * 17, false));
        s.add("near", t, 1000);
        if (!s.write(dir, error)) return false;
    }

    // The login scene: the same city at night under a full moon.
    {
        Sheet s("login_bg_sky", centre, 1024);
        std::vector<Canvas> sky;
        for (int i = 0; i < 3; ++i) sky.push_back(nightSky(40 + static_cast<uint64_t>(i)));
        s.add("sky", sky, 1000);
        s.add("moon", {moon()}, 1000);
        if (!s.write(dir, error)) return false;
    }
    const Rgba navy0 = rgb(0x0f1430), navy1 = rgb(0x18204a), navy2 = rgb(0x243064);
    const SkylineStyle nfar{navy2, navy1, rgb(0x34407a), kTeal1, kSteel1, navy1,  100,  180,
                            14,    30,    232,           0.18,   false,   kTeal2, kRose};
    const SkylineStyle nmid{navy1, navy0, navy2, kTeal3, kGold, navy0,  140,   205,
                            18,    40,    244,   0.3,    true,  kTeal2, kRose, 14};
    const SkylineStyle nnear{navy0, rgb(0x090b1e), navy1, kCream, kGold, rgb(0x090b1e),
                             200,   236,           24,    56,     254,   0.25,
                             true,  kTeal3,        kRose, 20};
    for (const Layer& l :
         {Layer{"login_bg_far", "far", nfar, 500}, Layer{"login_bg_mid", "mid", nmid, 600}}) {
        Sheet s(l.sheet, centre, 1024);
        s.add(l.tag, templates(l.style, l.seed, 3), 1000);
        if (!s.write(dir, error)) return false;
    }
    {
        Sheet s("login_bg_near", centre, 1024);
        std::vector<Canvas> t;
        for (int i = 0; i < 3; ++i)
            t.push_back(nearStreet(nnear, 700 + static_cast<uint64_t>(i) * 17, true));
        s.add("near", t, 1000);
        if (!s.write(dir, error)) return false;
    }
    // Stage 2: the foundry yards at dusk.
    {
        Sheet s("bg_foundry_sky", centre, 1024);
        std::vector<Canvas> sky;
        for (int i = 0; i < 3; ++i) sky.push_back(foundrySky(70 + static_cast<uint64_t>(i)));
        s.add("sky", sky, 1000);
        if (!s.write(dir, error)) return false;
    }
    const Rgba soot0 = rgb(0x1c1014), soot1 = rgb(0x2e1a1e), soot2 = rgb(0x48282a);
    const SkylineStyle ffar{rgb(0x643438), soot2,    kRed1, kOrange1, kOrange0, soot1,
                            130,           200,      20,    44,       232,      0.15,
                            false,         kOrange2, kRed1, 10};
    const SkylineStyle fmid{rgb(0x3e2226), soot1,    kRed0, kGold, kOrange1, soot0,
                            160,           215,      24,    50,    244,      0.25,
                            false,         kOrange2, kRed1, 14};
    const SkylineStyle fnear{soot0, rgb(0x100a0c), soot1, kOrange2, kOrange1, rgb(0x100a0c),
                             205,   236,           28,    60,       254,      0.2,
                             false, kOrange2,      kRed1, 18};
    for (const auto& [name, tag, style, seed, stacks] :
         {std::tuple{"bg_foundry_far", "far", ffar, 800, 2},
          {"bg_foundry_mid", "mid", fmid, 900, 1},
          {"bg_foundry_near", "near", fnear, 1000, 0}}) {
        Sheet s(name, centre, 1024);
        std::vector<Canvas> t;
        for (int i = 0; i < 3; ++i)
            t.push_back(foundryYard(style, static_cast<uint64_t>(seed + i * 13), stacks));
        s.add(tag, t, 1000);
        if (!s.write(dir, error)) return false;
    }
    // Stage 3: the dam under a storm.
    {
        Sheet s("bg_flood_sky", centre, 1024);
        std::vector<Canvas> sky;
        for (int i = 0; i < 3; ++i) sky.push_back(stormSky(90 + static_cast<uint64_t>(i)));
        s.add("sky", sky, 1000);
        if (!s.write(dir, error)) return false;
    }
    const Rgba slate0 = rgb(0x101a24), slate1 = rgb(0x1a2a38), slate2 = rgb(0x2a4050);
    const SkylineStyle dfar{rgb(0x3a5870), slate2, kSteel2, kTeal3, kSteel2, slate1,
                            140,           205,    30,      60,     232,     0.1,
                            false,         kTeal2, kCyan,   6};
    const SkylineStyle dmid{rgb(0x22384a), slate1, kSteel1, kCream, kTeal2, slate0,
                            170,           220,    30,      60,     244,    0.15,
                            false,         kTeal2, kCyan,   10};
    const SkylineStyle dnear{slate0, rgb(0x080e14), slate1, kGold, kTeal2, rgb(0x080e14),
                             205,    236,           30,     64,    254,    0.1,
                             false,  kTeal2,        kCyan,  14};
    for (const auto& [name, tag, style, seed, gates] :
         {std::tuple{"bg_flood_far", "far", dfar, 1100, false},
          {"bg_flood_mid", "mid", dmid, 1200, true},
          {"bg_flood_near", "near", dnear, 1300, false}}) {
        Sheet s(name, centre, 1024);
        std::vector<Canvas> t;
        for (int i = 0; i < 3; ++i)
            t.push_back(damWall(style, static_cast<uint64_t>(seed + i * 13), gates));
        s.add(tag, t, 1000);
        if (!s.write(dir, error)) return false;
    }
    // Stage 5: masts over the city before dawn.
    {
        Sheet s("bg_tower_sky", centre, 1024);
        std::vector<Canvas> sky;
        for (int i = 0; i < 3; ++i) sky.push_back(dawnSky(110 + static_cast<uint64_t>(i)));
        s.add("sky", sky, 1000);
        if (!s.write(dir, error)) return false;
    }
    const Rgba night0 = rgb(0x0c1028), night1 = rgb(0x161c3e), night2 = rgb(0x28305c);
    const SkylineStyle tfar{night2, night1, rgb(0x4a4a86), kGold, kCream, night1, 100, 150, 8, 20, 236, 0.35, false, kRed1, kCyan, 3};
    const SkylineStyle tmid{night1, night0, night2, kGold, kOrange2, night0, 115, 165, 10, 26, 246, 0.3, false, kRed1, kCyan, 4};
    const SkylineStyle tnear{night0, rgb(0x060814), night1, kOrange2, kGold, rgb(0x060814), 135, 185, 14, 30, 254, 0.2, false, kRed1, kCyan, 6};
    for (const auto& [name, tag, style, seed, masts, width] :
         {std::tuple{"bg_tower_far", "far", tfar, 1400, 1, 10}, {"bg_tower_mid", "mid", tmid, 1500, 1, 16},
          {"bg_tower_near", "near", tnear, 1600, 2, 24}}) {
        Sheet s(name, centre, 1024);
        std::vector<Canvas> t;
        for (int i = 0; i < 3; ++i)
            t.push_back(mastLayer(style, static_cast<uint64_t>(seed + i * 13), masts, width, kRed2));
        s.add(tag, t, 1000);
        if (!s.write(dir, error)) return false;
    }
    // Stage 6: the machine halls round the core.
    {
        Sheet s("bg_core_sky", centre, 1024);
        std::vector<Canvas> sky;
        for (int i = 0; i < 3; ++i) sky.push_back(coreSky(130 + static_cast<uint64_t>(i)));
        s.add("sky", sky, 1000);
        s.add("core", {coreGlow()}, 1000);
        if (!s.write(dir, error)) return false;
    }
    for (const auto& [name, tag, body, shade, glow, glow2, seed, top, base, cols] :
         {std::tuple{"bg_core_far", "far", rgb(0x2a1444), rgb(0x1c0c30), rgb(0x9a3ac8), rgb(0x5a2a8a), 1700, 120, 232, 4},
          {"bg_core_mid", "mid", rgb(0x1c0e30), rgb(0x120822), rgb(0xf05ad0), kCyan, 1800, 160, 244, 3},
          {"bg_core_near", "near", rgb(0x10081c), rgb(0x0a0412), kCyan, rgb(0xf05ad0), 1900, 200, 254, 2}}) {
        Sheet s(name, centre, 1024);
        std::vector<Canvas> t;
        for (int i = 0; i < 3; ++i)
            t.push_back(coreMachines(body, shade, glow, glow2, static_cast<uint64_t>(seed + i * 13), top, base, cols));
        s.add(tag, t, 1000);
        if (!s.write(dir, error)) return false;
    }
    return true;
}

}  // namespace art

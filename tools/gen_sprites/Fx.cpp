// Small effects: the hero's dust puffs and the dash sparks and trails.
#include <cmath>
#include <vector>

#include "tools/gen_sprites/Palette.h"
#include "tools/gen_sprites/Sheet.h"
#include "tools/gen_sprites/Sprites.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Dust: a lavender grey that sits well on both the violet dusk and the dark streets.
constexpr Rgba kDust0 = rgb(0x6a5a92), kDust1 = rgb(0xa696c4), kDust2 = rgb(0xdcd0ea);

/// A round puff of dust, three tones lit from the upper left.
void puff(Canvas& c, double x, double y, double r) {
    if (r < 0.7) {
        c.set(static_cast<int>(x), static_cast<int>(y), kDust1);
        return;
    }
    c.disc(x, y, r, kDust0);
    c.disc(x - 0.3, y - 0.4, r - 0.7, kDust1);
    if (r > 1.6) c.disc(x - 0.7, y - 0.9, r * 0.45, kDust2);
}

using PuffFn = void (*)(Canvas&, double t, int frame);

std::vector<Canvas> dustFrames(int n, int w, int h, PuffFn fn, uint64_t seed) {
    std::vector<Canvas> out;
    for (int i = 0; i < n; ++i) {
        Canvas c(w, h);
        const double t = static_cast<double>(i) / (n - 1);
        fn(c, t, i);
        // The last frames thin out instead of fading, so the effect keeps hard pixels.
        if (t > 0.55) c.dissolve((t - 0.55) * 1.3, seed + static_cast<uint64_t>(i));
        out.push_back(c);
    }
    return out;
}

void runDust(Canvas& c, double t, int) {
    // Kicked up behind the heel, drifting back and up. Frame origin: bottom centre is the foot.
    const double r = 3.2 - 2.2 * t;
    puff(c, 16 - 5 * t, 13 - 3 * t, r);
    puff(c, 19 - 7 * t, 14 - 1.5 * t, r * 0.75);
    puff(c, 13 - 3 * t, 14.5 - 4 * t, r * 0.55);
}

void jumpDust(Canvas& c, double t, int) {
    const double r = 3.0 - 2.0 * t;
    for (int s : {-1, 1}) {
        puff(c, 16 + s * (3 + 8 * t), 14 - 1.5 * t, r);
        puff(c, 16 + s * (1 + 5 * t), 13 - 4 * t, r * 0.7);
    }
    if (t < 0.5) c.vline(16, static_cast<int>(9 - 6 * t), 13, kDust2);
}

void landingDust(Canvas& c, double t, int) {
    const double r = 2.8 - 1.6 * t;
    for (int s : {-1, 1}) {
        puff(c, 16 + s * (2 + 11 * t), 14.5 - 1.0 * t, r);
        puff(c, 16 + s * (5 + 8 * t), 13.5 - 2.5 * t, r * 0.8);
        puff(c, 16 + s * (1 + 4 * t), 14 - 2.0 * t, r * 0.6);
    }
}

void dodgeDust(Canvas& c, double t, int) {
    // A long low cloud left behind the slide.
    const double r = 2.6 - 1.4 * t;
    for (int k = 0; k < 4; ++k) puff(c, 20 - k * 4 - 6 * t, 14 - 0.4 * k - 2 * t * (k % 2), r * (1 - 0.12 * k));
}

void wallSlideDust(Canvas& c, double t, int frame) {
    // Grit scraped off the wall (to the right), trickling down and away.
    const double r = 2.2 - 1.4 * t;
    puff(c, 18 - 3 * t, 8 + 5 * t, r);
    puff(c, 20 - 5 * t, 10 + 4 * t, r * 0.7);
    if (frame % 2 == 0) c.set(static_cast<int>(17 - 6 * t), static_cast<int>(6 + 8 * t), kDust2);
}

void wallJumpDust(Canvas& c, double t, int) {
    // A burst off the wall at the right edge, thrown back to the left.
    const double r = 3.0 - 2.0 * t;
    for (int k = 0; k < 3; ++k) {
        const double a = kPi * (0.75 + 0.25 * k);
        puff(c, 24 + std::cos(a) * (2 + 9 * t), 8 + std::sin(a) * (2 + 5 * t), r * (1 - 0.15 * k));
    }
}

void airSlamDust(Canvas& c, double t, int) {
    const double r = 3.4 - 2.0 * t;
    for (int s : {-1, 1}) {
        puff(c, 16 + s * (3 + 12 * t), 14 - 0.5 * t, r);
        puff(c, 16 + s * (2 + 7 * t), 12.5 - 4 * t, r * 0.8);
        puff(c, 16 + s * (6 + 9 * t), 13 - 2.5 * t, r * 0.6);
    }
    if (t < 0.6) {
        // The shock line along the ground.
        const int half = static_cast<int>(4 + 14 * t);
        c.hline(16 - half, 16 + half, 15, kDust2);
    }
}

void parrySpark(Canvas& c, double t, int frame) {
    // A four-pointed flash of steel, white at the core with a gold rim.
    const double len = frame == 0 ? 4 : 7 - 4 * t;
    const int cx = 16, cy = 8;
    const Rgba rim = pal::kGold, core = pal::kWhite;
    for (int d = 1; d <= static_cast<int>(len); ++d) {
        const Rgba col = d > len * 0.6 ? rim : core;
        c.set(cx + d, cy, col);
        c.set(cx - d, cy, col);
        if (d <= len * 0.7) {
            c.set(cx, cy + d, col);
            c.set(cx, cy - d, col);
        }
    }
    if (frame < 3) {
        const int dd = frame + 2;
        for (int s : {-1, 1}) {
            c.set(cx + s * dd, cy - dd, rim);
            c.set(cx + s * dd, cy + dd, rim);
        }
    }
    c.disc(cx + 0.5, cy + 0.5, frame == 1 ? 2.2 : 1.4, core);
    if (frame == 1) c.ring(cx + 0.5, cy + 0.5, 5, 6, pal::kOrange2);
}

// Dash looks, in the order of the dash colour numbers (1 default .. 5 RGB).
struct DashLook {
    const char* name;
    Rgba core, mid, outer;
};
const DashLook kLooks[] = {
    {"default", pal::kWhite, pal::kCyan, pal::kTeal2},
    {"red", rgb(0xffe6dc), pal::kRed2, pal::kRed1},
    {"green", rgb(0xf0ffdc), pal::kGreen, pal::kLeaf2},
    {"yellow", rgb(0xfffbe6), pal::kYellow, pal::kOrange2},
    // Greys only: the game tints these at run time through the colour wheel.
    {"rgb", rgb(0xffffff), rgb(0xdcdcdc), rgb(0xaaaaaa)},
};

std::vector<Canvas> sparkFrames(const DashLook& l) {
    // A diamond spark that flares and shrinks.
    const double size[4] = {2, 3.5, 2.5, 1.2};
    std::vector<Canvas> out;
    for (int i = 0; i < 4; ++i) {
        Canvas c(8, 8);
        const double s = size[i];
        c.polygon({{4 - s, 4}, {4, 4 - s}, {4 + s, 4}, {4, 4 + s}}, l.outer);
        if (s > 1.5) c.polygon({{4 - s + 1, 4}, {4, 4 - s + 1}, {4 + s - 1, 4}, {4, 4 + s - 1}}, l.mid);
        c.rect(3, 3, 2, 2, i == 3 ? l.mid : l.core);
        if (i == 1) {
            c.set(0, 4, l.outer);
            c.set(7, 3, l.outer);
        }
        out.push_back(c);
    }
    return out;
}

std::vector<Canvas> trailFrames(const DashLook& l) {
    // A 16 x 6 streak: bright at the head (right), thinning into a dotted tail (left). The three
    // frames fade it out; segments are laid end to end along the dash.
    std::vector<Canvas> out;
    for (int i = 0; i < 3; ++i) {
        Canvas c(16, 6);
        const int start = i * 4;
        for (int x = start; x < 16; ++x) {
            const double k = static_cast<double>(x - start) / (16 - start);
            const int half = k > 0.66 ? 2 : (k > 0.3 ? 1 : 0);
            if (k < 0.3 && x % 2) continue;
            c.vline(x, 3 - half, 2 + half, l.outer);
            if (half >= 1) c.vline(x, 3 - half + 1, 2 + half - 1, l.mid);
            if (k > 0.5) c.set(x, 2, l.core), c.set(x, 3, k > 0.8 ? l.core : l.mid);
        }
        if (i == 2) c.dissolve(0.35, 77);
        out.push_back(c);
    }
    return out;
}

std::vector<Canvas> accelFrames() {
    // The speed spark behind the hero after a dash: a warm flicker of short streaks.
    std::vector<Canvas> out;
    for (int i = 0; i < 4; ++i) {
        Canvas c(16, 16);
        Rng rng(900 + static_cast<uint64_t>(i));
        for (int k = 0; k < 5; ++k) {
            const int y = 3 + rng.range(0, 9);
            const int x0 = rng.range(1, 7), len = rng.range(3, 7);
            c.hline(x0, x0 + len, y, k % 2 ? pal::kOrange1 : pal::kOrange2);
            c.set(x0 + len, y, pal::kGold);
            c.set(x0 + len + 1, y, pal::kCream);
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

bool writeDust(const std::string& dir, std::string& error) {
    // Origin at the bottom centre of a 32 x 16 frame: the point the game spawns the puff at.
    Sheet s("dust", {0.5, 0.0});
    s.add("rundust", dustFrames(5, 32, 16, runDust, 11), 70);
    s.add("jumpdust", dustFrames(5, 32, 16, jumpDust, 21), 70);
    s.add("landingdust", dustFrames(5, 32, 16, landingDust, 31), 70);
    s.add("dodgedust", dustFrames(5, 32, 16, dodgeDust, 41), 80);
    s.add("wallslidedust", dustFrames(5, 32, 16, wallSlideDust, 51), 70);
    s.add("walljumpdust", dustFrames(5, 32, 16, wallJumpDust, 61), 70);
    s.add("airslamdust", dustFrames(6, 32, 16, airSlamDust, 71), 70);
    s.add("parry", dustFrames(4, 32, 16, parrySpark, 81), 60, Pivot{0.5, 0.5});
    return s.write(dir, error);
}

bool writeDashFx(const std::string& dir, std::string& error) {
    Sheet s("dashfx", {0.5, 0.5});
    for (const DashLook& l : kLooks) {
        s.add(std::string("spark_") + l.name, sparkFrames(l), 50);
        s.add(std::string("trail_") + l.name, trailFrames(l), 60, Pivot{1.0, 0.5});
    }
    s.add("accel", accelFrames(), 50, Pivot{1.0, 0.5});
    return s.write(dir, error);
}

}  // namespace art

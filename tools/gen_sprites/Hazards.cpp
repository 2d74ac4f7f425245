// Stage hazards and objects: the robot turret and its bullets, the cars and their wheels, the
// wave, the goal portal and the booster strip.
#include <cmath>
#include <vector>

#include "tools/gen_sprites/Palette.h"
#include "tools/gen_sprites/Sheet.h"
#include "tools/gen_sprites/Sprites.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;
using namespace pal;

// ---------------------------------------------------------------- turret

/// The turret facing right: a bolted pedestal, a rounded armoured head and a short barrel whose
/// lens glows. `glow` 0..4 grows the charge light; `recoil` pulls head and barrel back; `flash`
/// draws the muzzle flash.
Canvas turret(int glow, int recoil, bool flash, int blink) {
    Canvas c(40, 32);
    // Pedestal: a foot plate and a neck.
    c.rect(8, 28, 16, 4, kSteel0);
    c.rect(9, 28, 14, 1, kSteel1);
    c.rect(13, 22, 6, 6, kSteel0);
    c.rect(14, 22, 2, 6, kSteel1);
    for (int x : {10, 21}) c.set(x, 30, kSteel2);
    const int hx = -recoil;
    // Head: an armoured dome.
    c.ellipse(15.5 + hx, 17, 8.5, 6.5, kSteel1);
    c.ellipse(14.5 + hx, 15.5, 6.5, 4.5, kSteel2);
    c.ellipse(13.5 + hx, 14.5, 3, 2, kSteel3);
    c.rect(8 + hx, 20, 16, 3, kSteel0);
    c.hline(8 + hx, 23 + hx, 20, kIndigo2);
    // A warning stripe along the side.
    for (int x = 9; x < 22; x += 3) {
        c.set(x + hx, 21, kOrange1);
        c.set(x + 1 + hx, 21, kOrange1);
    }
    // Barrel with a lens at the muzzle (x 27..29, y 15..18).
    const int bx = -recoil * 2;
    c.rect(20 + bx, 14, 8, 5, kSteel0);
    c.rect(20 + bx, 14, 8, 1, kSteel2);
    c.rect(26 + bx, 13, 3, 7, kSteel1);
    const Rgba lensCol[5] = {kRed0, kRed1, kRed2, kOrange2, kCream};
    c.rect(28 + bx, 15, 2, 3, lensCol[std::min(glow, 4)]);
    // A sensor eye on the dome that blinks while idle.
    c.rect(17 + hx, 15, 2, 2, blink ? kRed0 : kRed2);
    c.set(17 + hx, 15, blink ? kRed1 : kCream);
    c.outline(kInk);
    // The charge glow is drawn outside the outline: a ring of light that grows round the lens.
    if (glow > 0) {
        const double r = 1.5 + glow * 1.2;
        const Rgba ring = glow >= 3 ? kOrange2 : kRed2;
        c.ring(29.5 + bx, 16.5, r - 0.8, r, ring);
        if (glow >= 2) c.disc(29.5 + bx, 16.5, 1.6, kCream);
    }
    if (flash) {
        c.disc(30.5 + bx, 16.5, 3.2, kOrange2);
        c.disc(30.5 + bx, 16.5, 2, kCream);
        c.hline(27 + bx, 31, 16, kWhite);
    }
    return c;
}

std::vector<Canvas> bulletFrames() {
    // A hot plasma bolt, round so it reads in any direction of flight.
    std::vector<Canvas> out;
    for (int i = 0; i < 2; ++i) {
        Canvas c(8, 8);
        c.disc(4, 4, i == 0 ? 3.6 : 3.2, kRed1);
        c.disc(4, 4, 2.4, kOrange2);
        c.disc(3.6, 3.6, i == 0 ? 1.2 : 1.6, kCream);
        out.push_back(c);
    }
    return out;
}

std::vector<Canvas> thrustFrames() {
    // Exhaust puffs left behind the bolt (its tail is to the left of the pivot).
    std::vector<Canvas> out;
    for (int i = 0; i < 3; ++i) {
        Canvas c(8, 8);
        const double r = 2.8 - i * 0.8;
        c.disc(4 - i * 0.5, 4, r, i == 0 ? kOrange1 : kViolet1);
        c.disc(4 - i * 0.5, 3.7, r - 1.0, i == 0 ? kOrange2 : kMauve);
        if (i == 2) c.dissolve(0.4, 5);
        out.push_back(c);
    }
    return out;
}

std::vector<Canvas> impactFrames() {
    std::vector<Canvas> out;
    for (int i = 0; i < 4; ++i) {
        Canvas c(16, 16);
        const double r = 2.5 + i * 1.7;
        if (i < 2) {
            c.disc(8, 8, r, i == 0 ? kCream : kOrange2);
            c.disc(8, 8, r - 1.5, kWhite);
        } else {
            c.ring(8, 8, r - 1.2, r, i == 2 ? kOrange1 : kRed1);
        }
        // Shards flying out along the diagonals.
        for (int k = 0; k < 8; ++k) {
            const double a = k * kPi / 4 + 0.3;
            const double d = 3 + i * 1.8;
            c.set(static_cast<int>(8 + std::cos(a) * d), static_cast<int>(8 + std::sin(a) * d), i < 2 ? kGold : kOrange1);
        }
        if (i == 3) c.dissolve(0.45, 9);
        out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------- cars

struct CarLook {
    const char* name;
    Rgba dark, body, light;
    bool taxi, van;
};

/// A car body 64 x 24, facing right, with empty arches where the wheel sprites go.
Canvas carBody(const CarLook& k) {
    Canvas c(64, 24);
    const double roof = k.taxi ? 3 : 1, glass = roof + 1;
    // Lower body, then the cabin (the van's is tall and long).
    c.polygon({{3, 8}, {58, 8}, {62, 11}, {62, 20}, {2, 20}, {2, 10}}, k.body);
    if (k.van)
        c.polygon({{5, 0}, {44, 0}, {51, 8}, {4, 8}}, k.body);
    else
        c.polygon({{15, roof}, {37, roof}, {45, 8}, {10, 8}}, k.body);
    // Shading: a light crease along the shoulder, a dark sill.
    c.hline(3, 59, 9, k.light);
    c.rect(2, 18, 61, 2, k.dark);
    // Windows: the dusk sky reflected in the glass.
    if (k.van) {
        c.polygon({{30, 2}, {43, 2}, {48, 7}, {30, 7}}, kIndigo2);
        c.polygon({{31, 2}, {36, 2}, {33, 7}, {31, 7}}, kViolet1);
        c.rect(8, 2, 18, 5, kIndigo2);
        c.rect(9, 2, 4, 5, kViolet1);
    } else {
        c.polygon({{17, glass}, {25, glass}, {25, 7}, {13, 7}}, kIndigo2);
        c.polygon({{27, glass}, {36, glass}, {42, 7}, {27, 7}}, kIndigo2);
        c.polygon({{18, glass}, {21, glass}, {18, 7}, {16, 7}}, kViolet1);
        c.polygon({{28, glass}, {32, glass}, {29, 7}, {28, 7}}, kViolet1);
    }
    // Door line and handle.
    c.vline(k.van ? 28 : 26, 8, 17, k.dark);
    c.hline(k.van ? 30 : 28, k.van ? 32 : 30, 10, k.dark);
    // Lights: head lamp at the front (right), tail lamp at the back; bumpers.
    c.rect(59, 11, 3, 2, kCream);
    c.set(61, 11, kWhite);
    c.rect(2, 11, 2, 3, kRed1);
    c.rect(56, 18, 7, 2, kSteel1);
    c.rect(2, 18, 5, 2, kSteel1);
    if (k.taxi) {
        c.rect(21, 1, 9, 2, kCream);
        c.rect(22, 1, 7, 1, kOrange1);
        for (int x = 4; x < 60; x += 4) c.rect(x, 14, 2, 1, kInk);
    }
    // Wheel arches cut out of the body; wheels of radius 6 sit at x 14 and 50, y 18.
    for (int wx : {14, 50})
        for (int y = 10; y < 24; ++y)
            for (int x = wx - 8; x <= wx + 8; ++x) {
                const double dx = x + 0.5 - wx, dy = y + 0.5 - 18;
                if (dx * dx + dy * dy <= 7.0 * 7.0) c.set(x, y, kClear);
            }
    c.outline(kInk);
    return c;
}

Canvas wheel() {
    // Radius 6: a tyre, a steel rim and one bright spoke, so turning shows.
    Canvas c(12, 12);
    c.disc(6, 6, 6, kInk);
    c.disc(6, 6, 5, kIndigo1);
    c.ring(6, 6, 4.2, 5, kIndigo2);
    c.disc(6, 6, 3.3, kSteel1);
    c.disc(6, 6, 2.2, kSteel0);
    c.rect(5, 2, 2, 4, kSteel3);
    c.rect(5, 5, 2, 2, kSteel2);
    c.set(3, 8, kSteel2);
    c.set(8, 8, kSteel2);
    return c;
}

// ---------------------------------------------------------------- wave

constexpr Rgba kWater0 = rgb(0x1c2459), kWater1 = rgb(0x1f4f86), kWater2 = rgb(0x2683a6), kWater3 = rgb(0x4ec4c8);
constexpr Rgba kFoam0 = rgb(0xa9e8e4), kFoam1 = rgb(0xe9fbf6);

/// The colours of a wall of water (dark to light, then the foam) or of the core's plasma.
struct FlowLook {
    Rgba deep, body, light, streak, foam, crest;
};
constexpr FlowLook kWaterLook{kWater0, kWater1, kWater2, kWater3, kFoam0, kFoam1};
constexpr FlowLook kPlasmaLook{rgb(0x3a0c4a), rgb(0x7a1a8a), rgb(0xc838b0), rgb(0xff7ae0),
                               rgb(0xffb8f4), rgb(0xfff4ff)};

/// Body tile 32 x 32, seamless both ways; the pattern scrolls down by 8 px a frame.
Canvas waveBody(int frame, const FlowLook& look) {
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double yy = y - frame * 8;
            const double v = std::sin(2 * kPi * x / 32 + 2.2 * std::sin(2 * kPi * yy / 32)) +
                             0.5 * std::sin(2 * kPi * (2 * x + yy) / 32);
            c.set(x, y, v > 0.85 ? look.light : v < -0.7 ? look.deep : look.body);
        }
    // Light streaks running down the wall.
    for (int k = 0; k < 4; ++k) {
        const int x = 3 + k * 8;
        for (int s = 0; s < 4; ++s) {
            const int y = ((k * 11 + s + frame * 8) % 32 + 32) % 32;
            c.set(x, y, (k & 1) ? look.streak : look.light);
        }
    }
    return c;
}

/// Foam edge 16 x 32 at the wall's right side, repeating vertically.
Canvas waveFoam(int frame, const FlowLook& look) {
    Canvas c(16, 32);
    for (int y = 0; y < 32; ++y) {
        const double yy = y - frame * 8;
        const double edge = 9 + 2.5 * std::sin(yy * 2 * kPi / 32) + 1.5 * std::sin(yy * 6 * kPi / 32 + 1.0);
        for (int x = 0; x < 16; ++x) {
            if (x > edge) continue;
            Rgba col = x < edge - 7 ? look.body : x < edge - 5 ? look.light : x < edge - 3 ? look.streak : x < edge - 1 ? look.foam : look.crest;
            c.set(x, y, col);
        }
        c.set(static_cast<int>(edge) + 1, y, look.foam);
    }
    // Bubbles and flecks just ahead of the front.
    Rng rng(300 + static_cast<uint64_t>(frame));
    for (int n = 0; n < 9; ++n) {
        const int y = rng.range(0, 31);
        const int x = rng.range(11, 15);
        c.set(x, y, n % 3 ? look.crest : look.foam);
    }
    return c;
}

std::vector<Canvas> sprayFrames() {
    std::vector<Canvas> out;
    for (int i = 0; i < 4; ++i) {
        Canvas c(8, 8);
        const double r = 2.6 - i * 0.5;
        c.disc(3.5 + i * 0.5, 4 - i * 0.5, r, kFoam0);
        c.disc(3.2 + i * 0.5, 3.6 - i * 0.5, r - 1, kFoam1);
        if (i >= 2) c.dissolve(0.3 * (i - 1), 40 + static_cast<uint64_t>(i));
        out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------- portal

Canvas portal(int frame) {
    Canvas c(32, 48);
    const double cx = 16, cy = 22, rx = 10, ry = 17;
    // Swirl: bands of teal and violet turning with the frame.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) continue;
            const double a = std::atan2(dy, dx);
            const double s = std::sin(a * 2 + d * 7 - frame * kPi / 3);
            Rgba col;
            if (d > 0.85) col = kTeal3;
            else if (d < 0.22) col = kWhite;
            else if (s > 0.55) col = d < 0.5 ? kTeal3 : kTeal2;
            else if (s > -0.2) col = kViolet1;
            else col = d < 0.45 ? kViolet2 : kIndigo2;
            c.set(x, y, col);
        }
    c.ring(cx, cy, 10.2, 11.2, kTeal1);
    // A stone-and-steel plinth the portal stands on.
    c.rect(5, 40, 22, 8, kSteel0);
    c.rect(6, 40, 20, 2, kSteel2);
    c.rect(7, 42, 18, 1, kSteel1);
    c.rect(14, 44, 4, 2, kTeal2);
    c.set(15, 44, kTeal3);
    c.outline(kInk);
    // Motes rising round the ring.
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2 + frame * kPi / 6;
        const int x = static_cast<int>(cx + std::cos(a) * 13);
        const int y = static_cast<int>(cy + std::sin(a) * 19) - frame % 2;
        if (y >= 0 && y < 40) c.set(x, y, k % 2 ? kTeal3 : kMauve);
    }
    return c;
}

// ---------------------------------------------------------------- booster

Canvas booster(int frame) {
    // A 16 x 8 floor strip that tiles side by side; two chevrons per tile scroll right 2 px a
    // frame, so four frames make one seamless loop.
    Canvas c(16, 8);
    c.rect(0, 0, 16, 8, kIndigo1);
    c.hline(0, 15, 0, kSteel1);
    c.hline(0, 15, 7, kInk);
    const int shape[6] = {0, 1, 2, 2, 1, 0};
    for (int k = 0; k < 2; ++k) {
        const int base = k * 8 + frame * 2;
        for (int r = 0; r < 6; ++r) {
            const int x = base + shape[r];
            c.set((x + 14) % 16, 1 + r, kOrange0);  // the glow it leaves behind
            c.set((x + 15) % 16, 1 + r, kOrange1);
            c.set((x + 16) % 16, 1 + r, kGold);
        }
    }
    return c;
}

}  // namespace

bool writeTurret(const std::string& dir, std::string& error) {
    // Frames are 40 x 32 so the charge glow fits; the pivot is the middle of the foot plate
    // (x 16) and the muzzle is at pixel (30, 16).
    Sheet s("turret", {0.4, 0.0});
    s.add("idle", {turret(0, 0, false, 0), turret(0, 0, false, 1)}, 400);
    s.add("charge", {turret(1, 0, false, 0), turret(2, 0, false, 0), turret(3, 0, false, 0), turret(4, 0, false, 0)}, 310);
    s.add("fire", {turret(0, 1, true, 0), turret(0, 1, false, 0), turret(0, 0, false, 0)}, 60);
    s.add("bullet", bulletFrames(), 80, Pivot{0.5, 0.5});
    s.add("bulletthrust", thrustFrames(), 70, Pivot{0.5, 0.5});
    s.add("impact", impactFrames(), 60, Pivot{0.5, 0.5});
    return s.write(dir, error);
}

bool writeCar(const std::string& dir, std::string& error) {
    const CarLook looks[] = {
        {"sedan", kRed0, kRed1, kRed2, false, false},
        {"taxi", kOrange1, kGold, kCream, true, false},
        {"van", kTeal0, kTeal1, kTeal2, false, true},
    };
    // Bodies pivot at the bottom centre; wheels (radius 6 px) centre at (14, 18) and (50, 18).
    Sheet s("car", {0.5, 0.0});
    for (const CarLook& k : looks) s.add(k.name, {carBody(k)}, 1000);
    s.add("wheel", {wheel()}, 1000, Pivot{0.5, 0.5});
    return s.write(dir, error);
}

bool writeWave(const std::string& dir, std::string& error) {
    Sheet s("wave", {0.5, 0.5});
    std::vector<Canvas> body, foam;
    for (int i = 0; i < 4; ++i) {
        body.push_back(waveBody(i, kWaterLook));
        foam.push_back(waveFoam(i, kWaterLook));
    }
    s.add("body", body, 110);
    s.add("foam", foam, 110, Pivot{0.0, 0.5});
    s.add("spray", sprayFrames(), 80);
    if (!s.write(dir, error)) return false;

    // The core's plasma surge: the same flowing wall in magenta and white.
    Sheet p("surge", {0.5, 0.5});
    std::vector<Canvas> pbody, pfront;
    for (int i = 0; i < 4; ++i) {
        pbody.push_back(waveBody(i, kPlasmaLook));
        pfront.push_back(waveFoam(i, kPlasmaLook));
    }
    p.add("body", pbody, 90);
    p.add("front", pfront, 90, Pivot{0.0, 0.5});
    return p.write(dir, error);
}

bool writePortal(const std::string& dir, std::string& error) {
    std::vector<Canvas> frames;
    for (int i = 0; i < 6; ++i) frames.push_back(portal(i));
    Sheet s("portal", {0.5, 0.0});
    s.add("idle", frames, 90);
    return s.write(dir, error);
}

bool writeBooster(const std::string& dir, std::string& error) {
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(booster(i));
    Sheet s("booster", {0.5, 0.0});
    s.add("idle", frames, 80);
    return s.write(dir, error);
}

}  // namespace art

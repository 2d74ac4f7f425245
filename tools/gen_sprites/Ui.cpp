// Interface art: 16 x 16 icons, a nine-slice panel, button frames, the joystick, the cooldown
// ring and the input glyphs beside prompts (a key cap, the gamepad's face buttons and d-pad).
// Icons are cream shapes with a dark outline so they read on any button.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/gen_sprites/Palette.h"
#include "tools/gen_sprites/Sheet.h"
#include "tools/gen_sprites/Sprites.h"

namespace art {

namespace {

using namespace pal;
constexpr double kPi = 3.14159265358979323846;

const Rgba kFace = kCream, kFaceShade = kSteel2;

Canvas done(Canvas c) {
    c.outline(kInk);
    return c;
}

Canvas iconJump() {
    Canvas c(16, 16);
    c.polygon({{8, 1}, {14, 7}, {10.5, 7}, {10.5, 11}, {5.5, 11}, {5.5, 7}, {2, 7}}, kFace);
    c.vline(10, 7, 10, kFaceShade);
    c.rect(2, 13, 12, 2, kTeal2);
    return done(c);
}

Canvas iconDash() {
    Canvas c(16, 16);
    for (int k = 0; k < 2; ++k) {
        const double x = 4 + k * 5;
        c.polygon({{x, 2}, {x + 5, 8}, {x, 14}, {x - 2.5, 14}, {x + 2.5, 8}, {x - 2.5, 2}}, k ? kFace : kCyan);
    }
    c.hline(0, 2, 5, kCyan);
    c.hline(0, 2, 11, kCyan);
    return done(c);
}

Canvas iconSlide() {
    // A low figure streaking along the ground.
    Canvas c(16, 16);
    c.disc(11.5, 6.5, 2.2, kFace);
    c.line(10, 9, 4, 11, kFace, 2);
    c.line(5, 11, 13, 12, kFace, 2);
    c.hline(1, 14, 14, kTeal2);
    c.hline(0, 2, 8, kCyan);
    return done(c);
}

Canvas iconHourglass() {
    Canvas c(16, 16);
    c.rect(3, 1, 10, 2, kWood2);
    c.rect(3, 13, 10, 2, kWood2);
    c.polygon({{4, 3}, {12, 3}, {8.6, 8}, {12, 13}, {4, 13}, {7.4, 8}}, kSteel3);
    c.polygon({{5.5, 4}, {10.5, 4}, {8, 7.5}}, kGold);
    c.polygon({{8, 10}, {10.8, 12.5}, {5.2, 12.5}}, kGold);
    c.vline(8, 8, 10, kGold);
    return done(c);
}

Canvas iconGear() {
    Canvas c(16, 16);
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        const double x = 8 + std::cos(a) * 5.6, y = 8 + std::sin(a) * 5.6;
        c.rect(static_cast<int>(std::lround(x - 1.5)), static_cast<int>(std::lround(y - 1.5)), 3, 3, kFace);
    }
    c.disc(8, 8, 5, kFace);
    c.disc(8, 8, 4, kFaceShade);
    c.disc(7.5, 7.5, 3.2, kFace);
    c.disc(8, 8, 1.8, kClear);
    c.rect(7, 7, 2, 2, kClear);
    return done(c);
}

Canvas iconReplay() {
    Canvas c(16, 16);
    c.ring(8, 8.5, 3.5, 6, kFace);
    // Open the ring at the top right and put an arrow head there.
    for (int y = 0; y < 8; ++y)
        for (int x = 9; x < 16; ++x) c.set(x, y, kClear);
    c.polygon({{8, 0.5}, {13, 3.5}, {8, 6.5}}, kFace);
    return done(c);
}

Canvas iconHome() {
    Canvas c(16, 16);
    c.polygon({{8, 1}, {15, 8}, {1, 8}}, kRose);
    c.rect(3, 8, 10, 6, kFace);
    c.rect(7, 10, 3, 4, kWood1);
    c.rect(4, 9, 2, 2, kTeal2);
    c.rect(11, 3, 2, 4, kRed0);
    return done(c);
}

Canvas iconAd() {
    // A small TV with a play triangle: watch an ad.
    Canvas c(16, 16);
    c.rect(1, 3, 14, 10, kFace);
    c.rect(2, 4, 12, 8, kIndigo2);
    c.polygon({{6, 5.5}, {11, 8}, {6, 10.5}}, kGold);
    c.line(5, 0, 8, 3, kFaceShade, 1);
    c.line(11, 0, 8, 3, kFaceShade, 1);
    c.rect(4, 13, 2, 2, kFaceShade);
    c.rect(10, 13, 2, 2, kFaceShade);
    return done(c);
}

Canvas iconGold() {
    Canvas c(16, 16);
    c.disc(8, 8, 6.5, kOrange1);
    c.disc(7.5, 7.5, 5.5, kGold);
    c.disc(8, 8, 3.5, kOrange2);
    c.rect(7, 5, 2, 6, kGold);
    c.rect(6, 4, 1, 2, kCream);
    c.set(5, 6, kCream);
    return done(c);
}

Canvas iconCrystal() {
    Canvas c(16, 16);
    c.polygon({{8, 1}, {13, 6}, {8, 15}, {3, 6}}, kTeal2);
    c.polygon({{8, 1}, {8, 15}, {3, 6}}, kCyan);
    c.hline(4, 12, 6, kTeal3);
    c.polygon({{6, 6}, {8, 1.5}, {8, 6}}, kWhite);
    c.vline(8, 7, 13, kTeal1);
    return done(c);
}

Canvas iconLock() {
    Canvas c(16, 16);
    c.ring(8, 6, 2.5, 4.5, kFaceShade);
    c.rect(2, 7, 12, 8, kGold);
    c.rect(2, 7, 12, 1, kCream);
    c.rect(2, 13, 12, 2, kOrange1);
    c.rect(7, 9, 2, 4, kInk);
    return done(c);
}

Canvas iconLeaderboard() {
    Canvas c(16, 16);
    c.rect(1, 8, 4, 7, kSteel3);
    c.rect(6, 4, 4, 11, kGold);
    c.rect(11, 10, 4, 5, kOrange2);
    c.rect(7, 6, 2, 1, kCream);
    c.set(8, 1, kGold);
    c.hline(7, 9, 2, kGold);
    return done(c);
}

/// A framed panel: dark glassy fill, a lit teal rim and corner studs. Nine-slice with 8 px borders.
Canvas panel() {
    Canvas c(24, 24);
    c.rect(0, 0, 24, 24, kInk);
    c.rect(1, 1, 22, 22, kViolet0);
    c.rect(2, 2, 20, 20, kIndigo1);
    c.rect(3, 3, 18, 18, kIndigo0);
    c.hline(3, 20, 3, kIndigo2);
    c.hline(2, 21, 1, kTeal2);
    c.hline(2, 21, 22, kIndigo2);
    for (auto [x, y] : {std::pair{2, 2}, {20, 2}, {2, 20}, {20, 20}}) {
        c.rect(x, y, 2, 2, kTeal3);
    }
    return c;
}

/// Button frames 32 x 16 (nine-slice with 5 px borders): raised, pressed (sunk 1 px), disabled.
Canvas button(int state) {
    Canvas c(32, 16);
    const Rgba top = state == 2 ? kSteel1 : kOrange2, face = state == 2 ? kSteel0 : kOrange1,
               low = state == 2 ? kIndigo2 : kOrange0, lip = state == 2 ? kIndigo1 : kRed0;
    const int sink = state == 1 ? 1 : 0;
    c.rect(0, sink, 32, 16 - sink, kInk);
    c.rect(1, 1 + sink, 30, 13 - sink, face);
    c.hline(2, 29, 1 + sink, top);
    c.hline(1, 30, 13, low);
    if (state != 1) c.hline(1, 30, 14, lip);
    else c.hline(1, 30, 14, low);
    c.set(1, 1 + sink, kInk);
    c.set(30, 1 + sink, kInk);
    c.set(0, 15, kClear);
    c.set(31, 15, kClear);
    if (sink) {
        c.set(0, 1, kClear);
        c.set(31, 1, kClear);
    } else {
        c.set(0, 0, kClear);
        c.set(31, 0, kClear);
    }
    return c;
}

Canvas joystickBase() {
    Canvas c(48, 48);
    c.disc(24, 24, 23.5, kInk);
    c.disc(24, 24, 22.5, kIndigo2);
    c.disc(24, 24, 21, kIndigo1);
    c.ring(24, 24, 15, 16, kViolet0);
    // Direction notches.
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        const double x = 24 + std::cos(a) * 18.5, y = 24 + std::sin(a) * 18.5;
        c.disc(x, y, 1.6, kTeal2);
    }
    return c;
}

Canvas joystickKnob() {
    Canvas c(24, 24);
    c.disc(12, 12, 11.5, kInk);
    c.disc(12, 12, 10.5, kTeal1);
    c.disc(11, 11, 8.5, kTeal2);
    c.disc(9.5, 9.5, 3.5, kTeal3);
    c.ring(12, 12, 9.5, 10.5, kTeal0);
    return c;
}

std::vector<Canvas> cooldownRing() {
    // Frame k shows k eighths of the wait left, clockwise from the top: frame 0 is ready.
    std::vector<Canvas> out;
    for (int k = 0; k <= 8; ++k) {
        Canvas c(16, 16);
        c.ring(8, 8, 5, 7.5, kInk);
        c.ring(8, 8, 5.5, 7, kIndigo2);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < 5.5 || d > 7) continue;
                double a = std::atan2(dx, -dy);  // 0 at the top, clockwise
                if (a < 0) a += 2 * kPi;
                if (a < k * 2 * kPi / 8) c.set(x, y, kOrange2);
            }
        if (k == 0) c.ring(8, 8, 5.5, 7, kTeal2);
        out.push_back(c);
    }
    return out;
}


/// A keyboard key cap, 16 x 16, nine-slice with 5 px borders: the game writes the bound key's
/// name on its face. A light face over a darker skirt, so it reads as a key pressed from above.
Canvas keyCap() {
    Canvas c(16, 16);
    c.rect(0, 1, 16, 15, kInk);
    c.rect(1, 0, 14, 16, kInk);
    c.rect(1, 1, 14, 14, kSteel1);   // the skirt
    c.rect(2, 1, 12, 11, kSteel3);   // the face
    c.hline(3, 12, 1, kWhite);       // lit top edge
    c.vline(2, 2, 11, kWhite);
    c.hline(2, 13, 12, kSteel2);     // the face's lower edge
    c.hline(1, 14, 14, kSteel0);
    return c;
}

/// 5 x 7 pixel letters for the gamepad's face buttons.
void letter(Canvas& c, char ch, int x0, int y0, Rgba col) {
    static constexpr const char* kA[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static constexpr const char* kB[7] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
    static constexpr const char* kX[7] = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
    static constexpr const char* kY[7] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
    const char* const* rows = ch == 'A' ? kA : ch == 'B' ? kB : ch == 'X' ? kX : kY;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (rows[y][x] == '#') c.set(x0 + x, y0 + y, col);
}

/// A round gamepad face button, 16 x 16, in the colour players know it by, its letter in cream.
Canvas padButton(char ch, Rgba dark, Rgba mid, Rgba light) {
    Canvas c(16, 16);
    c.disc(8, 8, 7.5, kInk);
    c.disc(8, 8, 6.6, dark);
    c.disc(7.6, 7.4, 5.8, mid);
    c.ring(8, 8, 5.6, 6.6, dark);
    c.set(4, 4, light);
    c.set(5, 3, light);
    letter(c, ch, 6, 5, kCream);
    return c;
}

/// A plain white square, one world unit: tinted and scaled, a solid box (the labs' blocks).
Canvas solid() {
    Canvas c(16, 16);
    c.fill(kWhite);
    return c;
}

/// The gamepad's d-pad, 16 x 16, with its up arm lit: "push up".
Canvas padUp() {
    Canvas c(16, 16);
    c.rect(5, 0, 6, 16, kInk);
    c.rect(0, 5, 16, 6, kInk);
    c.rect(6, 1, 4, 14, kSteel1);
    c.rect(1, 6, 14, 4, kSteel1);
    c.rect(6, 6, 4, 4, kSteel0);
    c.rect(6, 1, 4, 5, kGold);  // the up arm
    c.polygon({{8, 1.5}, {10.5, 4.5}, {5.5, 4.5}}, kCream);
    return c;
}

}  // namespace

bool writeUi(const std::string& dir, std::string& error) {
    Sheet s("ui", {0.5, 0.5});
    s.add("icon_jump", {iconJump()}, 1000);
    s.add("icon_dash", {iconDash()}, 1000);
    s.add("icon_slide", {iconSlide()}, 1000);
    s.add("icon_hourglass", {iconHourglass()}, 1000);
    s.add("icon_options", {iconGear()}, 1000);
    s.add("icon_replay", {iconReplay()}, 1000);
    s.add("icon_lobby", {iconHome()}, 1000);
    s.add("icon_ad", {iconAd()}, 1000);
    s.add("icon_gold", {iconGold()}, 1000);
    s.add("icon_crystal", {iconCrystal()}, 1000);
    s.add("icon_lock", {iconLock()}, 1000);
    s.add("icon_leaderboard", {iconLeaderboard()}, 1000);
    s.add("panel", {panel()}, 1000);
    s.addSlice("panel", 8, 8, 8, 8);
    s.add("button_normal", {button(0)}, 1000);
    s.addSlice("button_normal", 5, 5, 22, 6);
    s.add("button_pressed", {button(1)}, 1000);
    s.addSlice("button_pressed", 5, 5, 22, 6);
    s.add("button_disabled", {button(2)}, 1000);
    s.addSlice("button_disabled", 5, 5, 22, 6);
    s.add("joystick_base", {joystickBase()}, 1000);
    s.add("joystick_knob", {joystickKnob()}, 1000);
    s.add("cooldown", cooldownRing(), 100);
    s.add("key_cap", {keyCap()}, 1000);
    s.addSlice("key_cap", 5, 5, 6, 6);
    s.add("pad_a", {padButton('A', kLeaf0, kLeaf1, kLeaf3)}, 1000);
    s.add("pad_b", {padButton('B', kRed0, kRed1, kRed2)}, 1000);
    s.add("pad_x", {padButton('X', kSteel0, kSteel1, kCyan)}, 1000);
    s.add("pad_y", {padButton('Y', kOrange0, kOrange1, kGold)}, 1000);
    s.add("pad_up", {padUp()}, 1000);
    s.add("solid", {solid()}, 1000);
    return s.write(dir, error);
}

}  // namespace art

namespace art {

namespace {

// One step of the screen fade: a 32 x 32 tile of an ordered (4 x 4 Bayer) dither with `level`
// of 16 cells solid, in white for the fade's image to tint. Tiled over the screen it dissolves
// the picture in and out without partial alpha.
Canvas fadeTile(int level) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (kBayer[y % 4][x % 4] < level) c.set(x, y, rgb(0xffffff));
    return c;
}

}  // namespace

bool writeFade(const std::string& dir, std::string& error) {
    // 17 steps of 60 ms: the picture is clear (or covered) 0.96 s after the trigger, inside the
    // second the fade's canvas stays on.
    std::vector<Canvas> out, in;
    for (int level = 16; level >= 0; --level) out.push_back(fadeTile(level));
    for (int level = 0; level <= 16; ++level) in.push_back(fadeTile(level));
    Sheet s("fade", {0.5, 0.5});
    s.add("out", out, 60);
    s.add("in", in, 60);
    return s.write(dir, error);
}

}  // namespace art

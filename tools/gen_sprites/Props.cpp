// Street props placed along the stages: plants, crates, signs and lamps. All stand on their
// pivot at the bottom centre.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/gen_sprites/Palette.h"
#include "tools/gen_sprites/Sheet.h"
#include "tools/gen_sprites/Sprites.h"

namespace art {

namespace {

using namespace pal;

// Expects `bottom` to be the y of the pot's lower edge and `w` to be even. The polygon halves the
// width as a double and the rim as an int, so an odd `w` would put the rim half a pixel off the
// body. With cx 8, bottom 15, w 8 and h 5, the body tapers from x 4..12 at y 10 to x 5..11 at y
// 15.
void pot(Canvas& c, int cx, int bottom, int w, int h) {
    c.polygon({{cx - w / 2.0, bottom - h + 0.0}, {cx + w / 2.0, bottom - h + 0.0}, {cx + w / 2.0 - 1, bottom + 0.0},
               {cx - w / 2.0 + 1, bottom + 0.0}},
              kOrange0);
    c.hline(cx - w / 2, cx + w / 2 - 1, bottom - h, kOrange1);
    c.vline(cx - w / 2 + 1, bottom - h + 1, bottom - 1, kWood2);
}

// The casts drop fractions, so a leaf starts and ends on whole pixels. Callers pass the stem point
// first and the tip second.
void leaf(Canvas& c, double x0, double y0, double x1, double y1, Rgba col) {
    c.line(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), col, 2);
}

Canvas plantPot() {
    Canvas c(16, 16);
    leaf(c, 8, 10, 3, 4, kLeaf1);
    leaf(c, 8, 10, 13, 3, kLeaf1);
    leaf(c, 8, 10, 8, 1, kLeaf2);
    leaf(c, 7, 10, 2, 8, kLeaf2);
    leaf(c, 8, 10, 13, 8, kLeaf2);
    c.set(8, 2, kLeaf3);
    c.set(4, 5, kLeaf3);
    c.set(12, 4, kLeaf3);
    // Drawn after the leaves so that it covers their roots: they start at y 10, which is also the
    // rim's row (15 - 5).
    pot(c, 8, 15, 8, 5);
    c.outline(kInk);
    return c;
}

Canvas plantTall() {
    // A potted palm, taller than the hero's knee.
    Canvas c(20, 32);
    c.line(10, 24, 10, 9, kWood1, 2);
    // Bark marks fall on rows 11, 14, 17, 20 and 23, ending just above the pot's rim at row 24.
    for (int y = 11; y < 24; y += 3) c.set(10, y, kWood2);
    leaf(c, 10, 8, 2, 12, kLeaf1);
    leaf(c, 10, 8, 18, 12, kLeaf1);
    leaf(c, 10, 8, 4, 3, kLeaf2);
    leaf(c, 10, 8, 16, 3, kLeaf2);
    leaf(c, 10, 8, 10, 1, kLeaf3);
    c.set(2, 13, kLeaf0);
    c.set(18, 13, kLeaf0);
    pot(c, 10, 31, 10, 7);
    c.outline(kInk);
    return c;
}

Canvas plantBush() {
    Canvas c(24, 16);
    c.disc(7, 10, 6, kLeaf1);
    c.disc(16, 10, 6.5, kLeaf1);
    c.disc(11.5, 7, 6, kLeaf2);
    c.disc(9.5, 5.5, 3, kLeaf3);
    c.disc(17, 8, 2.5, kLeaf2);
    // The flat base goes over the lower part of the discs, giving the bush a straight edge to
    // stand on.
    c.rect(2, 13, 20, 3, kLeaf0);
    // The seed is fixed so that the speckles repeat from run to run. Each pass takes two draws, y
    // and then x, in separate statements; as arguments of one call their order would be
    // unspecified, and swapping them would move the speckles.
    Rng rng(12);
    for (int k = 0; k < 8; ++k) {
        const int y = rng.range(4, 12);  // drawn first, as the committed art was
        const int x = rng.range(3, 20);
        c.tint(x, y, k % 2 ? kLeaf3 : kLeaf0);
    }
    c.outline(kInk);
    return c;
}

Canvas plantFlowers() {
    Canvas c(16, 16);
    c.rect(1, 10, 14, 6, kWood0);
    c.hline(1, 14, 10, kWood1);
    for (int x = 3; x < 14; x += 3) {
        c.vline(x, 5, 9, kLeaf1);
        c.set(x + 1, 7, kLeaf2);
    }
    const Rgba petals[4] = {kRose, kGold, kMauve, kOrange2};
    for (int k = 0; k < 4; ++k) {
        // Gives x 3, 6, 9 and 12, the same columns as the stems above, so the two loops must
        // change together. Odd blooms sit one row lower.
        const int x = 3 + k * 3;
        c.rect(x - 1, 3 + (k % 2), 3, 2, petals[k]);
        c.set(x, 3 + (k % 2), kCream);
    }
    c.outline(kInk);
    return c;
}

Canvas crateWood() {
    Canvas c(16, 16);
    c.rect(0, 0, 16, 16, kWood1);
    c.rect(0, 0, 16, 2, kWood2);
    c.rect(0, 14, 16, 2, kWood0);
    // The side strips come after the top and bottom ones and so own the corners: bottom left ends
    // up light and top right dark.
    c.rect(0, 0, 2, 16, kWood2);
    c.rect(14, 0, 2, 16, kWood0);
    c.line(2, 13, 13, 2, kWood2, 2);
    c.line(3, 13, 13, 3, kWood0, 1);
    for (int y = 5; y < 13; y += 4) c.hline(2, 13, y, kWood0);
    for (int p : {1, 14}) {
        c.set(p, 1, kSteel2);
        c.set(p, 14, kSteel2);
    }
    // The crate fills its 16 x 16 canvas to the edges, which leaves the outline no room. Copying
    // it to (1, 1) of an 18 x 18 canvas frees a one-pixel border on each side.
    Canvas o(18, 18);
    o.blit(c, 1, 1);
    o.outline(kInk);
    return o;
}

Canvas crateMetal() {
    Canvas c(16, 16);
    c.rect(0, 0, 16, 16, kSteel1);
    c.rect(0, 0, 16, 1, kSteel3);
    c.rect(0, 0, 1, 16, kSteel2);
    c.rect(15, 0, 1, 16, kSteel0);
    c.rect(0, 15, 16, 1, kSteel0);
    c.rect(3, 4, 10, 8, kSteel0);
    c.rect(4, 5, 8, 6, kSteel1);
    // Hazard stripes on the lid band.
    for (int x = 4; x < 12; x += 2) c.set(x, 7, kGold), c.set(x + 1, 8, kGold);
    c.rect(5, 7, 6, 2, kIndigo1);
    c.hline(5, 10, 7, kGold);
    // Only the first element spells out `std::pair`; the bare braces after it take their type from
    // that one.
    for (auto [x, y] : {std::pair{1, 1}, {14, 1}, {1, 14}, {14, 14}}) c.set(x, y, kSteel3);
    Canvas o(18, 18);
    o.blit(c, 1, 1);
    o.outline(kInk);
    return o;
}

// Crates are 18 px wide and high but placed 16 px apart, so neighbours overlap by two pixels and
// the stack measures 16 + 18 = 34. The upper crate starts at x 8, centred over the two below. Each
// crate brings its own outline, so none is added here.
Canvas crateStack() {
    Canvas c(34, 34);
    Canvas a = crateWood(), b = crateMetal();
    c.blit(a, 0, 16);
    c.blit(b, 16, 16);
    c.blit(crateWood(), 8, 0);
    return c;
}

Canvas barrel() {
    Canvas c(14, 18);
    c.rect(2, 1, 10, 16, kTeal1);
    // A wider, shorter block over the first one makes the barrel bulge: x 1..12 on rows 3 to 14,
    // against x 2..11 at the ends.
    c.rect(1, 3, 12, 12, kTeal1);
    c.vline(3, 1, 16, kTeal2);
    c.vline(4, 3, 14, kTeal3);
    c.vline(10, 1, 16, kTeal0);
    c.vline(11, 3, 14, kTeal0);
    for (int y : {4, 13}) c.hline(1, 12, y, kSteel1);
    c.hline(2, 11, 1, kSteel2);
    c.outline(kInk);
    return c;
}

// Returns the post without an outline, so that the caller can add its board first and ink the
// joined shape once. `postH` has to reach the board: 16 of 28 rows puts the top at row 12, right
// below the arrow board's last row, 11.
Canvas post(int w, int h, int postH) {
    Canvas c(w, h);
    c.rect(w / 2 - 1, h - postH, 2, postH, kSteel0);
    c.vline(w / 2 - 1, h - postH, h - 1, kSteel1);
    c.rect(w / 2 - 3, h - 2, 6, 2, kSteel0);
    return c;
}

Canvas signArrow() {
    Canvas c = post(18, 28, 16);
    c.rect(1, 3, 14, 9, kIndigo1);
    c.hline(1, 14, 3, kIndigo2);
    // A neon arrow pointing right.
    c.hline(3, 11, 7, kTeal3);
    c.hline(3, 11, 8, kTeal2);
    c.line(9, 4, 12, 7, kTeal3, 1);
    c.line(9, 11, 12, 8, kTeal2, 1);
    c.set(13, 7, kTeal3);
    c.outline(kInk);
    return c;
}

Canvas signWarning() {
    Canvas c = post(18, 28, 14);
    c.polygon({{9, 1}, {17, 15}, {1, 15}}, kGold);
    c.polygon({{9, 4}, {14.5, 13.5}, {3.5, 13.5}}, kOrange2);
    c.rect(8, 6, 2, 4, kInk);
    c.rect(8, 11, 2, 2, kInk);
    c.outline(kInk);
    return c;
}

Canvas signNeon() {
    // A shop sign bolted to a wall: a neon cup of noodles with two chopsticks.
    Canvas c(32, 18);
    c.rect(0, 0, 32, 16, kIndigo0);
    c.rect(1, 1, 30, 14, kIndigo1);
    c.ring(16, 4, 8, 9, kRose);
    // Cuts the ring down to a bowl by painting its rose pixels above row 5 in the board's colour.
    // It matches by colour, so anything else in rose on those rows must be drawn after this loop.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 32; ++x)
            if (y < 5 && c.get(x, y) == kRose) c.set(x, y, kIndigo1);
    c.hline(8, 24, 6, kRose);
    c.line(12, 1, 16, 5, kGold, 1);
    c.line(15, 1, 18, 5, kGold, 1);
    for (int x = 3; x < 30; x += 26) c.vline(x, 3, 12, kTeal2);
    c.rect(6, 16, 2, 2, kSteel0);
    c.rect(24, 16, 2, 2, kSteel0);
    c.outline(kInk);
    return c;
}

Canvas signBillboard() {
    Canvas c(48, 40);
    // Two legs and a catwalk.
    c.rect(10, 24, 2, 16, kSteel0);
    c.rect(36, 24, 2, 16, kSteel0);
    c.hline(4, 43, 25, kSteel1);
    // The board: a sunset advert with a soda can.
    c.rect(1, 0, 46, 24, kViolet0);
    // The sky has three bands: violet on rows 1 to 7, rose on 8 to 13 and orange on 14 to 22.
    for (int y = 1; y < 23; ++y) c.hline(2, 45, y, y < 8 ? kViolet1 : y < 14 ? kRose : kOrange1);
    c.disc(12, 14, 6, kGold);
    // Covers the sun from row 16 down, so the disc appears to be setting behind the dark strip.
    c.rect(2, 16, 44, 7, kIndigo2);
    c.rect(30, 5, 8, 14, kTeal1);
    c.rect(30, 5, 2, 14, kTeal3);
    c.rect(30, 8, 8, 3, kCream);
    c.hline(30, 37, 4, kSteel3);
    c.rect(1, 0, 46, 1, kSteel2);
    c.outline(kInk);
    return c;
}

Canvas lampStreet(bool on) {
    Canvas c(20, 52);
    c.rect(9, 8, 2, 42, kSteel0);
    c.vline(9, 8, 49, kSteel1);
    c.rect(6, 48, 8, 4, kSteel0);
    c.hline(6, 13, 48, kSteel1);
    c.line(10, 8, 15, 4, kSteel0, 2);
    c.rect(13, 3, 6, 3, kSteel1);
    c.hline(14, 18, 6, on ? kCream : kSteel2);
    c.outline(kInk);
    // The glow is added after the outline so that its pixels get no ink around them. They lie on
    // rows 7 and 8, just under the lamp head.
    if (on) {
        c.set(15, 7, kGold);
        c.set(17, 7, kGold);
        c.set(16, 8, kOrange2);
    }
    return c;
}

Canvas lampWall() {
    Canvas c(10, 14);
    c.rect(0, 2, 2, 9, kSteel0);
    c.line(2, 4, 5, 4, kSteel0, 1);
    c.rect(4, 4, 5, 6, kOrange1);
    c.rect(5, 5, 3, 4, kGold);
    c.set(6, 6, kCream);
    c.hline(3, 9, 3, kSteel1);
    c.hline(4, 8, 10, kSteel0);
    c.outline(kInk);
    return c;
}

Canvas lampLantern() {
    // A paper lantern on a short cord.
    Canvas c(12, 20);
    c.vline(6, 0, 5, kSteel0);
    c.ellipse(6, 11, 5, 6, kRed1);
    c.ellipse(5.5, 10.5, 3, 4.5, kRed2);
    c.vline(5, 8, 13, kOrange2);
    // The ribs come after the highlights so that they run unbroken across the paper.
    for (int y : {8, 11, 14}) c.hline(2, 10, y, kRed0);
    c.rect(4, 5, 5, 1, kGold);
    c.rect(4, 16, 5, 1, kGold);
    c.vline(6, 17, 19, kGold);
    c.outline(kInk);
    return c;
}

}  // namespace

// Frames are appended in call order, so a tag inserted in the middle shifts the position of the
// frames after it. The result is that of the final write, which also receives `error`.
bool writeProps(const std::string& dir, std::string& error) {
    Sheet s("props", {0.5, 0.0});
    s.add("plant_pot", {plantPot()}, 1000);
    s.add("plant_tall", {plantTall()}, 1000);
    s.add("plant_bush", {plantBush()}, 1000);
    s.add("plant_flowers", {plantFlowers()}, 1000);
    s.add("crate_wood", {crateWood()}, 1000);
    s.add("crate_metal", {crateMetal()}, 1000);
    s.add("crate_stack", {crateStack()}, 1000);
    s.add("barrel", {barrel()}, 1000);
    s.add("sign_arrow", {signArrow()}, 1000);
    s.add("sign_warning", {signWarning()}, 1000);
    s.add("sign_neon", {signNeon()}, 1000);
    s.add("sign_billboard", {signBillboard()}, 1000);
    // A flicker: the lit frame holds for 1400 ms and the dark one for 90 ms. The durations pair
    // with the frames by position.
    s.add("lamp_street", {lampStreet(true), lampStreet(false)}, {1400, 90});
    s.add("lamp_wall", {lampWall()}, 1000);
    // Overrides the sheet's bottom-centre pivot. With y measured from the bottom, 1.0 is the top
    // edge, where the cord starts, so the lantern hangs from its position.
    s.add("lamp_lantern", {lampLantern()}, 1000, Pivot{0.5, 1.0});
    return s.write(dir, error);
}

}  // namespace art

// The stage tileset: dusk-city ground with a teal lit edge, purple brick walls, orange one-way
// catwalks, an icy slide surface and decor. 16 x 16 tiles, 8 to a row.
#include <initializer_list>
#include <string>
#include <tuple>

#include "tools/gen_tiles/Gen.h"

namespace gen {

namespace {

// Paints a tileset of 16 by 16 cells from a fixed palette and derives four stage variants from the
// finished picture. drawTile composes each cell from layered helpers, working through a Tile that
// shifts local coordinates to the right place. Two variants are first reshaped, which finds the
// pixels to replace by their base colours, and then every variant has its base colours swapped for
// its own. The palette constants therefore serve as markers as well as colours, and reshaping has
// to come before recolouring. writeTiles runs the sequence and saves pictures, tilesets and a
// sprite sheet.
constexpr Rgba kInk{24, 20, 37};
// Ground.
constexpr Rgba kEdgeHi{170, 255, 232}, kEdge{64, 214, 190}, kEdgeLo{34, 140, 140};
// These four colours also mark the pixels that reshaped may repaint in ground tiles. A rock detail
// drawn in any other colour would stay in place under the tower's and the core's patterns.
constexpr Rgba kRock{58, 52, 84}, kRockHi{78, 70, 110}, kRockLo{42, 37, 64}, kRockDot{96, 86, 130};
// Walls.
constexpr Rgba kBrick{92, 54, 108}, kBrickHi{122, 76, 140}, kBrickLo{72, 40, 88},
    kMortar{46, 30, 60};
// Catwalk.
constexpr Rgba kPlankHi{255, 214, 130}, kPlank{238, 148, 58}, kPlankLo{190, 96, 40},
    kRivet{255, 236, 180};
// Slide.
constexpr Rgba kIceHi{226, 250, 255}, kIce{92, 168, 236}, kIceStripe{146, 212, 255},
    kIceLo{52, 104, 184};
// Decor.
constexpr Rgba kLeaf{96, 196, 98}, kLeafHi{160, 236, 120}, kLeafLo{50, 130, 76};
// None of the swap tables lists these three colours, nor the ink, metal, wood and concrete ones,
// so whatever is painted with them looks the same in every stage's variant.
constexpr Rgba kPink{255, 110, 160}, kYellow{255, 226, 120}, kGlow{255, 246, 200};
constexpr Rgba kMetal{110, 112, 140}, kMetalHi{170, 172, 200}, kMetalLo{70, 70, 96};
constexpr Rgba kWood{168, 104, 60}, kWoodHi{210, 146, 86}, kWoodLo{112, 64, 40};
// Overpass concrete and asphalt.
constexpr Rgba kConcHi{156, 154, 196}, kConc{118, 114, 158}, kConcLo{86, 82, 122},
    kConcDark{58, 54, 88}, kAsphalt{40, 36, 58}, kTunnel{20, 14, 34}, kTunnelLamp{255, 170, 80};

// A window onto one cell of the sheet: it adds the cell's origin to local coordinates from 0 to
// 15. It does not clip, so a larger or negative coordinate would land in a neighbouring tile. It
// holds a reference to the image, which must outlive it.
struct Tile {
    Image& img;
    int ox, oy;
    void set(int x, int y, Rgba c) const { img.set(ox + x, oy + y, c); }
    void fill(int x, int y, int w, int h, Rgba c) const { img.fill(ox + x, oy + y, w, h, c); }
    void stamp(const std::vector<std::string>& rows, const std::string& keys,
               const std::vector<Rgba>& colors) const {
        img.stamp(ox, oy, rows, keys, colors);
    }
};

// Fills the whole cell, so it has to run before any edge is drawn. Callers pass the tile id as the
// seed, which gives each ground tile its own grain while every copy of that tile looks the same.
void rock(const Tile& t, int seed) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t n = noise(x, y, seed);
            Rgba c = kRock;
            // The hash runs from 0 to 255: 0 to 39 gives a dark pixel, 236 to 255 a bright dot,
            // 201 to 235 a light one, and the rest plain rock. The test for 235 has to precede the
            // one for 200, or no dot would appear.
            if (n < 40)
                c = kRockLo;
            else if (n > 235)
                c = kRockDot;
            else if (n > 200)
                c = kRockHi;
            t.set(x, y, c);
        }
    // A few embedded stones: a lighter top edge over a darker bottom edge.
    for (int k = 0; k < 2; ++k) {
        // The remainders keep each stone inside the cell and off its outer two columns: sx is 2 to
        // 11, so a stone three wide ends at column 13 at most, and its lower edge reaches row 12
        // at most.
        const int sx = 2 + static_cast<int>(noise(k, seed, 7) % 10),
                  sy = 3 + static_cast<int>(noise(seed, k, 9) % 9);
        t.fill(sx, sy, 3, 1, kRockHi);
        t.fill(sx, sy + 1, 3, 1, kRockLo);
    }
}

// Covers rows 0 to 3 of rock that is already drawn. The drips below them depend on the column
// alone and not on the tile, so every top tile has them in the same places.
void litTop(const Tile& t) {
    t.fill(0, 0, 16, 1, kEdgeHi);
    t.fill(0, 1, 16, 2, kEdge);
    t.fill(0, 3, 16, 1, kEdgeLo);
    // Drips of the lit edge down into the rock.
    for (int x = 0; x < 16; ++x)
        if (noise(x, 3, 11) > 170) t.set(x, 4, kEdgeLo);
}

// Runs after litTop when lit is true. The loop paints its two columns from top to bottom and so
// wipes out the lit band there; the lit branch then puts the glow back in column 1, rows 0 to 3.
void leftEdge(const Tile& t, bool lit) {
    for (int y = 0; y < 16; ++y) {
        t.set(0, y, kInk);
        t.set(1, y, kRockHi);
    }
    if (lit) {
        t.fill(0, 0, 1, 4, kInk);
        t.set(1, 0, kEdgeHi);
        t.fill(1, 1, 1, 3, kEdge);
    }
}

void rightEdge(const Tile& t, bool lit) {
    for (int y = 0; y < 16; ++y) {
        t.set(15, y, kInk);
        t.set(14, y, kRockLo);
    }
    if (lit) {
        t.fill(15, 0, 1, 4, kInk);
        // Uses the darkest edge colour where leftEdge uses the middle one, so a lit block looks
        // brighter on its left than on its right.
        t.fill(14, 1, 1, 3, kEdgeLo);
    }
}

void bottomEdge(const Tile& t) {
    t.fill(0, 15, 16, 1, kInk);
    t.fill(0, 14, 16, 1, kRockLo);
}

void brick(const Tile& t, int seed) {
    t.fill(0, 0, 16, 16, kMortar);
    // Each course takes four rows, three of brick and one of the mortar filled in beforehand.
    // Bricks are seven wide on a pitch of eight, which leaves one column of mortar between them.
    for (int row = 0; row < 4; ++row) {
        const int shift = (row % 2) ? 4 : 0;
        // Starting at -1 supplies the cut brick at the left of a shifted course. With shift 4 that
        // brick covers -4 to 2, so columns 0 to 2 are painted; the brick at 12 paints 12 to 15.
        // Side by side, two tiles make up a whole brick of 4 + 3 = 7 columns.
        for (int b = -1; b < 2; ++b) {
            const int x0 = b * 8 + shift;
            for (int y = row * 4; y < row * 4 + 3; ++y)
                for (int x = x0; x < x0 + 7; ++x) {
                    // This check is what keeps cut bricks out of the tiles to the left and right,
                    // because Tile passes any coordinate on.
                    if (x < 0 || x > 15) continue;
                    Rgba c = kBrick;
                    if (y == row * 4)
                        c = kBrickHi;
                    else if (y == row * 4 + 2)
                        c = kBrickLo;
                    if (noise(x, y, seed) > 238) c = kBrickLo;
                    t.set(x, y, c);
                }
        }
    }
}

void plank(const Tile& t, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kPlankHi);
    t.fill(0, 1, 16, 3, kPlank);
    t.fill(0, 4, 16, 1, kPlankLo);
    t.fill(0, 5, 16, 1, kInk);
    // Seams fall on columns 7 and 15, so boards are eight wide and keep that rhythm from one tile
    // to the next.
    for (int x = 0; x < 16; ++x)
        if (x % 8 == 7) t.fill(x, 1, 1, 3, kPlankLo);  // board seams
    t.set(3, 2, kRivet);
    t.set(11, 2, kRivet);
    // Cross-bracing under the deck, open so the hero can jump through.
    for (int k = 0; k < 4; ++k) {
        // The braces run from (2, 6) to (5, 9) and from (13, 6) to (10, 9), leaning towards each
        // other. The rest of the cell below row 5 stays transparent.
        t.set(2 + k, 6 + k, kPlankLo);
        t.set(13 - k, 6 + k, kPlankLo);
    }
    if (capLeft) {
        // The end caps come last because they erase finished deck. Column 0 and the corner pixel
        // beside it become transparent, and an outline one pixel further in gives the deck a
        // rounded end.
        t.fill(0, 0, 1, 6, kClear);
        t.set(1, 0, kClear);
        t.fill(1, 1, 1, 4, kInk);
        t.set(2, 0, kInk);
    }
    if (capRight) {
        t.fill(15, 0, 1, 6, kClear);
        t.set(14, 0, kClear);
        t.fill(14, 1, 1, 4, kInk);
        t.set(13, 0, kInk);
    }
}

void slide(const Tile& t, bool capLeft, bool capRight) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The diagonal repeats every eight pixels and a tile is sixteen wide, so the stripes
            // carry on across neighbouring tiles. At x 3, y 7 the sum 10 leaves 2, a stripe; one
            // pixel further right it leaves 3, plain ice.
            Rgba c = ((x + y) % 8 < 3) ? kIceStripe : kIce;
            if (y >= 12) c = kIceLo;
            t.set(x, y, c);
        }
    t.fill(0, 0, 16, 1, kIceHi);
    t.fill(0, 1, 16, 1, kIceStripe);
    t.fill(0, 15, 16, 1, kInk);
    for (int x = 1; x < 16; x += 5) t.set(x, 2, kIceHi);  // glints
    // Caps are drawn over the finished surface, so their outline and side shading also cover the
    // lip and the dark lower rows.
    if (capLeft) {
        t.fill(0, 0, 1, 16, kInk);
        t.fill(1, 1, 1, 14, kIceHi);
    }
    if (capRight) {
        t.fill(15, 0, 1, 16, kInk);
        t.fill(14, 1, 1, 14, kIceLo);
    }
}

// Concrete with a faint speckle; `seed` keeps neighbouring tiles from repeating.
void concrete(const Tile& t, int y0, int y1, int seed) {
    // Paints rows y0 up to but not including y1 across the full width. Callers then draw seams,
    // bolts and outlines on top, so concrete has to come first in each tile that uses it.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t n = noise(x, y, seed);
            t.set(x, y, n > 236 ? kConcLo : (n < 12 ? kConcHi : kConc));
        }
}

// The road deck's upper tile: the lit kerb the hero runs on, a strip of asphalt with the lane
// dashes seen edge-on, then the slab's face with a panel seam and bolts.
void deckTop(const Tile& t, int seed, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kEdgeHi);
    t.fill(0, 1, 16, 1, kEdge);
    t.fill(0, 2, 16, 2, kAsphalt);
    // The dashes are four pixels long with gaps of four, and they cross the tile border: columns
    // 14 and 15 are yellow, and so are columns 0 and 1 of the next deck tile. Without the + 2 each
    // dash would start at the border instead.
    for (int x = 0; x < 16; ++x)
        if ((x + 2) % 8 < 4) t.set(x, 3, kYellow);
    t.fill(0, 4, 16, 1, kInk);
    t.fill(0, 5, 16, 1, kConcHi);
    concrete(t, 6, 16, seed);
    t.fill(0, 11, 16, 1, kConcLo);
    t.set(4, 8, kConcDark);
    t.set(12, 8, kConcDark);
    t.set(4, 7, kConcHi);
    t.set(12, 7, kConcHi);
    // The cap's ink column replaces kerb, asphalt and slab alike, so it has to follow them.
    // Clearing the corner pixel afterwards rounds the deck's end.
    if (capLeft) {
        t.fill(0, 0, 1, 16, kInk);
        t.fill(1, 5, 1, 11, kConcHi);
        t.set(0, 0, kClear);
    }
    if (capRight) {
        t.fill(15, 0, 1, 16, kInk);
        t.fill(14, 5, 1, 11, kConcLo);
        t.set(15, 0, kClear);
    }
}

// The deck's lower tile: the rest of the slab over a dark girder with stiffeners.
void deckUnder(const Tile& t, int seed, bool capLeft, bool capRight) {
    // Rows 0 to 5 continue the concrete face that deckTop leaves open at its bottom row, so the
    // two tiles read as one slab when stacked.
    concrete(t, 0, 6, seed);
    t.fill(0, 6, 16, 1, kConcLo);
    t.fill(0, 7, 16, 1, kInk);
    t.fill(0, 8, 16, 6, kConcDark);
    // Stiffeners stand at columns 1, 5, 9 and 13. A spacing of four divides sixteen, so the row
    // stays even from tile to tile.
    for (int x = 1; x < 16; x += 4) t.fill(x, 8, 1, 6, kConcLo);
    t.fill(0, 14, 16, 1, kConcLo);
    t.fill(0, 15, 16, 1, kInk);
    if (capLeft) {
        t.fill(0, 0, 1, 16, kInk);
        t.fill(1, 0, 1, 7, kConcHi);
        // Sets the girder back three pixels from the slab's end. The clearing must follow the
        // full-height ink line, whose lower half it removes, and a new outline is then drawn at
        // column 3.
        t.fill(0, 8, 3, 8, kClear);
        t.fill(3, 8, 1, 8, kInk);
    }
    if (capRight) {
        t.fill(15, 0, 1, 16, kInk);
        t.fill(14, 0, 1, 7, kConcLo);
        t.fill(13, 8, 3, 8, kClear);
        t.fill(12, 8, 1, 8, kInk);
    }
}

// A support column ten pixels wide, lit from the left.
void column(const Tile& t, int seed) {
    for (int y = 0; y < 16; ++y) {
        // Ink at columns 3 and 12 bounds the ten-pixel shaft. The columns outside it are not
        // painted and stay transparent.
        t.set(3, y, kInk);
        t.set(4, y, kConcHi);
        for (int x = 5; x < 11; ++x) t.set(x, y, noise(x, y, seed) > 240 ? kConcLo : kConc);
        t.set(11, y, kConcLo);
        t.set(12, y, kInk);
    }
    t.fill(5, 7, 6, 1, kConcLo);  // form-work joint
}

// The tunnel's dark inside: lamps along the ceiling, the road's dashes faint on the floor.
void tunnelInside(const Tile& t, int x0, int x1) {
    t.fill(x0, 0, x1 - x0, 16, kTunnel);
    // Lamps are placed by the cell's own columns, not counted from x0, so they line up between the
    // jambs and the dark tile. The full tile has lamps at 3 and 11; the left jamb, from 6 to 15,
    // keeps the one at 11, and the right jamb, from 0 to 9, the one at 3.
    for (int x = x0; x < x1; ++x)
        if (x % 8 == 3) {
            t.set(x, 1, kTunnelLamp);
            // Each lamp is two pixels wide. Where the second would reach x1, the first is painted
            // again instead, so light cannot spill onto the jamb.
            t.set(x + 1 < x1 ? x + 1 : x, 1, kTunnelLamp);
        }
}

// Finds the cell from the id: tile 27 is column 3, row 3, so it starts at pixel (48, 48). The id
// is also the noise seed for most textured tiles, so renumbering tiles changes their grain as well
// as their place. An id with no case leaves its cell untouched.
void drawTile(Image& img, int id) {
    const Tile t{img, (id % kTileColumns) * 16, (id / kTileColumns) * 16};
    using namespace tile;
    switch (id) {
        case GroundTopLeft:
            rock(t, id);
            litTop(t);
            leftEdge(t, true);
            break;
        case GroundTop:
            rock(t, id);
            litTop(t);
            break;
        case GroundTopRight:
            rock(t, id);
            litTop(t);
            rightEdge(t, true);
            break;
        case GroundPillarTop:
            rock(t, id);
            litTop(t);
            leftEdge(t, true);
            rightEdge(t, true);
            break;
        case GroundLeft:
            rock(t, id);
            leftEdge(t, false);
            break;
        case GroundFill:
            rock(t, id);
            break;
        case GroundRight:
            rock(t, id);
            rightEdge(t, false);
            break;
        // The three fill tiles run the same code and differ through their id as seed. That is
        // enough for autotileGround to mix them and hide the repetition.
        case GroundFill2:
            rock(t, id);
            break;
        case GroundBottomLeft:
            rock(t, id);
            leftEdge(t, false);
            bottomEdge(t);
            break;
        case GroundBottom:
            rock(t, id);
            bottomEdge(t);
            break;
        case GroundBottomRight:
            rock(t, id);
            rightEdge(t, false);
            bottomEdge(t);
            break;
        case GroundPillar:
            rock(t, id);
            leftEdge(t, false);
            rightEdge(t, false);
            break;
        case GroundFill3:
            rock(t, id);
            break;
        case GroundBlock:
            rock(t, id);
            litTop(t);
            leftEdge(t, true);
            rightEdge(t, true);
            bottomEdge(t);
            break;
        case GroundTopCrack:
            rock(t, id);
            litTop(t);
            // A zigzag between columns 7 and 8 down rows 4 to 9. It begins just under the lit
            // band, so the edge itself stays whole.
            for (int k = 0; k < 6; ++k) t.set(7 + (k % 2), 4 + k, kInk);
            break;
        case GroundPillarBottom:
            rock(t, id);
            leftEdge(t, false);
            rightEdge(t, false);
            bottomEdge(t);
            break;
        case WallBrick:
            brick(t, id);
            break;
        case WallBrick2:
            brick(t, id);
            // The second course's full brick covers columns 4 to 10 and rows 4 to 6. Filling
            // columns 5 to 9 of rows 5 and 6 leaves its top row and both ends standing as a rim.
            t.fill(5, 5, 5, 2, kMortar);  // a missing brick
            break;
        case WallTop:
            brick(t, id);
            t.fill(0, 0, 16, 2, kBrickHi);
            t.fill(0, 2, 16, 1, kInk);
            break;
        case WallLeft:
            brick(t, id);
            t.fill(0, 0, 1, 16, kInk);
            t.fill(1, 0, 1, 16, kBrickHi);
            break;
        case WallRight:
            brick(t, id);
            t.fill(15, 0, 1, 16, kInk);
            t.fill(14, 0, 1, 16, kBrickLo);
            break;
        case WallWindow:
            brick(t, id);
            t.fill(3, 3, 10, 10, kInk);
            t.fill(4, 4, 8, 8, kYellow);
            t.fill(4, 4, 3, 3, kGlow);
            // The bars are drawn after the bright corner and split the glass into four panes.
            // Neither the glass nor the bars use a brick colour, so the window survives when
            // reshaped redraws the wall around it.
            t.fill(7, 4, 1, 8, kInk);
            t.fill(4, 7, 8, 1, kInk);
            break;
        case WallVent:
            brick(t, id);
            t.fill(3, 4, 10, 8, kMetalLo);
            for (int y = 5; y < 11; y += 2) t.fill(4, y, 8, 1, kMetalHi);
            break;
        case WallBase:
            brick(t, id);
            t.fill(0, 12, 16, 4, kBrickLo);
            t.fill(0, 15, 16, 1, kInk);
            break;
        case PlatformLeft:
            plank(t, true, false);
            break;
        case PlatformMid:
            plank(t, false, false);
            break;
        case PlatformRight:
            plank(t, false, true);
            break;
        case PlatformSingle:
            plank(t, true, true);
            break;
        case PlatformStrut:
            t.fill(6, 0, 4, 16, kPlankLo);
            t.fill(7, 0, 1, 16, kPlank);
            for (int y = 2; y < 16; y += 5) t.set(8, y, kRivet);
            break;
        case SlideLeft:
            slide(t, true, false);
            break;
        case SlideMid:
            slide(t, false, false);
            break;
        case SlideRight:
            slide(t, false, true);
            break;
        case SlideBody:
            slide(t, false, false);
            // Covers the lit top rows with the shaded colour, so this tile has no bright lip of
            // its own.
            t.fill(0, 0, 16, 2, kIceLo);
            break;
        case Grass:
            // Each letter in the rows takes the colour at the same position in the key list. The
            // dot has no entry and marks pixels that stay transparent.
            t.stamp(
                {"................", "................", "................", "................",
                 "................", "................", "................", "................",
                 "................", "......h.........", "..h...gh....h...", "..gh.hgg...hg.h.",
                 ".hgg.ggd..hgg.gh", "hgggdgddd.ggdhgg", "gddggdgddgdgdggd", "dddddddddddddddd"},
                "hgd", {kLeafHi, kLeaf, kLeafLo});
            break;
        case Flowers:
            t.stamp(
                {"................", "................", "................", "................",
                 "................", "................", "................", "...p......y.....",
                 "..pwp....yky....", "...p..p...y..p..", "...g.pwp..g.pwp.", "...g..p...g..p..",
                 "..hg..g..hgh.g..", ".hggd.gh.ggg.gh.", "gggdgdggdgdggdgg", "dddddddddddddddd"},
                "pwykhgd", {kPink, kGlow, kYellow, kWoodLo, kLeafHi, kLeaf, kLeafLo});
            break;
        case Bush:
            t.stamp(
                {"................", "................", "................", "................",
                 "................", "......hhhh......", "....hhggghh.....", "...hggggggggh...",
                 "..hgggdggggggh..", "..gggddgggdggg..", ".hggdddggddgggh.", ".ggggdggggdgggg.",
                 ".gggddgggdddggg.", ".ggdddddddddggg.", "..dddddddddddd..", "................"},
                "hgd", {kLeafHi, kLeaf, kLeafLo});
            break;
        // The pole is at columns 7 and 8 in the last rows of this tile, all through LampPole and
        // at the top of LampBase; moving it in one breaks the joint. Key letters belong to a
        // single stamp: k is ink here but the dark metal in the other two.
        case LampTop:
            t.stamp(
                {"................", "................", "................", "................",
                 "................", "................", "...kkkkkkkkkk...", "..kmmmmmmmmmmk..",
                 "..kyyyyyyyyyyk..", "...kwwwwwwwwk...", "....kyyyyyyk....", ".....kkmmkk.....",
                 ".......mk.......", ".......mk.......", ".......mk.......", ".......mk......."},
                "kmyw", {kInk, kMetal, kYellow, kGlow});
            break;
        case LampPole:
            t.stamp(
                {".......mk.......", ".......mk.......", ".......mk.......", ".......mk.......",
                 ".......mk.......", ".......mk.......", "......hmmk......", "......kkkk......",
                 ".......mk.......", ".......mk.......", ".......mk.......", ".......mk.......",
                 ".......mk.......", ".......mk.......", ".......mk.......", ".......mk......."},
                "mkh", {kMetal, kMetalLo, kMetalHi});
            break;
        case LampBase:
            t.stamp(
                {".......mk.......", ".......mk.......", ".......mk.......", ".......mk.......",
                 ".......mk.......", ".......mk.......", ".......mk.......", ".......mk.......",
                 ".......mk.......", ".......mk.......", "......hmmk......", ".....hmmmmk.....",
                 ".....mmmmmk.....", "....hmmmmmmk....", "....kkkkkkkk....", "................"},
                "mkh", {kMetal, kMetalLo, kMetalHi});
            break;
        case Crate:
            t.stamp(
                {"kkkkkkkkkkkkkkkk", "khhhhhhhhhhhhhhk", "khwwwwwwwwwwwwdk", "khwhwwwwwwwwhwdk",
                 "khwwhwwwwwwhwwdk", "khwwwhwwwwhwwwdk", "khwwwwhwwhwwwwdk", "khwwwwwhhwwwwwdk",
                 "khwwwwwhhwwwwwdk", "khwwwwhwwhwwwwdk", "khwwwhwwwwhwwwdk", "khwwhwwwwwwhwwdk",
                 "khwhwwwwwwwwhwdk", "khwwwwwwwwwwwwdk", "kddddddddddddddk", "kkkkkkkkkkkkkkkk"},
                "khwd", {kInk, kWoodHi, kWood, kWoodLo});
            break;
        case Sign:
            // The arrow is painted in kEdge, which every swap table replaces, so the sign points
            // in the colour of its stage's lit ground.
            t.stamp(
                {"................", "................", "..kkkkkkkkkkk...", "..khhhhhhhhhhk..",
                 "..khwwwwaawwwwk.", "..khwaaaaaaawwk.", "..khwwwwaawwwdk.", "..kdddddddddddk.",
                 "..kkkkkkkkkkkk..", ".......kd.......", ".......kd.......", ".......kd.......",
                 ".......kd.......", ".......kd.......", "......kkdd......", "................"},
                "khwda", {kInk, kWoodHi, kWood, kWoodLo, kEdge});
            break;
        case PipeH:
            t.fill(0, 5, 16, 1, kInk);
            t.fill(0, 6, 16, 1, kMetalHi);
            t.fill(0, 7, 16, 3, kMetal);
            t.fill(0, 10, 16, 1, kMetalLo);
            t.fill(0, 11, 16, 1, kInk);
            t.fill(6, 4, 3, 9, kMetalLo);
            t.fill(7, 5, 1, 7, kMetalHi);
            break;
        case PipeV:
            t.fill(5, 0, 1, 16, kInk);
            t.fill(6, 0, 1, 16, kMetalHi);
            t.fill(7, 0, 3, 16, kMetal);
            t.fill(10, 0, 1, 16, kMetalLo);
            t.fill(11, 0, 1, 16, kInk);
            t.fill(4, 6, 9, 3, kMetalLo);
            t.fill(5, 7, 7, 1, kMetalHi);
            break;
        // Its upper opening uses columns 5 to 11, as PipeV does, and its right opening rows 5 to
        // 11, as PipeH does, with the shades in the same order. All three tiles have to keep these
        // offsets to join.
        case PipeElbow:
            t.fill(5, 0, 1, 12, kInk);
            t.fill(6, 0, 1, 6, kMetalHi);
            t.fill(7, 0, 3, 7, kMetal);
            t.fill(10, 0, 1, 5, kMetalLo);
            t.fill(11, 0, 1, 5, kInk);
            t.fill(11, 5, 5, 1, kInk);
            t.fill(10, 6, 6, 1, kMetalHi);
            t.fill(6, 6, 4, 4, kMetal);
            t.fill(10, 7, 6, 3, kMetal);
            t.fill(6, 10, 10, 1, kMetalLo);
            t.fill(5, 11, 11, 1, kInk);
            break;
        case Antenna:
            t.stamp(
                {".......r........", "......rwr.......", ".......r........", ".......m........",
                 ".......m........", ".....m.m.m......", "......mmm.......", ".......m........",
                 "...m...m...m....", "....m..m..m.....", ".....mmmmm......", ".......m........",
                 ".......m........", ".......m........", "......kmk.......", ".....kkkkk......"},
                "rwmk", {kPink, kGlow, kMetalHi, kInk});
            break;
        case Stars:
            t.set(3, 2, kGlow);
            t.set(11, 5, kYellow);
            t.set(6, 11, kGlow);
            // The faint points use the slide's stripe colour, so each variant tints them, while
            // the bright ones keep their colour.
            t.set(13, 13, kIceStripe);
            t.set(6, 10, kIceStripe);
            t.set(6, 12, kIceStripe);
            t.set(5, 11, kIceStripe);
            t.set(7, 11, kIceStripe);
            break;
        case Moss:
            // Eight rows are given instead of sixteen, so the moss hangs from the top of the cell
            // and the lower half stays empty.
            t.stamp(
                {"gggggggggggggggg", "gdgghggdggghgdgg", ".dg.gd.dg..gd.d.", ".d...d..g...d...",
                 ".....d..d...d...", "........d.......", "................", "................"},
                "ghd", {kLeaf, kLeafHi, kLeafLo});
            break;
        case Fence:
            t.stamp(
                {"................", "..k....k....k...", ".kmk..kmk..kmk..", ".kmk..kmk..kmk..",
                 "kkkkkkkkkkkkkkkk", "hhhhhhhhhhhhhhhh", "mmmmmmmmmmmmmmmm", "kkkkkkkkkkkkkkkk",
                 ".kmk..kmk..kmk..", ".kmk..kmk..kmk..", "kkkkkkkkkkkkkkkk", "hhhhhhhhhhhhhhhh",
                 "mmmmmmmmmmmmmmmm", "kkkkkkkkkkkkkkkk", ".kmk..kmk..kmk..", ".kkk..kkk..kkk.."},
                "kmh", {kInk, kMetal, kMetalHi});
            break;
        case DeckTopLeft:
            deckTop(t, id, true, false);
            break;
        case DeckTop:
            deckTop(t, id, false, false);
            break;
        case DeckTopRight:
            deckTop(t, id, false, true);
            break;
        case DeckUnderLeft:
            deckUnder(t, id, true, false);
            break;
        case DeckUnder:
            deckUnder(t, id, false, false);
            break;
        case DeckUnderRight:
            deckUnder(t, id, false, true);
            break;
        case ColumnCap:
            // Flares from the column to carry the girder above it.
            column(t, id);
            // Each row is one pixel narrower on both sides: row 0 spans 16 pixels and row 3 spans
            // 10, from column 3 to 12, exactly the shaft's width. The flare therefore meets the
            // column without a step.
            for (int y = 0; y < 4; ++y) {
                const int inset = y;
                t.fill(inset, y, 16 - 2 * inset, 1, kConc);
                t.set(inset, y, kInk);
                t.set(15 - inset, y, kInk);
                if (y > 0) {
                    t.set(inset + 1, y, kConcHi);
                    t.set(14 - inset, y, kConcLo);
                }
            }
            t.fill(0, 0, 16, 1, kInk);
            t.fill(4, 4, 8, 1, kConcLo);
            break;
        case Column:
            column(t, id);
            break;
        case ColumnLight:
            // A column with a red warning lamp and a stencilled number plate.
            column(t, id);
            t.fill(6, 3, 4, 3, kInk);
            t.fill(7, 4, 2, 1, kPink);
            t.fill(5, 9, 6, 4, kConcHi);
            t.fill(6, 10, 1, 2, kInk);
            t.fill(8, 10, 2, 1, kInk);
            t.fill(9, 11, 1, 1, kInk);
            break;
        case Rail:
            // Crash barrier standing on the kerb: posts and two rails with reflectors.
            t.stamp(
                {"................", "................", "................", "................",
                 "................", "................", "kkkkkkkkkkkkkkkk", "hhhhhhhhhhhhhhhh",
                 "mmmmmmrmmmmmmmmm", "kkkkkkkkkkkkkkkk", "..km......km....", "kkkkkkkkkkkkkkkk",
                 "hhhhhhhhhhhhhhhh", "mmmmmmmmmmmmmmrm", "kkkkkkkkkkkkkkkk", "..km......km...."},
                "kmhr", {kInk, kMetal, kMetalHi, kTunnelLamp});
            break;
        case TunnelLintel:
            // The mouth's lintel: concrete over a band of hazard stripes.
            concrete(t, 0, 10, id);
            t.fill(0, 0, 16, 1, kConcHi);
            t.fill(0, 10, 16, 1, kInk);
            for (int y = 11; y < 15; ++y)
                for (int x = 0; x < 16; ++x) t.set(x, y, ((x + y) / 3) % 2 ? kYellow : kInk);
            t.fill(0, 15, 16, 1, kInk);
            break;
        case TunnelDark:
            tunnelInside(t, 0, 16);
            break;
        case TunnelJambLeft:
            // The mouth's left side: a concrete jamb, the dark inside to its right.
            concrete(t, 0, 16, id);
            // The dark part covers the concrete from column 6 on, so it has to follow it. The ink
            // line at column 6 comes later still, because tunnelInside would paint over it.
            tunnelInside(t, 6, 16);
            t.fill(0, 0, 1, 16, kConcHi);
            t.fill(5, 0, 1, 16, kConcLo);
            t.fill(6, 0, 1, 16, kInk);
            break;
        case TunnelJambRight:
            concrete(t, 0, 16, id);
            tunnelInside(t, 0, 10);
            t.fill(9, 0, 1, 16, kInk);
            t.fill(10, 0, 1, 16, kConcHi);
            t.fill(15, 0, 1, 16, kConcLo);
            break;
        case Chevron:
            // A warning board at the deck's end: the road stops here.
            t.stamp(
                {"................", "kkkkkkkkkkkkkkkk", "kyykkyykkyykkyyk", "kkyykkyykkyykkyk",
                 "kkkyykkyykkyykkk", "kkyykkyykkyykkyk", "kyykkyykkyykkyyk", "kkkkkkkkkkkkkkkk",
                 "...km......km...", "...km......km...", "...km......km...", "...km......km...",
                 "...km......km...", "...km......km...", "..kkmm....kkmm..", "................"},
                "kym", {kInk, kYellow, kMetal});
            break;
        case Truss:
            // Steel lattice of the gantries and the far side of the overpass.
            t.fill(0, 0, 16, 2, kMetalLo);
            t.fill(0, 14, 16, 2, kMetalLo);
            t.fill(0, 0, 16, 1, kMetal);
            t.fill(0, 14, 16, 1, kMetal);
            // Twelve steps take both diagonals from row 2 to row 13, exactly the gap between the
            // upper and lower bars.
            for (int k = 0; k < 12; ++k) {
                t.set(2 + k, 2 + k, kMetalLo);
                t.set(3 + k, 2 + k, kMetal);
                t.set(13 - k, 2 + k, kMetalLo);
            }
            t.fill(0, 2, 1, 12, kMetalLo);
            break;
        default:
            break;
    }
}

}  // namespace

namespace {

struct Swap {
    Rgba from, to;
};

// Compares red, green and blue and ignores alpha. A half-transparent pixel therefore still counts
// as its palette colour, and recoloured can keep its alpha.
bool same(Rgba a, Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

/// The tileset with some of its colours replaced: a stage's own variant with the same tiles.
Image recoloured(const Image& base, const std::vector<Swap>& swaps) {
    // Works on a copy, because the caller uses the same base picture for more than one variant.
    Image out = base;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const Rgba c = out.get(x, y);
            // Skipping empty pixels keeps a cleared pixel unchanged even if its hidden colour
            // happens to equal an entry of the table.
            if (c.a == 0) continue;
            for (const Swap& s : swaps)
                if (same(c, s.from)) {
                    // The table is searched with the colour read before any change, so a new
                    // colour that equals another entry's source is not swapped a second time. The
                    // first matching entry wins.
                    out.set(x, y, {s.to.r, s.to.g, s.to.b, c.a});
                    break;
                }
        }
    return out;
}

bool oneOf(Rgba c, std::initializer_list<Rgba> set) {
    for (Rgba s : set)
        if (same(c, s)) return true;
    return false;
}

/// A place's own shapes: the rock inside the ground tiles (0-15) and the brick of the wall tiles
/// (16-23) are redrawn by `ground` and `wall` from tile-local pixel coordinates, so neighbours
/// still join; the lit edges, outlines, windows and vents stay as drawn.
template <class Ground, class Wall>
Image reshaped(const Image& base, Ground ground, Wall wall) {
    Image out = base;
    for (int id = 0; id < tile::WallBase + 1; ++id) {
        const int ox = (id % kTileColumns) * 16, oy = (id / kTileColumns) * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgba c = out.get(ox + x, oy + y);
                if (c.a == 0) continue;
                // Pixels are chosen by colour, not by position. The ink outline and the lit band
                // stay, but highlights painted in rock shades, such as column 1 from leftEdge, are
                // repainted too. The same holds for walls: the light band of WallTop and the dark
                // base of WallBase are brick shades and take the new pattern, while their ink
                // lines remain.
                if (id < tile::WallBrick && oneOf(c, {kRock, kRockHi, kRockLo, kRockDot}))
                    out.set(ox + x, oy + y, ground(x, y, c));
                else if (id >= tile::WallBrick && oneOf(c, {kBrick, kBrickHi, kBrickLo, kMortar}))
                    out.set(ox + x, oy + y, wall(x, y, c));
            }
    }
    return out;
}

/// Clears tile `id` and draws it again with `draw`: a place's own catwalks, chutes and decor.
/// A tile `draw` does not know (it returns false) is left as it was.
template <class Draw>
void redraw(Image& img, int id, Draw draw) {
    // Saves the entire sheet, not just one cell, so a refusal from draw undoes whatever was done
    // to the image, including the clearing. The assignment puts the old contents into the same
    // object, which keeps the reference inside the Tile valid.
    const Image before = img;
    const Tile t{img, (id % kTileColumns) * 16, (id / kTileColumns) * 16};
    t.fill(0, 0, 16, 16, kClear);
    if (!draw(t)) img = before;
}

// A catwalk deck of open steel grating: a lit top bar, a row of slots, a lower bar, and the
// hangers under it (the top six rows stay solid like the city's planks, so it reads the same).
void grating(const Tile& t, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kPlankHi);
    t.fill(0, 1, 16, 3, kPlank);
    // Five slots, two pixels wide, start at columns 1, 4, 7, 10 and 13. They are cut into the bar
    // after it is filled.
    for (int x = 1; x < 16; x += 3) t.fill(x, 2, 2, 1, kInk);  // the slots, seen from the front
    t.fill(0, 4, 16, 1, kPlankLo);
    t.fill(0, 5, 16, 1, kInk);
    t.set(0, 1, kRivet);
    t.set(8, 1, kRivet);
    // Two hangers, a bolt where each meets the deck.
    for (int x : {4, 11}) {
        t.fill(x, 6, 1, 5, kPlankLo);
        t.set(x, 11, kInk);
        t.set(x, 6, kRivet);
    }
    if (capLeft) {
        t.fill(0, 0, 1, 6, kInk);
        t.fill(1, 1, 1, 3, kPlankHi);
    }
    if (capRight) {
        t.fill(15, 0, 1, 6, kInk);
        t.fill(14, 1, 1, 3, kPlankLo);
    }
}

// The tower's frosted chute: a smooth iced sheet with horizontal wind-streaks and icicles
// hanging from its lower lip.
void frostChute(const Tile& t, bool capLeft, bool capRight, bool body) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Rgba c = kIce;
            // The streaks lie on two rows, and the hash breaks them up: values 0 to 60 leave a
            // gap, so about three pixels in four are painted.
            if ((y == 5 || y == 9) && noise(x, y, 41) > 60) c = kIceStripe;
            if (y >= 12) c = kIceLo;
            t.set(x, y, c);
        }
    // A body tile goes without the bright lip, so the sheet runs on unbroken from a chute tile
    // above it.
    if (!body) {
        t.fill(0, 0, 16, 1, kIceHi);
        t.fill(0, 1, 16, 2, kIceStripe);
    }
    t.fill(0, 15, 16, 1, kInk);
    // Icicles hang at columns 2, 7 and 12 in the shaded rows 12 to 14, and stop above the ink line
    // of row 15.
    for (int x = 2; x < 16; x += 5) {
        t.set(x, 12, kIceHi);
        t.set(x, 13, kIceStripe);
        t.set(x, 14, kIceHi);
    }
    if (capLeft) {
        t.fill(0, 0, 1, 16, kInk);
        t.fill(1, 1, 1, 14, kIceHi);
    }
    if (capRight) {
        t.fill(15, 0, 1, 16, kInk);
        t.fill(14, 1, 1, 14, kIceLo);
    }
}

// A lattice signal mast, two posts and a zig-zag brace; `top` adds the red beacon and its cap.
void mastSection(const Tile& t, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        t.set(4, y, kInk);
        t.set(5, y, kMetalHi);
        t.set(10, y, kMetalLo);
        t.set(11, y, kInk);
        // The brace goes right for four rows and back for four: columns 6, 7, 8, 9, 9, 8, 7, 6. It
        // follows the cell's own row, not y0, so a partial section fits the tile next to it. Row
        // 15 ends at column 6, where row 0 of the tile below begins.
        const int k = (y % 8) < 4 ? y % 4 : 3 - y % 4;
        t.set(6 + k, y, kMetal);
    }
}

// Draws the tower's replacement for one tile and reports whether it has one. For an id without a
// case, such as Crate or Grass, it returns false and redraw restores the base tile. It uses base
// palette colours throughout, because the recolouring comes later.
bool towerTile(const Tile& t, int id) {
    using namespace tile;
    switch (id) {
        case PlatformLeft:
            grating(t, true, false);
            break;
        case PlatformMid:
            grating(t, false, false);
            break;
        case PlatformRight:
            grating(t, false, true);
            break;
        case PlatformSingle:
            grating(t, true, true);
            break;
        case PlatformStrut:
            t.fill(5, 0, 1, 16, kInk);
            t.fill(10, 0, 1, 16, kInk);
            t.fill(6, 0, 4, 16, kPlankLo);
            // Rungs every four rows stay evenly spaced when struts are stacked.
            for (int y = 0; y < 16; y += 4) t.fill(6, y, 4, 1, kPlank);
            break;
        case SlideLeft:
            frostChute(t, true, false, false);
            break;
        case SlideMid:
            frostChute(t, false, false, false);
            break;
        case SlideRight:
            frostChute(t, false, true, false);
            break;
        case SlideBody:
            frostChute(t, false, false, true);
            break;
        case LampTop:
            // The mast head: a red beacon in a cage on a cross-arm.
            mastSection(t, 10, 16);
            t.fill(2, 9, 12, 1, kInk);
            t.fill(2, 8, 12, 1, kMetalHi);
            t.fill(5, 1, 6, 7, kInk);
            // The beacon is painted in the ground's edge colour, which kTower turns from teal into
            // the red 236, 72, 86.
            t.fill(6, 2, 4, 5, kEdge);
            t.fill(6, 2, 2, 2, kEdgeHi);
            t.set(7, 0, kInk);
            t.set(8, 0, kInk);
            t.set(1, 7, kEdge);  // the arm's end lamps
            t.set(14, 7, kEdge);
            break;
        case LampPole:
            mastSection(t, 0, 16);
            break;
        case LampBase:
            mastSection(t, 0, 11);
            t.fill(2, 11, 12, 1, kInk);
            t.fill(3, 12, 10, 3, kMetal);
            t.fill(3, 12, 10, 1, kMetalHi);
            t.set(4, 13, kRivet);
            t.set(11, 13, kRivet);
            t.fill(2, 15, 12, 1, kInk);
            break;
        case Antenna:
            // A dish on a short mast, aimed up at the next relay.
            t.fill(7, 7, 2, 9, kMetalLo);
            t.fill(7, 7, 1, 9, kMetalHi);
            // Integer division sets the slopes: with k / 2 in the row, the first two lines climb
            // one pixel for every two across, while the third climbs two for every one across.
            for (int k = 0; k < 7; ++k) {
                t.set(2 + k, 6 - k / 2, kInk);
                t.set(3 + k, 7 - k / 2, kMetalHi);
                t.set(9 + k / 2, 9 - k, kInk);
            }
            t.fill(4, 4, 4, 2, kMetal);
            t.set(10, 1, kEdge);
            t.set(11, 1, kEdgeHi);
            break;
        case Fence:
            // A guard rail of the same grating as the catwalks.
            t.fill(0, 3, 16, 1, kInk);
            t.fill(0, 4, 16, 1, kMetalHi);
            t.fill(0, 5, 16, 1, kInk);
            for (int x = 1; x < 16; x += 5) t.fill(x, 6, 2, 9, kMetal);
            // Drawn after the posts so that the lower rail passes in front of them.
            t.fill(0, 10, 16, 1, kMetalLo);
            t.fill(0, 15, 16, 1, kInk);
            break;
        default:
            return false;
    }
    return true;
}

// A light bridge: a hard-light slab over a row of emitter nodes, an open glow below.
void lightBridge(const Tile& t, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kPlankHi);
    t.fill(0, 1, 16, 2, kPlank);
    t.fill(0, 3, 16, 1, kPlankLo);
    t.fill(0, 4, 16, 1, kInk);
    // Emitters sit at columns 3 and 11, eight apart, so they stay evenly spaced along a bridge.
    // The ink block comes first and leaves a dark row above the two lit pixels.
    for (int x = 3; x < 16; x += 8) {
        t.fill(x, 4, 2, 2, kInk);
        t.set(x, 5, kRivet);
        t.set(x + 1, 5, kPlankHi);
    }
    for (int x = 0; x < 16; ++x)  // the beam's glow fading below it
        if ((x + 1) % 2 == 0) t.set(x, 6, kPlankLo);
    for (int x = 0; x < 16; x += 4) t.set(x, 8, kPlankLo);
    if (capLeft) {
        // Ink covers two columns first, then the inner one is lit on rows 1 to 3, which leaves a
        // frame around the bright end piece.
        t.fill(0, 0, 2, 5, kInk);
        t.fill(1, 1, 1, 3, kRivet);
    }
    if (capRight) {
        t.fill(14, 0, 2, 5, kInk);
        t.fill(14, 1, 1, 3, kRivet);
    }
}

// The core's plasma chute: bands of hot plasma rolling in a wave.
void plasmaChute(const Tile& t, bool capLeft, bool capRight, bool body) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pairs of columns shift the bands by 0, -1, 0 and 1 and repeat every eight pixels, so
            // the wave joins up between tiles. With shift 0 the stripe falls on rows 2 and 7, with
            // -1 on rows 3 and 8, and with 1 on rows 1, 6 and 11.
            const int wave = (x / 2) % 4 == 3 ? 1 : ((x / 2) % 4 == 1 ? -1 : 0);
            Rgba c = kIce;
            if ((y + wave) % 5 == 2) c = kIceStripe;
            // Placed after the stripe test so that the shaded foot covers any band reaching row 12
            // or below.
            if (y >= 12) c = kIceLo;
            t.set(x, y, c);
        }
    if (!body) {
        t.fill(0, 0, 16, 1, kIceHi);
        t.fill(0, 1, 16, 1, kIceStripe);
    }
    t.fill(0, 15, 16, 1, kInk);
    if (capLeft) {
        t.fill(0, 0, 1, 16, kInk);
        t.fill(1, 1, 1, 14, kIceHi);
    }
    if (capRight) {
        t.fill(15, 0, 1, 16, kInk);
        t.fill(14, 1, 1, 14, kIceLo);
    }
}

// A glowing conduit, horizontal or vertical: a dark sleeve with a bright core and couplings.
void conduit(const Tile& t, bool vertical) {
    for (int a = 0; a < 16; ++a) {
        // Swaps the two coordinates for a vertical pipe, so one description serves both directions
        // and the two tiles cannot drift apart.
        const auto px = [&](int along, int across, Rgba c) {
            vertical ? t.set(across, along, c) : t.set(along, across, c);
        };
        px(a, 5, kInk);
        px(a, 6, kMetalLo);
        px(a, 7, kLeafHi);
        px(a, 8, kLeaf);
        px(a, 9, kMetalLo);
        px(a, 10, kInk);
        // Couplings at 3, 4, 11 and 12 thicken the sleeve by one pixel on each side: the outline
        // moves out to 4 and 11, and metal takes its old place at 5 and 10.
        if (a % 8 == 3 || a % 8 == 4) {
            px(a, 4, kInk);
            px(a, 5, kMetal);
            px(a, 10, kMetal);
            px(a, 11, kInk);
        }
    }
}

// An energy pylon: a glowing orb held in prongs on a ribbed stem.
void pylonStem(const Tile& t, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        t.set(5, y, kInk);
        t.fill(6, y, 4, 1, y % 3 == 0 ? kMetalHi : kMetalLo);
        t.set(10, y, kInk);
        // The glowing core is set after the stem's fill, which would otherwise cover it.
        t.set(7, y, kLeaf);
    }
}

// The core's counterpart of towerTile, with the same contract: base palette colours, and false for
// an id it has no drawing for. It redraws the crate and the pipes, which the tower keeps, but
// keeps the base Antenna and Fence, which the tower redraws.
bool coreTile(const Tile& t, int id) {
    using namespace tile;
    switch (id) {
        case PlatformLeft:
            lightBridge(t, true, false);
            break;
        case PlatformMid:
            lightBridge(t, false, false);
            break;
        case PlatformRight:
            lightBridge(t, false, true);
            break;
        case PlatformSingle:
            lightBridge(t, true, true);
            break;
        case PlatformStrut:
            for (int y = 0; y < 16; y += 2) t.set(7, y, kPlankLo);
            t.fill(8, 0, 1, 16, kPlank);
            break;
        case SlideLeft:
            plasmaChute(t, true, false, false);
            break;
        case SlideMid:
            plasmaChute(t, false, false, false);
            break;
        case SlideRight:
            plasmaChute(t, false, true, false);
            break;
        case SlideBody:
            plasmaChute(t, false, false, true);
            break;
        case LampTop:
            pylonStem(t, 12, 16);
            t.fill(4, 10, 8, 2, kInk);
            t.fill(3, 4, 1, 7, kInk);
            t.fill(12, 4, 1, 7, kInk);
            t.fill(5, 2, 6, 7, kInk);
            // The orb is painted in leaf shades, and kCore turns those into its cyan glow.
            // Changing that table's leaf entries therefore changes the pylons, cells and conduits
            // as well as the plants.
            t.fill(6, 3, 4, 5, kLeaf);
            t.fill(6, 3, 2, 2, kLeafHi);
            t.set(8, 0, kLeafHi);  // sparks over the orb
            t.set(2, 2, kLeafHi);
            t.set(13, 2, kLeafHi);
            break;
        case LampPole:
            pylonStem(t, 0, 16);
            break;
        case LampBase:
            pylonStem(t, 0, 10);
            t.fill(3, 10, 10, 1, kInk);
            t.fill(3, 11, 10, 4, kMetalLo);
            t.fill(4, 12, 8, 1, kLeaf);
            t.fill(2, 15, 12, 1, kInk);
            break;
        case Crate:
            // An energy cell: a dark casing with a charge gauge.
            t.fill(2, 3, 12, 13, kInk);
            t.fill(3, 4, 10, 11, kMetalLo);
            t.fill(3, 4, 10, 1, kMetal);
            t.fill(5, 6, 6, 7, kInk);
            // The gauge has five rows: 7 and 8 are dim and 9 to 11 are lit, with the brightest
            // line on row 9 drawn last to mark the level.
            t.fill(6, 9, 4, 3, kLeaf);
            t.fill(6, 7, 4, 2, kLeafLo);
            t.fill(6, 9, 4, 1, kLeafHi);
            t.fill(6, 1, 4, 2, kMetal);
            t.fill(6, 1, 4, 1, kInk);
            break;
        case PipeH:
            conduit(t, false);
            break;
        case PipeV:
            conduit(t, true);
            break;
        case PipeElbow:
            // The conduit from above turning off to the right, a junction box at the bend.
            for (int y = 0; y < 6; ++y) {
                // Both arms repeat the cross-section of conduit at offsets 5 to 10, so a straight
                // pipe above or to the right joins exactly. Change the offsets in all of these
                // places together.
                t.set(5, y, kInk);
                t.set(6, y, kMetalLo);
                t.set(7, y, kLeafHi);
                t.set(8, y, kLeaf);
                t.set(9, y, kMetalLo);
                t.set(10, y, kInk);
            }
            for (int x = 11; x < 16; ++x) {
                t.set(x, 5, kInk);
                t.set(x, 6, kMetalLo);
                t.set(x, 7, kLeafHi);
                t.set(x, 8, kLeaf);
                t.set(x, 9, kMetalLo);
                t.set(x, 10, kInk);
            }
            // The box is drawn last and covers the inner ends of both arms, so the bend itself
            // needs no drawing.
            t.fill(4, 4, 8, 8, kInk);
            t.fill(5, 5, 6, 6, kMetal);
            t.fill(7, 7, 2, 2, kLeafHi);
            break;
        default:
            return false;
    }
    return true;
}

// The tower: riveted steel plates in the floors (two plates a tile, seams staggered), walls of
// girder lattice (a frame and a cross brace in every tile), steel grating catwalks, a frosted
// chute and signal masts.
Image towerShapes(const Image& base) {
    Image out = reshaped(
        base,
        [](int x, int y, Rgba) {
            // The lower row of plates is moved by half a tile, so its seam falls mid-tile: x 7, y
            // 9 gives (7 + 8) % 16 = 15, a dark edge. The upper row has its seam at the tile's
            // border, where columns 15 and 0 of neighbouring tiles meet.
            const int row = y / 8, px = (x + row * 8) % 16, py = y % 8;
            // The dark lower and right edges are tested before the light ones, so where both meet
            // at a plate's corner the shadow wins.
            if (py == 7 || px == 15) return kRockLo;
            if (py == 0 || px == 0) return kRockHi;
            if ((px == 2 || px == 13) && (py == 2 || py == 5)) return kRockDot;
            return kRock;
        },
        [](int x, int y, Rgba) {
            // The frame is tested first, so the diagonals end at it. The darker pixel beside each
            // brace gives it thickness: (4, 4) is on the brace, and (5, 4) is its shadow.
            if (x == 0 || y == 0) return kBrickHi;
            if (x == 15 || y == 15) return kMortar;
            if (x == y || x == 15 - y) return kBrickHi;
            if (x == y + 1 || x == 14 - y) return kBrickLo;
            return kBrick;
        });
    // Runs over ids 24 to 47, from PlatformLeft to Fence, and leaves the overpass tiles alone. The
    // range relies on the order of the tile enum, so a new tile placed between these names is
    // offered to towerTile too.
    for (int id = tile::PlatformLeft; id < tile::DeckTopLeft; ++id)
        redraw(out, id, [id](const Tile& t) { return towerTile(t, id); });
    return out;
}

// The core: obsidian floors traced with glowing circuit lines and nodes, walls of tall panels
// whose seams glow, light bridges, a plasma chute, energy pylons, cells and glowing conduits.
Image coreShapes(const Image& base) {
    Image out = reshaped(
        base,
        [](int x, int y, Rgba) {
            const bool trace = (x == 4 && y >= 3 && y <= 12) || (y == 12 && x >= 4 && x <= 11) ||
                               (x == 11 && y >= 7 && y <= 12);
            // Both nodes lie on the trace itself, so they have to be tested before it. The circuit
            // runs from (4, 3) down to row 12, across to column 11 and up to (11, 7).
            if ((x == 4 && y == 3) || (x == 11 && y == 7)) return kRockDot;
            if (trace) return kRockHi;
            // A fixed speckle without the noise hash: x 1, y 5 gives 7 + 15 = 22, a multiple of
            // 11, so that pixel is dark.
            return (x * 7 + y * 3) % 11 == 0 ? kRockLo : kRock;
        },
        [](int x, int y, Rgba) {
            // Two panels to a tile, with seams at columns 0 and 8. The mortar is the darkest wall
            // shade here, but kCore swaps it for a bright violet, which is what makes the seams
            // glow.
            if (x % 8 == 0) return kMortar;
            if (x % 8 == 1) return kBrickHi;
            if (x % 8 == 7) return kBrickLo;
            if (y == 15 && x % 8 > 1) return kBrickLo;
            return kBrick;
        });
    for (int id = tile::PlatformLeft; id < tile::DeckTopLeft; ++id)
        redraw(out, id, [id](const Tile& t) { return coreTile(t, id); });
    return out;
}

std::string tilesetJson(const std::string& name, const Image& img) {
    // Takes the size from the picture itself, while tile size and count are fixed in the text. The
    // image path climbs out of the maps folder, so the tileset has to be saved there, and the name
    // has to match the picture's file name.
    return "{\n  \"columns\": " + std::to_string(kTileColumns) + ",\n  \"image\": \"../sprites/" +
           name + ".png\",\n  \"imageheight\": " + std::to_string(img.height()) +
           ",\n  \"imagewidth\": " + std::to_string(img.width()) +
           ",\n  \"margin\": 0,\n  \"name\": \"" + name +
           "\",\n  \"spacing\": 0,\n  \"tilecount\": " + std::to_string(tile::Count) +
           ",\n  \"tiledversion\": \"1.8.2\",\n  \"tileheight\": 16,\n  \"tilewidth\": 16,\n"
           "  \"type\": \"tileset\",\n  \"version\": \"1.8\"\n}\n";
}

// Stage 2, the foundry: rusted iron ground with a molten orange edge, soot-brown brick, steel
// grating catwalks, an oily steel chute.
const std::vector<Swap> kFoundry = {
    {kEdgeHi, {255, 226, 150}}, {kEdge, {246, 140, 52}},   {kEdgeLo, {178, 72, 40}},
    {kRock, {74, 52, 50}},      {kRockHi, {98, 70, 62}},   {kRockLo, {52, 36, 38}},
    {kRockDot, {128, 88, 70}},  {kBrick, {96, 58, 46}},    {kBrickHi, {124, 80, 60}},
    {kBrickLo, {70, 42, 36}},   {kMortar, {40, 26, 26}},   {kPlankHi, {196, 204, 224}},
    {kPlank, {128, 138, 170}},  {kPlankLo, {84, 90, 120}}, {kRivet, {236, 240, 250}},
    {kIceHi, {255, 236, 190}},  {kIce, {170, 150, 140}},   {kIceStripe, {214, 196, 170}},
    {kIceLo, {110, 94, 96}},    {kLeaf, {160, 120, 70}},   {kLeafHi, {210, 170, 100}},
    {kLeafLo, {110, 80, 50}}};
// Stage 3, the flood channel: wet grey-green concrete with a moss edge, slate blocks, yellow
// hazard catwalks, a slick algae chute.
const std::vector<Swap> kFlood = {
    {kEdgeHi, {200, 250, 170}},  {kEdge, {110, 200, 110}},   {kEdgeLo, {54, 130, 90}},
    {kRock, {58, 74, 84}},       {kRockHi, {80, 100, 110}},  {kRockLo, {40, 52, 62}},
    {kRockDot, {104, 126, 134}}, {kBrick, {52, 78, 96}},     {kBrickHi, {74, 104, 124}},
    {kBrickLo, {38, 58, 74}},    {kMortar, {24, 36, 48}},    {kPlankHi, {255, 240, 150}},
    {kPlank, {236, 200, 60}},    {kPlankLo, {170, 130, 40}}, {kRivet, {40, 36, 30}},
    {kIceHi, {200, 255, 220}},   {kIce, {60, 170, 130}},     {kIceStripe, {120, 220, 170}},
    {kIceLo, {30, 110, 90}}};
// Stage 5, the signal tower: blue steel plating with a signal-red edge, cold concrete walls,
// white gratings with red bolts, a frosted chute.
const std::vector<Swap> kTower = {
    {kEdgeHi, {255, 214, 214}},  {kEdge, {236, 72, 86}},      {kEdgeLo, {150, 40, 70}},
    {kRock, {60, 70, 102}},      {kRockHi, {84, 96, 132}},    {kRockLo, {42, 50, 78}},
    {kRockDot, {122, 136, 172}}, {kBrick, {74, 88, 124}},     {kBrickHi, {100, 116, 154}},
    {kBrickLo, {54, 64, 96}},    {kMortar, {30, 36, 60}},     {kPlankHi, {252, 252, 255}},
    {kPlank, {200, 210, 232}},   {kPlankLo, {128, 138, 172}}, {kRivet, {255, 90, 96}},
    {kIceHi, {240, 252, 255}},   {kIce, {150, 200, 230}},     {kIceStripe, {200, 232, 250}},
    {kIceLo, {96, 140, 190}},    {kLeaf, {120, 150, 170}},    {kLeafHi, {170, 200, 214}},
    {kLeafLo, {80, 100, 124}}};
// Stage 6, the core: obsidian with a magenta glow, violet panels with glowing seams, cyan light
// bridges, an amber plasma chute.
const std::vector<Swap> kCore = {
    {kEdgeHi, {255, 224, 250}}, {kEdge, {240, 92, 220}},    {kEdgeLo, {150, 40, 150}},
    {kRock, {38, 26, 58}},      {kRockHi, {78, 46, 116}},   {kRockLo, {24, 16, 40}},
    {kRockDot, {196, 90, 222}}, {kBrick, {50, 32, 84}},     {kBrickHi, {72, 48, 114}},
    {kBrickLo, {34, 22, 58}},   {kMortar, {150, 86, 240}},  {kPlankHi, {224, 255, 255}},
    {kPlank, {90, 220, 242}},   {kPlankLo, {40, 140, 182}}, {kRivet, {255, 255, 255}},
    {kIceHi, {255, 240, 200}},  {kIce, {250, 170, 60}},     {kIceStripe, {255, 212, 120}},
    {kIceLo, {190, 100, 40}},   {kLeaf, {60, 200, 222}},    {kLeafHi, {150, 250, 255}},
    {kLeafLo, {30, 120, 160}}};

}  // namespace

bool writeTiles(const std::string& assets, std::string& error) {
    // Rounds up to full rows: 64 tiles give (64 + 7) / 8 = 8 rows, a sheet of 128 by 128 pixels.
    // One more tile would add a ninth row.
    const int rows = (tile::Count + kTileColumns - 1) / kTileColumns;
    Image img(kTileColumns * 16, rows * 16);
    for (int id = 0; id < tile::Count; ++id) drawTile(img, id);
    if (!savePng(assets + "/sprites/tiles.png", img, error)) return false;
    // Both sets of shapes start from the uncoloured sheet, because their tests look for base
    // palette colours and would find few or none after a swap.
    const Image tower = towerShapes(img), core = coreShapes(img);
    for (const auto& [name, shapes, swaps] :
         {std::tuple<std::string, const Image*, std::vector<Swap>>{"tiles_foundry", &img, kFoundry},
          {std::string("tiles_flood"), &img, kFlood},
          {std::string("tiles_tower"), &tower, kTower},
          {std::string("tiles_core"), &core, kCore}}) {
        // The foundry and the flood channel use the plain sheet and differ in colour alone; the
        // tower and the core pass their reshaped one.
        const Image v = recoloured(*shapes, swaps);
        // Stops at the first failure, with the reason left in error. Files written before that
        // point remain on disk.
        if (!savePng(assets + "/sprites/" + name + ".png", v, error) ||
            !saveText(assets + "/maps/" + name + ".tsj", tilesetJson(name, v), error))
            return false;
    }

    // The same tiles as a sprite sheet ("sprite:tiles#N") for props placed as sprites.
    std::string sheet = "{\n  \"frames\": [\n";
    // Frames are listed in id order, so a frame's position in the sheet equals its tile number.
    // Tile 27, for example, gets x 48 and y 48, the same cell that drawTile painted.
    for (int id = 0; id < tile::Count; ++id)
        sheet += "    {\"filename\": \"tiles " + std::to_string(id) +
                 "\", \"frame\": {\"x\": " + std::to_string((id % kTileColumns) * 16) +
                 ", \"y\": " + std::to_string((id / kTileColumns) * 16) +
                 ", \"w\": 16, \"h\": 16}, \"duration\": 100}" +
                 (id + 1 < tile::Count ? ",\n" : "\n");
    sheet += "  ],\n  \"meta\": {\"image\": \"tiles.png\", \"size\": {\"w\": " +
             std::to_string(img.width()) + ", \"h\": " + std::to_string(img.height()) +
             "}, \"pixelsPerUnit\": 16, \"pivot\": {\"x\": 0.5, \"y\": 0}, \"frameTags\": []}\n}\n";
    if (!saveText(assets + "/sprites/tiles.json", sheet, error)) return false;

    // Has the same fields as tilesetJson, written out separately for the base sheet, so a change
    // to the tileset format has to be made in both.
    const std::string tsj =
        "{\n  \"columns\": " + std::to_string(kTileColumns) +
        ",\n  \"image\": \"../sprites/tiles.png\",\n  \"imageheight\": " +
        std::to_string(img.height()) + ",\n  \"imagewidth\": " + std::to_string(img.width()) +
        ",\n  \"margin\": 0,\n  \"name\": \"tiles\",\n  \"spacing\": 0,\n  \"tilecount\": " +
        std::to_string(tile::Count) +
        ",\n  \"tiledversion\": \"1.8.2\",\n  \"tileheight\": 16,\n  \"tilewidth\": 16,\n"
        "  \"type\": \"tileset\",\n  \"version\": \"1.8\"\n}\n";
    return saveText(assets + "/maps/tiles.tsj", tsj, error);
}

}  // namespace gen

// The city's tileset, which every stage's variant starts from: dusk-city ground with a teal lit
// edge, purple brick walls, orange one-way catwalks, an icy slide surface, decor and the
// overpass's deck, columns and tunnel. 16 x 16 tiles, 8 to a row.
#include "tools/gen_tiles/TileKit.h"

namespace gen::tiles {

namespace {

// Repaints the full 16 x 16 cell, so it has to run before litTop and the edge helpers, which draw
// over it. In drawTile the seed is the tile's id, which is what makes GroundFill, GroundFill2 and
// GroundFill3 differ although their cases are identical.
void rock(const Tile& t, int seed) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The order of the tests matters: n > 235 has to come before n > 200, or the rare
            // kRockDot pixels would all turn into kRockHi. A value of 240 gives a dot, 210 a
            // highlight, 100 plain rock and 20 the dark shade.
            const uint32_t n = noise(x, y, seed);
            Rgba c = kRock;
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
        // The remainders keep a stone inside the tile. sx runs from 2 to 11 and the stone is 3
        // wide, so it ends at column 13 at the latest; sy runs from 3 to 11 and the second row
        // ends at 12. That leaves the two outer columns on each side and the bottom two rows to
        // the edge helpers. A stone at sy = 3 loses its upper row when litTop follows.
        const int sx = 2 + static_cast<int>(noise(k, seed, 7) % 10),
                  sy = 3 + static_cast<int>(noise(seed, k, 9) % 9);
        t.fill(sx, sy, 3, 1, kRockHi);
        t.fill(sx, sy + 1, 3, 1, kRockLo);
    }
}

// Covers rows 0 to 3 across the full width, plus single pixels in row 4. The noise arguments for
// the drips hold no tile seed, so the drips sit in the same columns on every tile with a lit top.
void litTop(const Tile& t) {
    t.fill(0, 0, 16, 1, kEdgeHi);
    t.fill(0, 1, 16, 2, kEdge);
    t.fill(0, 3, 16, 1, kEdgeLo);
    // Drips of the lit edge down into the rock.
    for (int x = 0; x < 16; ++x)
        if (noise(x, 3, 11) > 170) t.set(x, 4, kEdgeLo);
}

// Call it after litTop, which paints all sixteen columns and would cover the outline. The flag
// must be true just for tiles that also got litTop; it carries the band's colours into column 1.
void leftEdge(const Tile& t, bool lit) {
    for (int y = 0; y < 16; ++y) {
        t.set(0, y, kInk);
        t.set(1, y, kRockHi);
    }
    // The loop above has just put kRockHi over the band's left end in column 1, so rows 0 to 3 are
    // painted again in the edge colours. With lit false the rock highlight runs up to row 0, ready
    // to continue from a tile above.
    if (lit) {
        t.fill(0, 0, 1, 4, kInk);
        t.set(1, 0, kEdgeHi);
        t.fill(1, 1, 1, 3, kEdge);
    }
}

// The shaded counterpart of leftEdge, with the same need to follow litTop: ink in column 15 and
// the darker rock shade in column 14, so the light seems to come from the left.
void rightEdge(const Tile& t, bool lit) {
    for (int y = 0; y < 16; ++y) {
        t.set(15, y, kInk);
        t.set(14, y, kRockLo);
    }
    if (lit) {
        t.fill(15, 0, 1, 4, kInk);
        t.fill(14, 1, 1, 3, kEdgeLo);
    }
}

// Runs last in the ground cases, because its two rows span the full width and replace what rock
// and the side edges left there.
void bottomEdge(const Tile& t) {
    t.fill(0, 15, 16, 1, kInk);
    t.fill(0, 14, 16, 1, kRockLo);
}

// Bricks are 7 x 3 pixels on an 8 x 4 grid. The mortar is not drawn as lines: it is the background
// fill showing through the one pixel column and row that each brick leaves free.
void brick(const Tile& t, int seed) {
    t.fill(0, 0, 16, 16, kMortar);
    for (int row = 0; row < 4; ++row) {
        // Every second course moves by half a brick, which gives the running bond.
        const int shift = (row % 2) ? 4 : 0;
        // Starting at -1 supplies the brick that enters from the left in shifted courses. There x0
        // is -4, 4 and 12: the first covers columns -4 to 2 and the last 12 to 18. Clipped to the
        // tile, they show as 0 to 2 and 12 to 15, so a brick cut at the right border continues in
        // the next tile. In unshifted courses b = -1 lies wholly outside and draws nothing.
        for (int b = -1; b < 2; ++b) {
            const int x0 = b * 8 + shift;
            for (int y = row * 4; y < row * 4 + 3; ++y)
                for (int x = x0; x < x0 + 7; ++x) {
                    // Clips by hand, since x0 can be negative and x0 + 6 can reach 18, which would
                    // be columns of a neighbouring tile in the sheet.
                    if (x < 0 || x > 15) continue;
                    Rgba c = kBrick;
                    if (y == row * 4)
                        c = kBrickHi;
                    else if (y == row * 4 + 2)
                        c = kBrickLo;
                    // Comes after the shading so that a speck can darken any row of a brick, the
                    // bright top row included. Mortar pixels are not visited here and stay even.
                    if (noise(x, y, seed) > 238) c = kBrickLo;
                    t.set(x, y, c);
                }
        }
    }
}

// Draws the deck in rows 0 to 5 and the braces in rows 6 to 9; nothing is painted below that. The
// caps cut into the finished deck, so they must stay at the end.
void plank(const Tile& t, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kPlankHi);
    t.fill(0, 1, 16, 3, kPlank);
    t.fill(0, 4, 16, 1, kPlankLo);
    t.fill(0, 5, 16, 1, kInk);
    for (int x = 0; x < 16; ++x)
        if (x % 8 == 7) t.fill(x, 1, 1, 3, kPlankLo);  // board seams
    // Seams fall on columns 7 and 15, so columns 3 and 11 are the middles of the two 7-pixel
    // boards.
    t.set(3, 2, kRivet);
    t.set(11, 2, kRivet);
    // Cross-bracing under the deck, open so the hero can jump through.
    for (int k = 0; k < 4; ++k) {
        // The two braces lean towards each other: the left one goes from (2, 6) to (5, 9), the
        // right one from (13, 6) to (10, 9), leaving columns 6 to 9 open between them.
        t.set(2 + k, 6 + k, kPlankLo);
        t.set(13 - k, 6 + k, kPlankLo);
    }
    // Rounds the end off: column 0 and the corner pixel (1, 0) are cleared, then the ink outline
    // is redrawn one pixel further in. Row 5 of column 1 is already ink from the deck's underside
    // and closes the outline.
    if (capLeft) {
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

// Fills the whole cell, then lays the surface rows and the optional end caps over it. The order is
// from background to outline; moving the loop down would erase the rest.
void slide(const Tile& t, bool capLeft, bool capRight) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Diagonal stripes, three pixels out of eight, moving one pixel left per row. Because
            // 16 is a multiple of 8, the stripes run on without a break from one tile to the next.
            Rgba c = ((x + y) % 8 < 3) ? kIceStripe : kIce;
            if (y >= 12) c = kIceLo;
            t.set(x, y, c);
        }
    t.fill(0, 0, 16, 1, kIceHi);
    t.fill(0, 1, 16, 1, kIceStripe);
    t.fill(0, 15, 16, 1, kInk);
    // Columns 1, 6 and 11, and 16 as well if the bound were larger; the loop stops before it
    // leaves the tile.
    for (int x = 1; x < 16; x += 5) t.set(x, 2, kIceHi);  // glints
    if (capLeft) {
        t.fill(0, 0, 1, 16, kInk);
        // Rows 1 to 14 are covered, so the bright surface pixel in row 0 and the ink in row 15
        // survive beside the cap. The right cap uses the same rows.
        t.fill(1, 1, 1, 14, kIceHi);
    }
    if (capRight) {
        t.fill(15, 0, 1, 16, kInk);
        t.fill(14, 1, 1, 14, kIceLo);
    }
}

// Concrete with a faint speckle; `seed` keeps neighbouring tiles from repeating.
void concrete(const Tile& t, int y0, int y1, int seed) {
    // y0 is included and y1 is not, so (6, 16) paints rows 6 to 15. Rows outside the range keep
    // their pixels, which lets callers combine concrete with other bands.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t n = noise(x, y, seed);
            // Both tails of the noise are used: above 236 gives a dark fleck, below 12 a light
            // one, and everything between is plain concrete.
            t.set(x, y, n > 236 ? kConcLo : (n < 12 ? kConcHi : kConc));
        }
}

// The road deck's upper tile: the lit kerb the hero runs on, a strip of asphalt with the lane
// dashes seen edge-on, then the slab's face with a panel seam and bolts.
void deckTop(const Tile& t, int seed, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kEdgeHi);
    t.fill(0, 1, 16, 1, kEdge);
    t.fill(0, 2, 16, 2, kAsphalt);
    // Yellow lands on columns 0, 1, 6 to 9, 14 and 15. The pair at the right border joins the pair
    // at the left border of the next tile, so the lane shows dashes of four pixels with gaps of
    // four throughout.
    for (int x = 0; x < 16; ++x)
        if ((x + 2) % 8 < 4) t.set(x, 3, kYellow);
    t.fill(0, 4, 16, 1, kInk);
    t.fill(0, 5, 16, 1, kConcHi);
    // Has to precede the seam and the bolts, which lie within rows 6 to 15 and would be covered by
    // it.
    concrete(t, 6, 16, seed);
    t.fill(0, 11, 16, 1, kConcLo);
    t.set(4, 8, kConcDark);
    t.set(12, 8, kConcDark);
    t.set(4, 7, kConcHi);
    t.set(12, 7, kConcHi);
    // The slab's lit side starts at row 5, below the road, so the kerb and asphalt run right up to
    // the ink. The corner pixel is cleared after the ink column is drawn, since that column
    // includes it.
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
    // The concrete goes on from row 0 without a line, so that this tile reads as one slab with
    // deckTop's lower rows when placed beneath it.
    concrete(t, 0, 6, seed);
    t.fill(0, 6, 16, 1, kConcLo);
    t.fill(0, 7, 16, 1, kInk);
    t.fill(0, 8, 16, 6, kConcDark);
    // Stiffeners at columns 1, 5, 9 and 13; the next would be 17, which is column 1 of the
    // following tile, so the spacing holds across the border.
    for (int x = 1; x < 16; x += 4) t.fill(x, 8, 1, 6, kConcLo);
    t.fill(0, 14, 16, 1, kConcLo);
    t.fill(0, 15, 16, 1, kInk);
    // The girder ends short of the slab. The ink column is drawn at full height first, then
    // columns 0 to 2 are cleared from row 8 down and a new outline is set at column 3. The slab
    // above keeps its end at column 0, with the ink of row 7 as its underside.
    if (capLeft) {
        t.fill(0, 0, 1, 16, kInk);
        t.fill(1, 0, 1, 7, kConcHi);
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
    // Columns 3 to 12 are painted and the three on either side are left alone, so whatever the
    // cell held there stays. The ink, highlight and shadow columns are the same on every row,
    // which lets columns stack without a visible join.
    for (int y = 0; y < 16; ++y) {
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
    // x1 is exclusive. All rows of the range are overpainted, so any jamb outline must be drawn
    // after this call.
    t.fill(x0, 0, x1 - x0, 16, kTunnel);
    for (int x = x0; x < x1; ++x)
        if (x % 8 == 3) {
            // Lamps are two pixels wide at columns 3 and 11, counted from the tile's border and
            // not from x0, so they stay evenly spaced where a jamb meets TunnelDark. The clamp
            // keeps the second pixel inside the range: with x1 = 12 a lamp at column 11 would
            // shrink to one pixel.
            t.set(x, 1, kTunnelLamp);
            t.set(x + 1 < x1 ? x + 1 : x, 1, kTunnelLamp);
        }
}

}  // namespace

// Paints one tile into its own cell of the sheet. The id sets both the place and, in the noisy
// tiles, the texture, so renumbering a tile moves it and also changes its look. With 8 columns, id
// 10 goes to column 2, row 1, which is pixel (32, 16).
void drawTile(Image& img, int id) {
    const Tile t{img, (id % kTileColumns) * 16, (id / kTileColumns) * 16};
    using namespace tile;
    // The ground cases share one order: rock, litTop, side edges, bottomEdge. Each step paints
    // over the one before. The lit flag of the side edges is true exactly where litTop was called.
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
            // A zigzag between columns 7 and 8, from row 4 to row 9, so it begins directly under
            // the lit band and leaves the running surface whole.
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
            // The second course is shifted, so one of its bricks covers columns 4 to 10 and rows 4
            // to 6. The patch takes columns 5 to 9 of rows 5 and 6, leaving a rim of that brick at
            // the top and sides.
            t.fill(5, 5, 5, 2, kMortar);  // a missing brick
            break;
        case WallTop:
            brick(t, id);
            // The coping and its ink line take rows 0 to 2, exactly the faces of the first course;
            // the mortar in row 3 then separates it from the bricks below.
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
            // Built from the outside in: ink frame, yellow panes, glow, then the bars. The bars at
            // column 7 and row 7 split the 8 x 8 opening into unequal panes, and the 3 x 3 glow
            // fills the upper left one exactly. Painting the bars earlier would let the yellow
            // cover them.
            t.fill(3, 3, 10, 10, kInk);
            t.fill(4, 4, 8, 8, kYellow);
            t.fill(4, 4, 3, 3, kGlow);
            t.fill(7, 4, 1, 8, kInk);
            t.fill(4, 7, 8, 1, kInk);
            break;
        case WallVent:
            brick(t, id);
            t.fill(3, 4, 10, 8, kMetalLo);
            // Three slats, in rows 5, 7 and 9; the dark rows between them are the casing showing
            // through.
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
            // Paints columns 6 to 9 and no background, so the rest of the cell is left as it was.
            // Rivets fall on rows 2, 7 and 12.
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
            // Turns a middle piece into the mass beneath the surface by covering its two bright
            // top rows. The glints in row 2 and the ink in row 15 remain.
            t.fill(0, 0, 16, 2, kIceLo);
            break;
        case Grass:
            // The letters and the colours are given in the same order, so h is kLeafHi, g is kLeaf
            // and d is kLeafLo. The two lists must be edited together. A dot has no colour in any
            // of these stamps.
            t.stamp(
                {"................", "................", "................", "................",
                 "................", "................", "................", "................",
                 "................", "......h.........", "..h...gh....h...", "..gh.hgg...hg.h.",
                 ".hgg.ggd..hgg.gh", "hgggdgddd.ggdhgg", "gddggdgddgdgdggd", "dddddddddddddddd"},
                "hgd", {kLeafHi, kLeaf, kLeafLo});
            break;
        case Flowers:
            // Letters have a meaning just within their own call: k is kWoodLo here, kInk in
            // LampTop and kMetalLo in LampPole. Rows copied from one stamp to another need their
            // key checked.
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
        case LampTop:
            // The stem leaves the bottom of this tile in columns 7 and 8, the same two that
            // LampPole and LampBase use, so the three line up when stacked. Moving it means
            // changing all three.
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
            // The coupling is laid over the finished pipe and sticks out one row above and below
            // it, in rows 4 to 12 against the pipe's 5 to 11.
            t.fill(6, 4, 3, 9, kMetalLo);
            t.fill(7, 5, 1, 7, kMetalHi);
            break;
        case PipeV:
            // The same figures as PipeH with x and y exchanged. PipeElbow relies on both, so a
            // change of thickness has to be made in all three cases.
            t.fill(5, 0, 1, 16, kInk);
            t.fill(6, 0, 1, 16, kMetalHi);
            t.fill(7, 0, 3, 16, kMetal);
            t.fill(10, 0, 1, 16, kMetalLo);
            t.fill(11, 0, 1, 16, kInk);
            t.fill(4, 6, 9, 3, kMetalLo);
            t.fill(5, 7, 7, 1, kMetalHi);
            break;
        case PipeElbow:
            // The upper end repeats PipeV's columns 5 to 11 and the right end PipeH's rows 5 to
            // 11, shade for shade, so the bend joins both. The outer outline is the long one, down
            // to row 11; the inner one stops at row 5, where the pipe turns.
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
            t.set(13, 13, kIceStripe);
            // These four pixels surround the glow at (6, 11) and make it a twinkling cross; the
            // other stars are single pixels.
            t.set(6, 10, kIceStripe);
            t.set(6, 12, kIceStripe);
            t.set(5, 11, kIceStripe);
            t.set(7, 11, kIceStripe);
            break;
        case Moss:
            // Eight rows instead of the sixteen in the other stamps: a stamp may be shorter than
            // the tile.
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
            // The flare narrows by one pixel on each side per row: 16, 14, 12 and 10 wide. At y =
            // 3 its ink falls on columns 3 and 12, which are the column's own outlines, so the two
            // shapes meet without a step.
            for (int y = 0; y < 4; ++y) {
                const int inset = y;
                t.fill(inset, y, 16 - 2 * inset, 1, kConc);
                t.set(inset, y, kInk);
                t.set(15 - inset, y, kInk);
                // Row 0 gets no highlight or shadow, since the ink line drawn after the loop
                // covers it completely.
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
            // The plate takes columns 5 to 10, the full face between the column's highlight and
            // shadow, and starts at row 9 to stay clear of the joint in row 7.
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
            // Stripes three pixels wide that move one pixel left per row. In row 11, x = 0 gives
            // 11 / 3 = 3, odd and so yellow; x = 1 to 3 give 4 and are ink; x = 4 to 6 give 5 and
            // are yellow again.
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
            // Replaces the concrete from column 6 on. The ink line at column 6 follows because
            // this call would wipe it out.
            tunnelInside(t, 6, 16);
            t.fill(0, 0, 1, 16, kConcHi);
            t.fill(5, 0, 1, 16, kConcLo);
            t.fill(6, 0, 1, 16, kInk);
            break;
        case TunnelJambRight:
            concrete(t, 0, 16, id);
            // The mirrored layout: the dark takes columns 0 to 9, with the ink on its last column,
            // and the jamb keeps columns 10 to 15. The light still falls from the left, so kConcHi
            // is on the side next to the opening here.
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
            // Two crossing diagonals between the chords, from (2, 2) to (13, 13) and from (13, 2)
            // to (2, 13). The first has a lighter pixel to its right. At k = 5 both reach (8, 7),
            // and the later set puts the second brace in front.
            for (int k = 0; k < 12; ++k) {
                t.set(2 + k, 2 + k, kMetalLo);
                t.set(3 + k, 2 + k, kMetal);
                t.set(13 - k, 2 + k, kMetalLo);
            }
            // A post on the left side alone is enough in a row of these tiles, as the next tile's
            // post closes the bay.
            t.fill(0, 2, 1, 12, kMetalLo);
            break;
        // An id without a case paints nothing and reports nothing, so its cell keeps the pixels it
        // had.
        default:
            break;
    }
}

}  // namespace gen::tiles

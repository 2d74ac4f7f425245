// The signal tower's own shapes: riveted steel floors, girder-lattice walls, steel grating
// catwalks, a frosted chute and signal masts.
#include "tools/gen_tiles/TileKit.h"

namespace gen::tiles {

namespace {

// A catwalk deck of open steel grating: a lit top bar, a row of slots, a lower bar, and the
// hangers under it (the top six rows stay solid like the city's planks, so it reads the same).
void grating(const Tile& t, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kPlankHi);
    t.fill(0, 1, 16, 3, kPlank);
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
            if ((y == 5 || y == 9) && noise(x, y, 41) > 60) c = kIceStripe;
            if (y >= 12) c = kIceLo;
            t.set(x, y, c);
        }
    if (!body) {
        t.fill(0, 0, 16, 1, kIceHi);
        t.fill(0, 1, 16, 2, kIceStripe);
    }
    t.fill(0, 15, 16, 1, kInk);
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
        const int k = (y % 8) < 4 ? y % 4 : 3 - y % 4;
        t.set(6 + k, y, kMetal);
    }
}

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
            t.fill(0, 10, 16, 1, kMetalLo);
            t.fill(0, 15, 16, 1, kInk);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

// The tower: riveted steel plates in the floors (two plates a tile, seams staggered), walls of
// girder lattice (a frame and a cross brace in every tile), steel grating catwalks, a frosted
// chute and signal masts.
Image towerShapes(const Image& base) {
    Image out = reshaped(
        base,
        [](int x, int y, Rgba) {
            const int row = y / 8, px = (x + row * 8) % 16, py = y % 8;
            if (py == 7 || px == 15) return kRockLo;
            if (py == 0 || px == 0) return kRockHi;
            if ((px == 2 || px == 13) && (py == 2 || py == 5)) return kRockDot;
            return kRock;
        },
        [](int x, int y, Rgba) {
            if (x == 0 || y == 0) return kBrickHi;
            if (x == 15 || y == 15) return kMortar;
            if (x == y || x == 15 - y) return kBrickHi;
            if (x == y + 1 || x == 14 - y) return kBrickLo;
            return kBrick;
        });
    for (int id = tile::PlatformLeft; id < tile::DeckTopLeft; ++id)
        redraw(out, id, [id](const Tile& t) { return towerTile(t, id); });
    return out;
}

}  // namespace gen::tiles

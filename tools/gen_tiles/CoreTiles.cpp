// The core's own shapes: obsidian floors traced with circuits, panel walls with glowing seams,
// light bridges, a plasma chute, energy pylons, cells and conduits.
#include "tools/gen_tiles/TileKit.h"

namespace gen::tiles {

namespace {

// A light bridge: a hard-light slab over a row of emitter nodes, an open glow below.
void lightBridge(const Tile& t, bool capLeft, bool capRight) {
    t.fill(0, 0, 16, 1, kPlankHi);
    t.fill(0, 1, 16, 2, kPlank);
    t.fill(0, 3, 16, 1, kPlankLo);
    t.fill(0, 4, 16, 1, kInk);
    for (int x = 3; x < 16; x += 8) {
        t.fill(x, 4, 2, 2, kInk);
        t.set(x, 5, kRivet);
        t.set(x + 1, 5, kPlankHi);
    }
    for (int x = 0; x < 16; ++x)  // the beam's glow fading below it
        if ((x + 1) % 2 == 0) t.set(x, 6, kPlankLo);
    for (int x = 0; x < 16; x += 4) t.set(x, 8, kPlankLo);
    if (capLeft) {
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
            const int wave = (x / 2) % 4 == 3 ? 1 : ((x / 2) % 4 == 1 ? -1 : 0);
            Rgba c = kIce;
            if ((y + wave) % 5 == 2) c = kIceStripe;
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
        const auto px = [&](int along, int across, Rgba c) {
            vertical ? t.set(across, along, c) : t.set(along, across, c);
        };
        px(a, 5, kInk);
        px(a, 6, kMetalLo);
        px(a, 7, kLeafHi);
        px(a, 8, kLeaf);
        px(a, 9, kMetalLo);
        px(a, 10, kInk);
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
        t.set(7, y, kLeaf);
    }
}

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
            t.fill(4, 4, 8, 8, kInk);
            t.fill(5, 5, 6, 6, kMetal);
            t.fill(7, 7, 2, 2, kLeafHi);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

// The core: obsidian floors traced with glowing circuit lines and nodes, walls of tall panels
// whose seams glow, light bridges, a plasma chute, energy pylons, cells and glowing conduits.
Image coreShapes(const Image& base) {
    Image out = reshaped(
        base,
        [](int x, int y, Rgba) {
            const bool trace = (x == 4 && y >= 3 && y <= 12) || (y == 12 && x >= 4 && x <= 11) ||
                               (x == 11 && y >= 7 && y <= 12);
            if ((x == 4 && y == 3) || (x == 11 && y == 7)) return kRockDot;
            if (trace) return kRockHi;
            return (x * 7 + y * 3) % 11 == 0 ? kRockLo : kRock;
        },
        [](int x, int y, Rgba) {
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

}  // namespace gen::tiles

#pragma once
// What the tileset's drawings share: the city's palette (every stage's variant recolours it), a
// tile to draw into, and the helpers with which the tower and the core redraw their own shapes
// over the city's tiles. The city draws in CityTiles.cpp, the tower in TowerTiles.cpp, the core
// in CoreTiles.cpp; Tiles.cpp writes the tilesets.
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/gen_tiles/Gen.h"

namespace gen::tiles {

constexpr Rgba kInk{24, 20, 37};
// Ground.
constexpr Rgba kEdgeHi{170, 255, 232}, kEdge{64, 214, 190}, kEdgeLo{34, 140, 140};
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
constexpr Rgba kPink{255, 110, 160}, kYellow{255, 226, 120}, kGlow{255, 246, 200};
constexpr Rgba kMetal{110, 112, 140}, kMetalHi{170, 172, 200}, kMetalLo{70, 70, 96};
constexpr Rgba kWood{168, 104, 60}, kWoodHi{210, 146, 86}, kWoodLo{112, 64, 40};
// Overpass concrete and asphalt.
constexpr Rgba kConcHi{156, 154, 196}, kConc{118, 114, 158}, kConcLo{86, 82, 122},
    kConcDark{58, 54, 88}, kAsphalt{40, 36, 58}, kTunnel{20, 14, 34}, kTunnelLamp{255, 170, 80};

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

struct Swap {
    Rgba from, to;
};

inline bool same(Rgba a, Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline bool oneOf(Rgba c, std::initializer_list<Rgba> set) {
    for (Rgba s : set)
        if (same(c, s)) return true;
    return false;
}

/// The tileset with some of its colours replaced: a stage's own variant with the same tiles.
Image recoloured(const Image& base, const std::vector<Swap>& swaps);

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
    const Image before = img;
    const Tile t{img, (id % kTileColumns) * 16, (id / kTileColumns) * 16};
    t.fill(0, 0, 16, 16, kClear);
    if (!draw(t)) img = before;
}

/// Draws tile `id` of the city's tileset into its place in `img`.
void drawTile(Image& img, int id);
/// The tower's and the core's shapes over the city's tiles (colours still the city's).
Image towerShapes(const Image& base);
Image coreShapes(const Image& base);

}  // namespace gen::tiles

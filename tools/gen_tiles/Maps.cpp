// The gallery map: a small stage of every tile role (ground, walls, one-way catwalks, a slide
// surface, decor) and an object layer placing prefabs with property overrides and references.
#include <functional>
#include <string>
#include <vector>

#include "tools/gen_tiles/Gen.h"

namespace gen {

namespace {

// Builds a 30 by 17 tile map in memory and writes it as Tiled JSON. writeMaps fills one Grid per
// layer with local tile ids; the ground layer instead starts as a solid or empty mask, which
// autotileGround turns into tiles by looking at neighbours. csv and tileLayer then convert each
// grid to text, and a fixed object layer is added in front. Positions are written by hand, in
// tiles for the grids and in pixels for the objects.
constexpr int kW = 30, kH = 17;

// One layer's cells, stored row by row, so cell (x, y) is at y * kW + x. Writing through at has no
// range check and needs a position inside the map, while get answers -1 for a position outside it.
struct Grid {
    std::vector<int> cells = std::vector<int>(kW * kH, -1);  // local tile id, -1 empty
    int& at(int x, int y) { return cells[static_cast<size_t>(y * kW + x)]; }
    int get(int x, int y) const { return x < 0 || y < 0 || x >= kW || y >= kH ? -1 : cells[static_cast<size_t>(y * kW + x)]; }
};

// Picks ground tiles from which sides are open (the map's edges count as closed).
void autotileGround(Grid& g, const std::vector<uint8_t>& solid) {
    // Beyond the left, right and bottom borders counts as solid, so the floor runs off the map
    // without an outline there. Above row 0 counts as open, so ground touching the top would still
    // get a lit edge.
    auto s = [&](int x, int y) {
        if (x < 0 || x >= kW || y >= kH) return true;
        if (y < 0) return false;
        return solid[static_cast<size_t>(y * kW + x)] != 0;
    };
    using namespace tile;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!s(x, y)) continue;
            const bool top = !s(x, y - 1), left = !s(x - 1, y), right = !s(x + 1, y), bottom = !s(x, y + 1);
            // The starting choice for a cell with no open side. It comes from the fixed noise
            // hash, so the mix of fill tiles is the same on every run.
            int id = (noise(x, y, 5) % 3 == 0) ? GroundFill2 : (noise(x, y, 6) % 5 == 0 ? GroundFill3 : GroundFill);
            // The first match wins, so cases with more open sides must stand before those with
            // fewer. Cell (14, 6) of the floating block is open at the top, left and bottom; it
            // falls through to the top and left case and becomes GroundTopLeft, and (15, 6)
            // becomes GroundTopRight.
            if (top && bottom && left && right) id = GroundBlock;
            else if (top && left && right) id = GroundPillarTop;
            else if (top && left) id = GroundTopLeft;
            else if (top && right) id = GroundTopRight;
            else if (top) id = noise(x, y, 4) % 6 == 0 ? GroundTopCrack : GroundTop;
            else if (bottom && left && right) id = GroundPillarBottom;
            else if (left && right) id = GroundPillar;
            else if (bottom && left) id = GroundBottomLeft;
            else if (bottom && right) id = GroundBottomRight;
            else if (bottom) id = GroundBottom;
            else if (left) id = GroundLeft;
            else if (right) id = GroundRight;
            g.at(x, y) = id;
        }
}

std::string csv(const Grid& g) {
    std::string s;
    for (int y = 0; y < kH; ++y) {
        s += "\n        ";
        for (int x = 0; x < kW; ++x) {
            // Adding 1 turns a local id into the file's tile number, because the tileset's
            // firstgid is 1. An empty cell, -1, becomes 0, which Tiled reads as no tile.
            s += std::to_string(g.get(x, y) + 1);
            if (x + 1 < kW || y + 1 < kH) s += ",";
        }
    }
    return s;
}

// Returns one layer as a JSON object. An empty sortingLayer leaves the properties out altogether.
// The names go into the text unescaped, so they must not hold quotes or backslashes.
std::string tileLayer(int id, const std::string& name, const Grid& g, const std::string& sortingLayer) {
    std::string props;
    if (!sortingLayer.empty())
        props = ",\n      \"properties\": [{\"name\": \"sortingLayer\", \"type\": \"string\", \"value\": \"" + sortingLayer + "\"}]";
    return "    {\n      \"data\": [" + csv(g) + "],\n      \"height\": " + std::to_string(kH) +
           ",\n      \"id\": " + std::to_string(id) + ",\n      \"name\": \"" + name +
           "\",\n      \"opacity\": 1" + props + ",\n      \"type\": \"tilelayer\",\n      \"visible\": true,\n      \"width\": " +
           std::to_string(kW) + ",\n      \"x\": 0,\n      \"y\": 0\n    }";
}

}  // namespace

bool writeMaps(const std::string& assets, std::string& error) {
    using namespace tile;
    Grid back, wall, ground, slide, platform, decor;

    // A starry sky in the back, sparse.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < kW; ++x)
            if (noise(x, y, 21) < 30) back.at(x, y) = Stars;

    // Ground: the floor, a step on the right and a floating block.
    std::vector<uint8_t> solid(kW * kH, 0);
    auto setSolid = [&](int x, int y) { solid[static_cast<size_t>(y * kW + x)] = 1; };
    for (int y = 14; y < kH; ++y)
        for (int x = 0; x < kW; ++x) setSolid(x, y);
    for (int y = 12; y < 14; ++y)
        for (int x = 24; x < kW; ++x) setSolid(x, y);
    setSolid(14, 6);
    setSolid(15, 6);
    // The mask has to be complete before this call, since each tile depends on its four
    // neighbours. The step's cells, for example, close the top of the floor below them.
    autotileGround(ground, solid);

    // A brick tower on the left with a lit window, a vent and a top course.
    for (int y = 6; y < 14; ++y)
        for (int x = 0; x < 2; ++x) wall.at(x, y) = x == 0 ? WallBrick : WallRight;
    // The special wall tiles overwrite bricks set by the loop above, so they must come after it.
    wall.at(0, 6) = WallTop;
    wall.at(1, 6) = WallTop;
    wall.at(0, 9) = WallWindow;
    wall.at(0, 12) = WallVent;
    wall.at(1, 13) = WallBase;
    wall.at(0, 13) = WallBase;

    // A slide strip on the floor and two one-way catwalks with a strut.
    slide.at(9, 13) = SlideLeft;
    for (int x = 10; x < 13; ++x) slide.at(x, 13) = SlideMid;
    slide.at(13, 13) = SlideRight;
    platform.at(3, 9) = PlatformLeft;
    for (int x = 4; x < 7; ++x) platform.at(x, 9) = PlatformMid;
    platform.at(7, 9) = PlatformRight;
    platform.at(19, 9) = PlatformLeft;
    platform.at(20, 9) = PlatformMid;
    platform.at(21, 9) = PlatformRight;
    platform.at(26, 7) = PlatformSingle;
    for (int y = 10; y < 14; ++y) decor.at(20, y) = PlatformStrut;

    // Decor on the floor and the step.
    decor.at(2, 13) = Grass;
    decor.at(3, 13) = Flowers;
    decor.at(7, 13) = Bush;
    decor.at(15, 13) = Grass;
    // The three lamp tiles must stand directly above one another, base at the bottom, for the pole
    // to join up.
    decor.at(17, 13) = LampBase;
    decor.at(17, 12) = LampPole;
    decor.at(17, 11) = LampTop;
    decor.at(22, 13) = Sign;
    decor.at(25, 11) = Flowers;
    decor.at(27, 11) = Crate;
    decor.at(28, 11) = Grass;
    decor.at(24, 11) = Fence;
    decor.at(1, 5) = Antenna;
    decor.at(0, 14) = Moss;
    decor.at(2, 12) = PipeH;
    decor.at(3, 12) = PipeElbow;

    // Object positions are in pixels. View is at the middle of the map: 30 * 16 / 2 = 240 and 17 *
    // 16 / 2 = 136. Lookout at 424, 112 is centred on column 26, at the top of row 7, where the
    // single platform lies. Camera's Follow value 1 is the id of View.
    const std::string objects = R"(    {
      "draworder": "topdown",
      "id": 7,
      "name": "Objects",
      "objects": [
        {"height": 0, "id": 1, "name": "View", "point": true, "rotation": 0, "type": "GalleryMarker", "visible": true, "width": 0, "x": 240, "y": 136},
        {"height": 0, "id": 2, "name": "Camera", "point": true, "rotation": 0, "type": "GalleryCamera", "visible": true, "width": 0, "x": 240, "y": 136,
         "properties": [{"name": "VirtualCamera.Follow", "type": "object", "value": 1},
                        {"name": "VirtualCamera.Priority", "type": "int", "value": 10}]},
        {"height": 0, "id": 3, "name": "Lookout", "point": true, "rotation": 0, "type": "GalleryBot", "visible": true, "width": 0, "x": 424, "y": 112,
         "properties": [{"name": "SpriteRenderer.flipX", "type": "bool", "value": true},
                        {"name": "SpriteRenderer.color", "type": "color", "value": "#ffffd080"}]}
      ],
      "opacity": 1,
      "type": "objectgroup",
      "visible": true,
      "x": 0,
      "y": 0
    })";

    // Tiled draws layers in list order, so Back comes first and Decor covers the other tile
    // layers. The nextlayerid and nextobjectid values must stay above the highest ids in use, here
    // 7 and 3.
    const std::string map = "{\n  \"compressionlevel\": -1,\n  \"height\": " + std::to_string(kH) +
                            ",\n  \"infinite\": false,\n  \"layers\": [\n" + tileLayer(1, "Back", back, "Background") + ",\n" +
                            tileLayer(2, "Wall", wall, "") + ",\n" + tileLayer(3, "Ground", ground, "") + ",\n" +
                            tileLayer(4, "Slide", slide, "") + ",\n" + tileLayer(5, "Platform", platform, "") + ",\n" +
                            tileLayer(6, "Decor", decor, "") + ",\n" + objects +
                            "\n  ],\n  \"nextlayerid\": 8,\n  \"nextobjectid\": 4,\n  \"orientation\": \"orthogonal\",\n"
                            "  \"renderorder\": \"right-down\",\n  \"tiledversion\": \"1.8.2\",\n  \"tileheight\": 16,\n"
                            "  \"tilesets\": [{\"firstgid\": 1, \"source\": \"tiles.tsj\"}],\n  \"tilewidth\": 16,\n"
                            "  \"type\": \"map\",\n  \"version\": \"1.8\",\n  \"width\": " + std::to_string(kW) + "\n}\n";
    return saveText(assets + "/maps/Gallery.tmj", map, error);
}

}  // namespace gen

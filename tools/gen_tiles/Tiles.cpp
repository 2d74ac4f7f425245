// The stage tilesets: the city's (CityTiles.cpp) and each stage's variant, a recolour of the
// city's tiles or, for the tower and the core, of their own shapes (TowerTiles.cpp,
// CoreTiles.cpp); the tiles also as a sprite sheet for props placed as sprites.
#include <initializer_list>
#include <string>
#include <tuple>

#include "tools/gen_tiles/Gen.h"
#include "tools/gen_tiles/TileKit.h"

namespace gen {

namespace tiles {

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

}  // namespace tiles

using namespace tiles;

namespace {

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

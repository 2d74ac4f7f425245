#pragma once
// Reading stage maps made in Tiled ("map:NAME" -> assets/maps/NAME.tmj: orthogonal, CSV tile
// data, tilesets embedded or in .tsj files whose image lies under assets/sprites/). The TiledMap
// component (engine/render/TiledMap.h) draws the tile layers and builds colliders and objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"

namespace vesper {

struct Texture;

/// A tileset's image as the map reader sees it: the texture and its size. The renderer
/// registers the loader ("tileimage:NAME" loads "texture:NAME").
struct TilesetImage {
    static constexpr const char* kAssetKind = "tileimage";
    std::shared_ptr<Texture> texture;
    int width = 0, height = 0;
};

struct TiledTileset {
    int firstGid = 1;
    int tileCount = 0;
    int columns = 1;
    int tileWidth = 16, tileHeight = 16;
    int margin = 0, spacing = 0;
    std::shared_ptr<Texture> texture;
    std::string name;
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string className;
    float x = 0, y = 0, width = 0, height = 0;  ///< pixels, Tiled's (origin top-left, y down)
    float rotation = 0;                         ///< degrees clockwise
    bool visible = true;
    bool point = false;
    uint32_t gid = 0;
    Json properties = Json::array();
};

struct TiledLayer {
    enum class Kind { Tiles, Objects };
    Kind kind = Kind::Tiles;
    int id = 0;
    std::string name;
    bool visible = true;
    float opacity = 1;
    int width = 0, height = 0;
    std::vector<uint32_t> gids;  ///< row by row from the top; flip flags kept in the top bits
    std::vector<TiledObject> objects;
    std::string sortingLayer = "Tiles";
    int sortingOrder = 0;
};

struct TiledMapData {
    static constexpr const char* kAssetKind = "map";
    std::string name;
    std::string label;  ///< "maps/NAME.tmj", for messages
    int width = 0, height = 0;
    int tileWidth = 16, tileHeight = 16;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;

    /// The tileset holding `gid` (flip flags removed); null for 0 or an unknown gid.
    const TiledTileset* tilesetFor(uint32_t gid) const;
};

constexpr uint32_t kTiledFlipH = 0x80000000u;
constexpr uint32_t kTiledFlipV = 0x40000000u;
constexpr uint32_t kTiledFlipD = 0x20000000u;
constexpr uint32_t kTiledGidMask = 0x0FFFFFFFu;

/// Parses map JSON; tilesets and images load through `assets` relative to "maps/". With
/// `checkPrefabs`, every object class must name a prefab. Errors name the map and the layer
/// or object.
bool parseTiledMap(const std::string& json, const std::string& name, Assets& assets,
                   bool checkPrefabs, TiledMapData& out, std::string& error);

}  // namespace vesper

#pragma once
// Stage maps made in Tiled ("map:NAME" -> assets/maps/NAME.tmj: orthogonal, CSV tile data,
// tilesets embedded or in .tsj files whose image lies under assets/sprites/).
//
// The TiledMap component puts a map in the world with its bottom-left corner at the object:
// one tile is one world unit. Tile layers draw batched (sorting layer "Tiles", order = the
// layer's place in the map, or the layer's "sortingLayer" / "sortingOrder" properties). Solid
// layers become a few box colliders on child objects, merged by greedy meshing:
//   Ground -> layer "Ground", Wall -> "Wall", Slide -> "Slide", Platform -> "Platform" (one-way).
// Object layers: each object's class (Tiled 1.8 "type", newer "class") names a prefab, placed
// at the object (point objects at the point, others at their centre). Custom properties
// "Type.field" or "Child/Path:Type.field" set that prefab's component fields; object-valued
// properties refer to the object made for that Tiled object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace vesper {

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
    float rotation = 0;                          ///< degrees clockwise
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
bool parseTiledMap(const std::string& json, const std::string& name, Assets& assets, bool checkPrefabs,
                   TiledMapData& out, std::string& error);
void addMapLoader(Assets& assets);

/// A whole-tile rectangle, in tiles from the grid's top-left.
struct TileRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TileRect&) const = default;
};
/// Covers the set cells of a w x h grid (row by row from the top) with few rectangles: each
/// takes the widest run from its first free cell, then grows down while the rows below match.
std::vector<TileRect> mergeSolidTiles(const std::vector<uint8_t>& solid, int w, int h);

class TiledMap : public Component {
public:
    static void reflect(TypeBuilder<TiledMap>& t);

    AssetRef<TiledMapData> map;

    /// Builds colliders and objects for the current map (awake does it; tests may call it with a
    /// map set by hand). Errors are logged naming the map and the layer or object id.
    void build();
    /// Sorting layer of tile layer i.
    int sortingLayerIndex(size_t layer) const;
    int builtColliders() const { return colliders_; }
    int builtObjects() const { return objects_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool built_ = false;
    int colliders_ = 0;
    int objects_ = 0;
    std::vector<SortingLayerCache> layerCaches_;
};

}  // namespace vesper

#pragma once
// Stage maps made in Tiled ("map:NAME" -> assets/maps/NAME.tmj, read by
// engine/data/TiledMapFile.h).
//
// The TiledMap component puts a map in the world with its bottom-left corner at the object:
// one tile is one world unit. Tile layers draw batched (sorting layer "Tiles", order = the
// layer's place in the map, or the layer's "sortingLayer" / "sortingOrder" properties). Solid
// layers become a few box colliders on child objects, merged by greedy meshing: physics builds
// them (engine/physics/TileColliders.h), the map only asks for them.
// Object layers: each object's class (Tiled 1.8 "type", newer "class") names a prefab, placed
// at the object (point objects at the point, others at their centre). Custom properties
// "Type.field" or "Child/Path:Type.field" set that prefab's component fields; object-valued
// properties refer to the object made for that Tiled object.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/data/TiledMapFile.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace vesper {

/// Registers "map" (engine/data/TiledMapFile.h reads them) and the tileset images it asks for.
void addMapLoader(Assets& assets);

class TiledMap : public Component, public Drawable {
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

    DrawKind drawKind() const override { return DrawKind::Tiles; }
    size_t drawParts() const override;
    bool drawKey(size_t part, DrawKey& key) const override;
    void draw(size_t part, const DrawContext& ctx) const override;

private:
    bool built_ = false;
    int colliders_ = 0;
    int objects_ = 0;
    std::vector<SortingLayerCache> layerCaches_;
};

}  // namespace vesper

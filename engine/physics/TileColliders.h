#pragma once
// The solid layers of a Tiled map as static box colliders: the map component (TiledMap, which
// draws the map) calls this as it builds, so the physics side of a map lives with physics.
//   Ground -> layer "Ground", Wall -> "Wall", Slide -> "Slide", Platform -> "Platform" (one-way).
#include <cstdint>
#include <vector>

#include "engine/data/TiledMapFile.h"

namespace vesper {

class GameObject;

/// A whole-tile rectangle, in tiles from the grid's top-left.
struct TileRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TileRect&) const = default;
};
/// Covers the set cells of a w x h grid (row by row from the top) with few rectangles: each
/// takes the widest run from its first free cell, then grows down while the rows below match.
std::vector<TileRect> mergeSolidTiles(const std::vector<uint8_t>& solid, int w, int h);

/// Puts one dormant child of `root` with a box collider on each merged rectangle of the map's
/// solid layers (the map's bottom-left corner at `root`, one tile one unit) and appends them to
/// `made` for the caller to wake. Returns how many it made; errors are logged naming the map
/// and the layer.
int buildTileColliders(GameObject& root, const TiledMapData& map, std::vector<GameObject*>& made);

}  // namespace vesper

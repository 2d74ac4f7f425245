/*
 * Turns the solid layers of a Tiled map into box colliders. Each tile layer with a known role
 * becomes a grid of solid flags, which is merged into rectangles, and each rectangle gets a
 * dormant child object with a collider of its size. A failure is logged and skips the layer or the
 * rest of it instead of ending the whole build.
 */
#include "engine/physics/TileColliders.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vesper {

namespace {

struct SolidRole {
    const char* layerName;
    bool oneWay;
};
// A map layer must match one of these names exactly, and the same name then finds the physics
// layer.
constexpr SolidRole kSolidRoles[] = {
    {"Ground", false}, {"Wall", false}, {"Slide", false}, {"Platform", true}};

}  // namespace

std::vector<TileRect> mergeSolidTiles(const std::vector<uint8_t>& solid, int w, int h) {
    std::vector<TileRect> out;
    // A grid shorter than w * h gives no rectangles, which keeps the indexing below in range.
    if (w <= 0 || h <= 0 || solid.size() < static_cast<size_t>(w) * static_cast<size_t>(h))
        return out;
    std::vector<uint8_t> used(solid.size(), 0);
    auto at = [&](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    auto free = [&](int x, int y) { return solid[at(x, y)] && !used[at(x, y)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!free(x, y)) continue;
            // With rows 1 1 0 and 1 1 1, the cell at (0, 0) widens to 2 and grows to height 2,
            // giving {0, 0, 2, 2}; the cell left at (2, 1) becomes {2, 1, 1, 1}.
            int rw = 1;
            while (x + rw < w && free(x + rw, y)) ++rw;
            int rh = 1;
            for (; y + rh < h; ++rh) {
                bool full = true;
                for (int k = 0; k < rw && full; ++k) full = free(x + k, y + rh);
                if (!full) break;
            }
            for (int yy = y; yy < y + rh; ++yy)
                for (int xx = x; xx < x + rw; ++xx) used[at(xx, yy)] = 1;
            out.push_back({x, y, rw, rh});
        }
    return out;
}

int buildTileColliders(GameObject& root, const TiledMapData& m, std::vector<GameObject*>& made) {
    World& w = root.world();
    const TypeInfo* box = w.types().find<BoxCollider2D>();
    bool reported = false;
    int count = 0;
    for (const TiledLayer& layer : m.layers) {
        if (layer.kind != TiledLayer::Kind::Tiles) continue;
        const SolidRole* role = nullptr;
        for (const SolidRole& r : kSolidRoles)
            if (layer.name == r.layerName) role = &r;
        if (!role) continue;
        if (!box) {
            if (!reported)
                log::error(
                    m.label +
                    ": no BoxCollider2D component type; the map's solid layers get no colliders");
            reported = true;
            continue;
        }
        const int physicsLayer = w.layers().find(role->layerName);
        if (physicsLayer < 0) {
            log::error(m.label + ": layer '" + layer.name + "' (id " + std::to_string(layer.id) +
                       "): no physics layer named '" + role->layerName + "'");
            continue;
        }
        std::vector<uint8_t> solid(layer.gids.size());
        for (size_t i = 0; i < solid.size(); ++i) solid[i] = (layer.gids[i] & kTiledGidMask) != 0;
        const auto rects = mergeSolidTiles(solid, layer.width, layer.height);
        for (size_t i = 0; i < rects.size(); ++i) {
            const TileRect& r = rects[i];
            GameObject& o = w.createDormant(layer.name + " " + std::to_string(i), &root, false);
            o.setLayer(physicsLayer);
            // Tiled rows count down while world y goes up, and the position is the box's centre.
            // In a map 10 high, {2, 3, 4, 1} lands at x = 2 + 2 = 4, y = 10 - 3 - 0.5 = 6.5.
            o.transform().setLocalPosition(
                {static_cast<float>(r.x) + static_cast<float>(r.w) * 0.5f,
                 static_cast<float>(m.height - r.y) - static_cast<float>(r.h) * 0.5f, 0});
            auto* c = static_cast<BoxCollider2D*>(o.addComponent(*box));
            if (!c) {
                log::error(m.label + ": layer '" + layer.name + "' (id " +
                           std::to_string(layer.id) + "): cannot create BoxCollider2D");
                // Not yet in made, so the caller would never see this object; earlier ones stay
                // and are counted.
                w.destroyTemplate(o);
                break;
            }
            c->size = {static_cast<float>(r.w), static_cast<float>(r.h)};
            c->offset = {0, 0};
            if (role->oneWay) c->oneWay = true;
            made.push_back(&o);
            ++count;
        }
    }
    return count;
}

}  // namespace vesper

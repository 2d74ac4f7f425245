/*
 * Looks a sorting layer's name up in the world only when it differs from the last one resolved.
 */
#include "engine/render/SortingLayers.h"

#include "engine/scene/World.h"

namespace vesper {

int SortingLayerCache::resolve(World& world, const std::string& name) const {
    if (valid_ && name == name_) return index_;
    name_ = name;
    valid_ = true;
    index_ = world.layers().resolveSortingLayer(name);
    return index_;
}

}  // namespace vesper

#pragma once
// Sorting layers are the world's (World::layers(), read from assets/config/layers.json), drawn
// back to front; within a layer, lower orders draw first. Stage maps draw their tile layers in
// "Tiles" unless a layer's "sortingLayer" property says otherwise. An unknown name draws in
// "Default" (with one warning per name and world).
#include <string>

namespace vesper {

class World;

/// Remembers the index of the last name it resolved (drawables resolve every frame).
class SortingLayerCache {
public:
    int resolve(World& world, const std::string& name) const;

private:
    mutable std::string name_;
    mutable int index_ = -1;
    mutable bool valid_ = false;
};

}  // namespace vesper

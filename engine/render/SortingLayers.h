#pragma once
// Sorting layers, drawn back to front; within a layer, lower orders draw first:
//   "Background", "Parallax", "Tiles", "Default", "Props", "Player", "Effects", "Foreground",
//   "Overlay".
// Stage maps draw their tile layers in "Tiles" unless a layer's "sortingLayer" property says
// otherwise. An unknown name draws in "Default" (with one warning per name).
#include <string>
#include <string_view>
#include <vector>

namespace vesper {

const std::vector<std::string>& sortingLayerNames();
/// Index of a sorting layer (back to front); -1 if unknown.
int findSortingLayer(std::string_view name);
/// Index of "Default".
int defaultSortingLayer();

/// Remembers the index of the last name it resolved (drawables resolve every frame).
class SortingLayerCache {
public:
    int resolve(const std::string& name) const;

private:
    mutable std::string name_;
    mutable int index_ = -1;
    mutable bool valid_ = false;
};

}  // namespace vesper

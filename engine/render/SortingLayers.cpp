#include "engine/render/SortingLayers.h"

#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace vesper {

const std::vector<std::string>& sortingLayerNames() {
    static const std::vector<std::string> names = {"Background", "Parallax", "Tiles",      "Default", "Props",
                                                   "Player",     "Effects",  "Foreground", "Overlay"};
    return names;
}

int findSortingLayer(std::string_view name) {
    const auto& names = sortingLayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

int defaultSortingLayer() {
    static const int index = findSortingLayer("Default");
    return index;
}

int SortingLayerCache::resolve(const std::string& name) const {
    if (valid_ && name == name_) return index_;
    name_ = name;
    valid_ = true;
    index_ = findSortingLayer(name);
    if (index_ < 0) {
        static std::mutex m;
        static std::set<std::string> warned;
        std::lock_guard<std::mutex> lock(m);
        if (warned.insert(name).second)
            log::warning("sorting layer '" + name + "' is unknown; drawn in 'Default'");
        index_ = defaultSortingLayer();
    }
    return index_;
}

}  // namespace vesper

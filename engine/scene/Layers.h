#pragma once
// The 32 project layers (names and which pairs collide) and the sorting layers drawables draw
// in, back to front. Both come from assets/config/layers.json:
//   {"layers": {"6": "Ground", ...}, "ignoreCollisions": [["Bullet", "Bullet"]],
//    "sortingLayers": ["Background", ..., "Default", ...]}
// Without the file there are the built-in project layers and one sorting layer, "Default".
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/FieldTraits.h"

namespace vesper {

class Layers {
public:
    Layers();
    /// Layer number of `name` (or of a number written as text); -1 if unknown.
    int find(std::string_view name) const;
    const std::string& name(int layer) const { return names_[static_cast<size_t>(layer & 31)]; }
    void setName(int layer, std::string name) {
        names_[static_cast<size_t>(layer & 31)] = std::move(name);
    }
    bool collide(int a, int b) const {
        return (matrix_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
    }
    void setCollide(int a, int b, bool on);
    /// The layers `layer` collides with.
    LayerMask collisionMask(int layer) const { return {matrix_[static_cast<size_t>(layer & 31)]}; }
    LayerMask mask(std::initializer_list<std::string_view> names) const;
    /// Reads the layer config; false with a message naming the file and the place, and then
    /// nothing changes.
    bool loadFile(const std::string& path, std::string& error);

    // Sorting layers --------------------------------------------------------------------------
    const std::vector<std::string>& sortingLayers() const { return sorting_; }
    /// Index of a sorting layer (back to front); -1 if unknown.
    int findSortingLayer(std::string_view name) const;
    /// Index of "Default" (always a sorting layer).
    int defaultSortingLayer() const { return sortingDefault_; }
    /// Index of `name`; an unknown name draws in "Default", with one warning per name.
    int resolveSortingLayer(const std::string& name);

private:
    std::array<std::string, 32> names_;
    std::array<uint32_t, 32> matrix_;
    std::vector<std::string> sorting_{"Default"};
    int sortingDefault_ = 0;
    std::set<std::string> warnedSorting_;  // unknown sorting-layer names already reported
};

/// Layer-mask fields read as a number (the bits) or a list of layer numbers or names (the world's).
template <>
struct FieldTraits<LayerMask> {
    static Json dump(LayerMask m) { return m.bits; }
    static bool load(LayerMask& out, const Json& v, LoadContext& ctx, std::string& err);
};

}  // namespace vesper

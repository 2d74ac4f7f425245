#pragma once
// The 32 project layers: names and which pairs collide. Read from assets/config/layers.json.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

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
    /// Reads the layer config; false with a message naming the file and the place.
    bool loadFile(const std::string& path, std::string& error);

private:
    std::array<std::string, 32> names_;
    std::array<uint32_t, 32> matrix_;
};

}  // namespace vesper

#pragma once
// The tile generator draws on the art tools' canvas; these names keep its drawing code short.
#include <cstdint>

#include "tools/art/Canvas.h"

namespace gen {

using Rgba = art::Rgba;
using Image = art::Canvas;
using art::kClear;

/// A fixed hash of a cell, 0..255: texture noise that is the same on every run.
inline uint32_t noise(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFFu;
}

}  // namespace gen

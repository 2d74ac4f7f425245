#pragma once
// A small RGBA canvas for drawing pixel art in code.
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Rgba kClear{0, 0, 0, 0};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    void set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    Rgba get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return kClear;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void fill(int x, int y, int w, int h, Rgba c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    }
    /// Rows of characters; '.' or ' ' leaves the pixel, other characters look up `keys`/`colors`.
    void stamp(int x, int y, const std::vector<std::string>& rows, const std::string& keys, const std::vector<Rgba>& colors) {
        for (size_t j = 0; j < rows.size(); ++j)
            for (size_t i = 0; i < rows[j].size(); ++i) {
                const size_t k = keys.find(rows[j][i]);
                if (k != std::string::npos) set(x + static_cast<int>(i), y + static_cast<int>(j), colors[k]);
            }
    }
};

/// A fixed hash of a cell, 0..255: texture noise that is the same on every run.
inline uint32_t noise(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFFu;
}

}  // namespace gen

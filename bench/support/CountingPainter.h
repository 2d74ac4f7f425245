#pragma once
// A screen painter that only counts the triangles the UI hands it, so UI benchmarks measure our
// layout and batching without a GPU.
#include <string_view>

#include "engine/render/ScreenPainter.h"

namespace vesper::bench {

class CountingPainter : public ScreenPainter {
public:
    int triangles = 0;
    Vec2 canvasSize() const override { return {480, 270}; }
    void drawTriangles(const Sprite*, const ScreenVertex*, int count) override {
        triangles += count / 3;
    }
    void drawText(std::string_view, Vec2, Color, int) override {}
    Vec2 measureText(std::string_view text, int scale) const override {
        return {static_cast<float>(text.size() * 6 * static_cast<size_t>(scale)),
                8.0f * static_cast<float>(scale)};
    }
};

}  // namespace vesper::bench

#pragma once
// The CPU half of the sprite batcher: vertices in canvas pixels (origin bottom-left, y up) and
// runs of them that share one draw state. Buffers keep their capacity from frame to frame.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace vesper {

struct Texture;

struct SpriteVertex {
    float x, y;           ///< canvas pixels
    float u, v;           ///< texture coordinates (v = 0 at the image's top row)
    uint8_t color[4];     ///< multiplies the texel
    uint8_t outline[4];   ///< outline colour (alpha 0: none)
    float rect[4];        ///< frame rectangle in texture coordinates: u0, v0, u1, v1
    uint8_t flags[4];     ///< [0]: outline sides (1 top, 2 bottom, 4 left, 8 right)
};

enum class StencilMode : uint8_t { None, Inside, Outside, WriteMask };

struct DrawState {
    const Texture* texture = nullptr;
    const Texture* swap = nullptr;  ///< palette lookup
    StencilMode stencil = StencilMode::None;
    bool operator==(const DrawState&) const = default;
};

struct DrawBatch {
    DrawState state;
    uint32_t first = 0;  ///< first vertex
    uint32_t count = 0;  ///< vertices (a multiple of 3)
};

/// How a quad's corners map to texels.
struct QuadUv {
    float u0, v0, u1, v1;  ///< u0/v0 at the quad's first corner (left, bottom)
};

class SpriteBatch {
public:
    SpriteBatch();
    void clear();
    /// Room for `count` vertices drawn with `state` (merged with the last run when equal).
    SpriteVertex* append(const DrawState& state, int count);
    /// A quad from four corners (bottom-left, bottom-right, top-right, top-left).
    void quad(const DrawState& state, const Vec2 corners[4], QuadUv uv, Color color, const float rect[4],
              Color outline = Color::clear(), uint8_t sides = 0);

    const std::vector<SpriteVertex>& vertices() const { return vertices_; }
    /// The runs of this frame (only the first batchCount() are live).
    const DrawBatch* batches() const { return batches_.data(); }
    size_t batchCount() const { return batchCount_; }
    size_t size() const { return used_; }

private:
    std::vector<SpriteVertex> vertices_;
    std::vector<DrawBatch> batches_;
    size_t used_ = 0;
    size_t batchCount_ = 0;
};

inline uint8_t toByte(float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace vesper

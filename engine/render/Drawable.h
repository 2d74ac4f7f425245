#pragma once
// What the renderer asks of everything it draws in the world. A drawable component (sprites,
// masks, tile maps, lines, particles, world texts) registers itself with the Renderer while it is
// enabled and answers two questions each frame, in its own file:
//   - drawKey(part, key): does part `part` draw this frame, and on which sorting layer, at which
//     order, with which texture (the renderer sorts by these and merges equal states);
//   - draw(part, ctx): write the quads of that part into the frame's batch.
// Most drawables have one part; a tile map has one per tile layer. Among equal layer, order and
// texture, kinds draw in DrawKind order, then in the order they were enabled. Masks draw before
// everything, into the stencil only, and are not sorted.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"

namespace vesper {

/// What the canvas shows of the world: canvas pixels per world unit and the snapped camera.
struct ViewTransform {
    Vec2 camera;  ///< world units, snapped to the canvas pixel grid
    float pixelsPerUnit = 16;
    Vec2 canvas{480, 270};
    Vec2 toCanvas(Vec2 world) const {
        return {(world.x - camera.x) * pixelsPerUnit + canvas.x * 0.5f,
                (world.y - camera.y) * pixelsPerUnit + canvas.y * 0.5f};
    }
    /// The view in world units (lower-left corner and size).
    Rect worldRect() const {
        const Vec2 half = canvas * (0.5f / pixelsPerUnit);
        return {camera.x - half.x, camera.y - half.y, half.x * 2, half.y * 2};
    }
};

/// Ties between equal sorting keys go in this order.
enum class DrawKind : uint8_t { Mask, Sprite, Tiles, Line, Particles, Text };

/// Where one part of a drawable sorts.
struct DrawKey {
    int layer = 0;                     ///< sorting layer index, back to front
    int order = 0;                     ///< order within the layer
    const Texture* texture = nullptr;  ///< null: the renderer's white texture
};

/// What a drawable draws with during one frame.
struct DrawContext {
    SpriteBatch& batch;
    const ViewTransform& view;
    Rect viewRect;                          ///< view.worldRect()
    const std::shared_ptr<Texture>& white;  ///< 1 x 1 white, for solid fills
    void (*upload)(void* gpu, const std::shared_ptr<Texture>& texture) = nullptr;
    void* gpu = nullptr;

    /// Makes a texture ready before its quads are written (sent to the GPU when there is one).
    void use(const std::shared_ptr<Texture>& texture) const {
        if (upload && texture) upload(gpu, texture);
    }
};

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual DrawKind drawKind() const = 0;
    /// Parts this drawable may draw (each sorts on its own).
    virtual size_t drawParts() const { return 1; }
    /// The key of `part`; false when it draws nothing this frame (hidden, empty, no sprite).
    virtual bool drawKey(size_t part, DrawKey& key) const = 0;
    /// Writes the quads of `part`, in canvas pixels, into ctx.batch.
    virtual void draw(size_t part, const DrawContext& ctx) const = 0;
};

// Small helpers the drawables share.

inline float snapPixel(float v) {
    return std::floor(v + 0.5f);
}

/// Texture coordinates u0, v0, u1, v1 of a pixel rectangle of `t`.
inline void uvRect(const Texture& t, Rect px, float out[4]) {
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    out[0] = px.x / w;
    out[1] = px.y / h;
    out[2] = (px.x + px.w) / w;
    out[3] = (px.y + px.h) / h;
}

inline constexpr float kFullUvRect[4] = {0, 0, 1, 1};

/// A quad with its own texture coordinates at each corner (tiles flipped along the diagonal).
inline void quad4(SpriteBatch& b, const DrawState& st, const Vec2 c[4], const Vec2 uv[4],
                  Color color, const float rect[4]) {
    SpriteVertex* v = b.append(st, 6);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const uint8_t col[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        SpriteVertex& d = v[i];
        d.x = c[k].x;
        d.y = c[k].y;
        d.u = uv[k].x;
        d.v = uv[k].y;
        for (int j = 0; j < 4; ++j) {
            d.color[j] = col[j];
            d.outline[j] = 0;
            d.rect[j] = rect[j];
            d.flags[j] = 0;
        }
    }
}

}  // namespace vesper

/*
 * Turns a sprite and its object's transform into one textured quad for the batch, with an optional
 * outline, palette lookup and stencil mode. awake builds the lookup from the scene's palette
 * entries, and onEnable and onDisable join and leave the Renderer. drawKey decides whether there
 * is something to draw and how it sorts; draw repeats none of those checks and dereferences sprite
 * and texture directly. The outline getters answer from an explicit frame when one is set, else
 * from the current sprite.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void OutlineSides::reflect(RecordFields<OutlineSides>& r) {
    r.field("top", &OutlineSides::top)
        .field("bottom", &OutlineSides::bottom)
        .field("left", &OutlineSides::left)
        .field("right", &OutlineSides::right);
}

void PaletteEntry::reflect(RecordFields<PaletteEntry>& r) {
    r.field("index", &PaletteEntry::index).field("color", &PaletteEntry::color);
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("maskInteraction", &SpriteRenderer::maskInteraction)
        .field("outlineColor", &SpriteRenderer::outlineColor)
        .field("outlineSides", &SpriteRenderer::outlineSides)
        .field("palette", &SpriteRenderer::palette);
}

// x and y are the lower-left corner, found by stepping back from the position by the pivot's share
// of the size. A sprite 2 units wide with pivot.x 0.25 at x = 10 starts at 9.5, or at 8.5 when
// flipped. Without a sprite the result is an empty rectangle at the position.
Rect SpriteRenderer::worldBounds() const {
    const Sprite* s = sprite.get();
    const Vec3 p = transform().position();
    if (!s) return {p.x, p.y, 0, 0};
    const Vec3 scale = transform().lossyScale();
    const float w = s->rect.w / s->pixelsPerUnit * std::fabs(scale.x);
    const float h = s->rect.h / s->pixelsPerUnit * std::fabs(scale.y);
    // The pivot mirrors with the flips (and with a negative scale).
    float px = s->pivot.x, py = s->pivot.y;
    // A flip and a negative scale cancel out, so the pivot is mirrored when exactly one of the two
    // holds.
    if (flipX != (scale.x < 0)) px = 1 - px;
    if (flipY != (scale.y < 0)) py = 1 - py;
    return {p.x - px * w, p.y - py * h, w, h};
}

void SpriteRenderer::setOutlineFrame(Rect rectPixels, Vec2 pivotPixels, float pixelsPerUnit) {
    outlineFrameSet_ = true;
    outlineRect_ = rectPixels;
    outlinePivot_ = pivotPixels;
    outlinePpu_ = pixelsPerUnit;
}

Rect SpriteRenderer::outlineRect() const {
    if (outlineFrameSet_) return outlineRect_;
    const Sprite* s = sprite.get();
    return s ? s->rect : Rect{};
}

// A sprite's pivot is a fraction of its frame, while the outline pivot is in pixels: 0.5 on a
// frame 32 pixels wide gives 16.
Vec2 SpriteRenderer::outlinePivot() const {
    if (outlineFrameSet_) return outlinePivot_;
    const Sprite* s = sprite.get();
    return s ? Vec2{s->pivot.x * s->rect.w, s->pivot.y * s->rect.h} : Vec2{};
}

float SpriteRenderer::outlinePixelsPerUnit() const {
    if (outlineFrameSet_) return outlinePpu_;
    const Sprite* s = sprite.get();
    return s ? s->pixelsPerUnit : 16.0f;
}

std::shared_ptr<Texture> SpriteRenderer::makeSwapTexture() {
    auto t = std::make_shared<Texture>();
    t->width = 256;
    t->height = 1;
    t->rgba.assign(256 * 4, 0);
    t->name = "palette lookup";
    return t;
}

int SpriteRenderer::paletteIndex(float red) {
    return std::clamp(static_cast<int>(red * 255.0f), 0, 255);
}

// Channels are clamped and rounded to the nearest byte, so 0.5 is stored as 128, whereas
// paletteIndex truncates and gives 127 for 0.5. A lookup too small for 256 entries is left alone,
// like an index out of range.
void SpriteRenderer::writeSwapEntry(Texture& lookup, int index, Color c) {
    if (index < 0 || index > 255 || lookup.width < 256 || lookup.rgba.size() < 256 * 4) return;
    uint8_t* p = lookup.rgba.data() + static_cast<size_t>(index) * 4;
    p[0] = static_cast<uint8_t>(clamp01(c.r) * 255.0f + 0.5f);
    p[1] = static_cast<uint8_t>(clamp01(c.g) * 255.0f + 0.5f);
    p[2] = static_cast<uint8_t>(clamp01(c.b) * 255.0f + 0.5f);
    p[3] = static_cast<uint8_t>(clamp01(c.a) * 255.0f + 0.5f);
}

int SpriteRenderer::sortingLayerIndex() const {
    return layerCache_.resolve(world(), sortingLayer);
}

void SpriteRenderer::awake() {
    // A lookup set before waking wins over the scene's palette. If two entries share an index, the
    // later one stays.
    if (!palette.empty() && !swapTexture_) {
        auto lookup = makeSwapTexture();
        for (const PaletteEntry& e : palette) writeSwapEntry(*lookup, e.index, e.color);
        swapTexture_ = lookup;
    }
}

void SpriteRenderer::onEnable() {
    joinSystem<Renderer>(this);
}
void SpriteRenderer::onDisable() {
    leaveSystem<Renderer>(this);
}
void SpriteRenderer::onDestroy() {
    onDisable();
}

bool SpriteRenderer::drawKey(size_t, DrawKey& key) const {
    const Sprite* s = currentSprite();
    if (!s || !s->texture || color.a <= 0) return false;
    key = {sortingLayerIndex(), sortingOrder, s->texture.get()};
    return true;
}

void SpriteRenderer::draw(size_t, const DrawContext& ctx) const {
    const Sprite* s = currentSprite();
    const Texture& tex = *s->texture;
    ctx.use(s->texture);
    if (swapTexture_) ctx.use(swapTexture_);
    const Mat4 M = transform().localToWorld();
    const float w = s->rect.w / s->pixelsPerUnit, h = s->rect.h / s->pixelsPerUnit;
    float x0 = -s->pivot.x * w, y0 = -s->pivot.y * h, x1 = x0 + w, y1 = y0 + h;
    Rect px = s->rect;
    float rect[4];
    uvRect(tex, s->rect, rect);
    const OutlineSides& os = outlineSides;
    // One bit a side: top 1, bottom 2, left 4, right 8, so top and left together give 5.
    const uint8_t sides = static_cast<uint8_t>((os.top ? 1 : 0) | (os.bottom ? 2 : 0) |
                                               (os.left ? 4 : 0) | (os.right ? 8 : 0));
    const bool outline = outlineColor.a > 0 && sides != 0;
    if (outline) {
        // One more texel all round, where the outline may land.
        uvRect(tex, outlineRect(), rect);
        // One texel in local units, 0.0625 at 16 pixels per unit. The quad and its texel rectangle
        // must grow by the same amount, or the sprite would change size when outlined.
        const float e = 1.0f / s->pixelsPerUnit;
        x0 -= e;
        y0 -= e;
        x1 += e;
        y1 += e;
        px = {px.x - 1, px.y - 1, px.w + 2, px.h + 2};
    }
    // Negating the corners mirrors the quad about the object's origin, where the pivot sits; the
    // texels stay with their corners, so the picture turns over too.
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    Vec2 c[4] = {
        M.transformPoint({x0 * fx, y0 * fy, 0}).xy(), M.transformPoint({x1 * fx, y0 * fy, 0}).xy(),
        M.transformPoint({x1 * fx, y1 * fy, 0}).xy(), M.transformPoint({x0 * fx, y1 * fy, 0}).xy()};
    // Added before the view test, so the sprite is culled by where it is drawn and not by its
    // transform alone.
    const Vec2 lag = drawOffsetOf(gameObject());
    for (Vec2& v : c) v += lag;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    if (!ctx.viewRect.overlaps({minX, minY, maxX - minX, maxY - minY})) return;
    for (Vec2& v : c) v = ctx.view.toCanvas(v);
    // The first corner's snapping distance moves the whole quad. Snapping the corners one by one
    // could change its size or shape from frame to frame.
    const Vec2 d{snapPixel(c[0].x) - c[0].x, snapPixel(c[0].y) - c[0].y};
    for (Vec2& v : c) v += d;
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    // Texture rows count from the top but the quad starts at its bottom, so the larger v comes
    // first.
    const QuadUv uv{px.x / tw, (px.y + px.h) / th, (px.x + px.w) / tw, px.y / th};
    const StencilMode st =
        maskInteraction == MaskInteraction::VisibleInsideMask    ? StencilMode::Inside
        : maskInteraction == MaskInteraction::VisibleOutsideMask ? StencilMode::Outside
                                                                 : StencilMode::None;
    ctx.batch.quad({&tex, swapTexture_.get(), st}, c, uv, color, rect,
                   outline ? outlineColor : Color::clear(), outline ? sides : 0);
}

}  // namespace vesper

#include "engine/render/SpriteRenderer.h"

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

Rect SpriteRenderer::worldBounds() const {
    const Sprite* s = sprite.get();
    const Vec3 p = transform().position();
    if (!s) return {p.x, p.y, 0, 0};
    const Vec3 scale = transform().lossyScale();
    const float w = s->rect.w / s->pixelsPerUnit * std::fabs(scale.x);
    const float h = s->rect.h / s->pixelsPerUnit * std::fabs(scale.y);
    // The pivot mirrors with the flips (and with a negative scale).
    float px = s->pivot.x, py = s->pivot.y;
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

}  // namespace vesper

#include "engine/render/SpriteRenderer.h"

#include "engine/scene/GameObject.h"

namespace vesper {

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("maskInteraction", &SpriteRenderer::maskInteraction);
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

}  // namespace vesper

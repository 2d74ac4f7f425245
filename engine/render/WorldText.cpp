/*
 * Draws a string in the world as textured quads, one for each glyph of the pixel font. awake loads
 * the font, enabling and disabling join and leave the Renderer, drawKey says whether and where the
 * text sorts, and draw emits the shadow and then the text. draw uses the font without a null
 * check, so it must run only after drawKey has returned true. Wrapping goes through laidOut, which
 * caches its result in mutable fields.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Log.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace vesper {

void WorldText::reflect(TypeBuilder<WorldText>& t) {
    t.field("text", &WorldText::text)
        .field("color", &WorldText::color)
        .field("scale", &WorldText::scale)
        .field("alignment", &WorldText::alignment)
        .field("maxWidth", &WorldText::maxWidth)
        .field("shadowColor", &WorldText::shadowColor)
        .field("sortingLayer", &WorldText::sortingLayer)
        .field("sortingOrder", &WorldText::sortingOrder);
}

void WorldText::awake() {
    std::string err;
    font_ = world().assets().load<PixelFont>("font:pixel", err);
    if (!font_) log::error("WorldText on '" + gameObject().name() + "': " + err);
}

// Without a width limit or a font this returns text itself. Otherwise it wraps again only when
// text, scale or maxWidth differ from the cached copies; laidWidth_ starts at -1, so the first
// positive width misses the cache.
const std::string& WorldText::laidOut() const {
    if (maxWidth <= 0 || !font_) return text;
    if (laidFrom_ != text || laidScale_ != scale || laidWidth_ != maxWidth) {
        laidFrom_ = text;
        laidScale_ = scale;
        laidWidth_ = maxWidth;
        font_->wrap(text, std::clamp(scale, 1, 4), maxWidth, laid_);
    }
    return laid_;
}

void WorldText::onEnable() {
    joinSystem<Renderer>(this);
}
void WorldText::onDisable() {
    leaveSystem<Renderer>(this);
}
void WorldText::onDestroy() {
    onDisable();
}

bool WorldText::drawKey(size_t, DrawKey& key) const {
    // A transparent color hides the shadow too.
    if (text.empty() || !font() || color.a <= 0) return false;
    key = {sortingLayerIndex(), sortingOrder, font()->texture.get()};
    return true;
}

void WorldText::draw(size_t, const DrawContext& ctx) const {
    const PixelFont& f = *font();
    ctx.use(f.texture);
    const Texture& tex = *f.texture;
    const std::string& shown = laidOut();
    const int sc = std::clamp(scale, 1, 4);
    const float k = ctx.view.pixelsPerUnit / 16.0f;  // canvas pixels per font pixel at scale 1
    const Vec2 size = f.measure(shown, sc);
    Vec2 o = ctx.view.toCanvas(transform().position().xy() + drawOffsetOf(gameObject()));
    // The floor keeps half an odd width whole: 41 * 1 * 0.5 = 20.5 shifts by 20.
    if (alignment == TextAlign::Center)
        o.x -= std::floor(size.x * k * 0.5f);
    else if (alignment == TextAlign::Right)
        o.x -= size.x * k;
    o = {snapPixel(o.x), snapPixel(o.y)};
    auto glyphs = [&](Vec2 at, Color tint) {
        f.layout(shown, sc, alignment, size.x, [&](const Glyph& g, float x, float y) {
            const float s = static_cast<float>(sc) * k;
            const float x0 = at.x + x * k, y0 = at.y - y * k;
            const float x1 = x0 + static_cast<float>(g.w) * s,
                        y1 = y0 - static_cast<float>(f.height) * s;
            // Canvas y grows upward, so y1 is the bottom edge and the corners start there.
            const Vec2 c[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
            float rect[4];
            uvRect(tex,
                   {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.w),
                    static_cast<float>(f.height)},
                   rect);
            ctx.batch.quad({&tex, nullptr, StencilMode::None}, c,
                           {rect[0], rect[3], rect[2], rect[1]}, tint, rect);
        });
    };
    if (shadowColor.a > 0)
        glyphs({o.x + k * static_cast<float>(sc), o.y - k * static_cast<float>(sc)}, shadowColor);
    glyphs(o, color);
}

}  // namespace vesper

/*
 * Adds a sprite's quad to the batch in the mask-writing stencil state, with an alpha threshold in
 * its vertex flags. The mask is joined to the Renderer while enabled. drawKey() turns down a mask
 * without a sprite or texture; draw() uses both without checking, so it must follow a true result.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace vesper {

void SpriteMask::reflect(TypeBuilder<SpriteMask>& t) {
    t.field("sprite", &SpriteMask::sprite).field("alphaCutoff", &SpriteMask::alphaCutoff);
}

void SpriteMask::onEnable() {
    joinSystem<Renderer>(this);
}
void SpriteMask::onDisable() {
    leaveSystem<Renderer>(this);
}
void SpriteMask::onDestroy() {
    onDisable();
}

bool SpriteMask::drawKey(size_t, DrawKey& key) const {
    const Sprite* s = sprite.get();
    if (!s || !s->texture) return false;
    key.texture = s->texture.get();
    return true;
}

void SpriteMask::draw(size_t, const DrawContext& ctx) const {
    const Sprite* s = sprite.get();
    ctx.use(s->texture);
    const ViewTransform& view = ctx.view;
    const Mat4 M = transform().localToWorld();
    const float w = s->rect.w / s->pixelsPerUnit, h = s->rect.h / s->pixelsPerUnit;
    // A 16 x 32 rect at 16 pixels per unit with pivot (0.5, 0) spans x -0.5..0.5 and y 0..2.
    const float x0 = -s->pivot.x * w, y0 = -s->pivot.y * h;
    Vec2 c[4] = {view.toCanvas(M.transformPoint({x0, y0, 0}).xy()),
                 view.toCanvas(M.transformPoint({x0 + w, y0, 0}).xy()),
                 view.toCanvas(M.transformPoint({x0 + w, y0 + h, 0}).xy()),
                 view.toCanvas(M.transformPoint({x0, y0 + h, 0}).xy())};
    // One shift, taken from the bottom-left corner, moves all four, so snapping cannot change the
    // quad's size or shape.
    const Vec2 d{snapPixel(c[0].x) - c[0].x, snapPixel(c[0].y) - c[0].y};
    for (Vec2& v : c) v += d;
    float rect[4];
    uvRect(*s->texture, s->rect, rect);
    SpriteBatch& batch = ctx.batch;
    const size_t first = batch.size();
    // The bottom edge takes rect[3], the larger v, because v = 0 is the image's top row.
    batch.quad({s->texture.get(), nullptr, StencilMode::WriteMask}, c,
               {rect[0], rect[3], rect[2], rect[1]}, Color::white(), rect);
    // Has to come after quad(), which zeroes flags[1]. A cutoff of 0.5 becomes 128, and 0 is
    // raised to 1.
    const uint8_t cutoff = std::max<uint8_t>(1, toByte(alphaCutoff));
    for (size_t i = first; i < batch.size(); ++i)
        const_cast<SpriteVertex&>(batch.vertices()[i]).flags[1] = cutoff;
}

}  // namespace vesper

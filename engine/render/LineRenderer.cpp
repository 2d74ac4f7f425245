/*
 * Draws a polyline as one rectangle per segment, in canvas pixels, with the colour blended from
 * the first point to the last. Enabling and disabling join and leave the Renderer. drawKey() turns
 * away lines too short or too thin to show, and draw() relies on that check having passed.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Renderer.h"

namespace vesper {

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("sortingLayer", &LineRenderer::sortingLayer)
        .field("sortingOrder", &LineRenderer::sortingOrder);
}

void LineRenderer::onEnable() {
    joinSystem<Renderer>(this);
}
void LineRenderer::onDisable() {
    leaveSystem<Renderer>(this);
}
void LineRenderer::onDestroy() {
    onDisable();
}

bool LineRenderer::drawKey(size_t, DrawKey& key) const {
    if (points.size() < 2 || width <= 0) return false;
    // The null texture stands for the renderer's white one, the same texture draw() puts in its
    // batch state.
    key = {sortingLayerIndex(), sortingOrder, nullptr};
    return true;
}

void LineRenderer::draw(size_t, const DrawContext& ctx) const {
    ctx.use(ctx.white);
    const Mat4 M = transform().localToWorld();
    const size_t n = points.size();
    // Half the width in canvas pixels: 0.0625 units at 16 pixels per unit is 1 pixel, so half is
    // 0.5.
    const float half = width * ctx.view.pixelsPerUnit * 0.5f;
    SpriteBatch& batch = ctx.batch;
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec3 a = points[i], b = points[i + 1];
        if (!useWorldSpace) {
            a = M.transformPoint(a);
            b = M.transformPoint(b);
        }
        const Vec2 pa = ctx.view.toCanvas(a.xy()), pb = ctx.view.toCanvas(b.xy());
        const Vec2 dir = (pb - pa).normalized();
        // Two points at the same place give no direction and so no rectangle; the segment is
        // skipped, but its index still counts in the colour steps.
        if (dir.x == 0 && dir.y == 0) continue;
        const Vec2 nrm{-dir.y * half, dir.x * half};
        const Vec2 ext = dir * half;  // square caps close the joints
        // The blend goes by point index, not by distance: with three points the middle one gets t
        // = 0.5 however uneven the segments are.
        const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const Color ca{lerp(startColor.r, endColor.r, t0), lerp(startColor.g, endColor.g, t0),
                       lerp(startColor.b, endColor.b, t0), lerp(startColor.a, endColor.a, t0)};
        const Color cb{lerp(startColor.r, endColor.r, t1), lerp(startColor.g, endColor.g, t1),
                       lerp(startColor.b, endColor.b, t1), lerp(startColor.a, endColor.a, t1)};
        // Corners 0 and 3 lie at the start, 1 and 2 at the end. For a segment from (10, 5) to (20,
        // 5) with half = 1 they span x 9 to 21 and y 4 to 6.
        const Vec2 c[4] = {pa - nrm - ext, pb - nrm + ext, pb + nrm + ext, pa + nrm - ext};
        const Vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        const size_t first = batch.size();
        quad4(batch, {ctx.white.get(), nullptr, StencilMode::None}, c, uv, ca, kFullUvRect);
        // Colour runs along the line: the end corners take the end colour.
        SpriteVertex* v = const_cast<SpriteVertex*>(batch.vertices().data()) + first;
        const uint8_t cbb[4] = {toByte(cb.r), toByte(cb.g), toByte(cb.b), toByte(cb.a)};
        // quad4 writes corners in the order 0, 1, 2, 0, 2, 3, so vertices 1, 2 and 4 are the ones
        // at the end of the segment.
        for (int k : {1, 2, 4})
            for (int j = 0; j < 4; ++j) v[k].color[j] = cbb[j];
    }
}

}  // namespace vesper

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

}  // namespace vesper

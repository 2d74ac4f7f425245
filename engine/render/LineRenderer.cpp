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
    if (auto* r = world().system<Renderer>()) r->add(this);
}
void LineRenderer::onDisable() {
    if (auto* r = world().system<Renderer>()) r->remove(this);
}
void LineRenderer::onDestroy() { onDisable(); }

}  // namespace vesper

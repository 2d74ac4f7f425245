#include "engine/render/ScreenPainter.h"

namespace vesper {

namespace {
void quad(ScreenPainter& p, const Sprite* s, Rect r, Color c) {
    const ScreenVertex v[6] = {
        {{r.x, r.y}, {0, 1}, c},
        {{r.x + r.w, r.y}, {1, 1}, c},
        {{r.x + r.w, r.y + r.h}, {1, 0}, c},
        {{r.x, r.y}, {0, 1}, c},
        {{r.x + r.w, r.y + r.h}, {1, 0}, c},
        {{r.x, r.y + r.h}, {0, 0}, c},
    };
    p.drawTriangles(s, v, 6);
}
}  // namespace

void ScreenPainter::fillRect(Rect r, Color c) {
    quad(*this, nullptr, r, c);
}
void ScreenPainter::drawSprite(const Sprite& s, Rect r, Color c) {
    quad(*this, &s, r, c);
}

}  // namespace vesper

#include <algorithm>

namespace vesper {

void ScreenLayers::add(int order, const void* owner, std::function<void(ScreenPainter&)> draw) {
    layers_.push_back({order, std::move(draw), owner});
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
}

void ScreenLayers::remove(const void* owner) {
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(),
                                 [owner](const Layer& l) { return l.owner == owner; }),
                  layers_.end());
}

void ScreenLayers::drawAll(ScreenPainter& painter) {
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].draw(painter);
}

}  // namespace vesper

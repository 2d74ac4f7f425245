/*
 * Turns rectangles into triangles for whichever painter is in use, and keeps the ordered drawers
 * and press catchers of screen space. Rectangles go through quad() to the virtual drawTriangles,
 * so a painter needs no rectangle code of its own. Drawers run from the lowest order up, while
 * catchers are asked from the last one back. Both carry an owner pointer, by which remove() drops
 * them together.
 */
#include "engine/render/ScreenPainter.h"

namespace vesper {

namespace {
// Screen y grows downward but v grows upward, so the top edge (r.y) takes v = 1 and the bottom
// edge v = 0.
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
    // Stable, so drawers of equal order keep the order they were added in.
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
}

void ScreenLayers::remove(const void* owner) {
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(),
                                 [owner](const Layer& l) { return l.owner == owner; }),
                  layers_.end());
    catchers_.erase(std::remove_if(catchers_.begin(), catchers_.end(),
                                   [owner](const Catcher& c) { return c.owner == owner; }),
                    catchers_.end());
}

void ScreenLayers::setInputCatcher(const void* owner, std::function<bool(Vec2)> tap,
                                   std::function<bool()> modal) {
    // An owner that sets its catcher again keeps its old place in the asking order.
    for (Catcher& c : catchers_)
        if (c.owner == owner) {
            c.tap = std::move(tap);
            c.modal = std::move(modal);
            return;
        }
    catchers_.push_back({owner, std::move(tap), std::move(modal)});
}

bool ScreenLayers::tap(Vec2 pos) const {
    for (size_t i = catchers_.size(); i-- > 0;) {
        // A copy: a tap that closes its overlay removes the catcher while it runs.
        const std::function<bool(Vec2)> f = catchers_[i].tap;
        if (f && f(pos)) return true;
    }
    return false;
}

bool ScreenLayers::modalOpen() const {
    // An empty modal counts as not open; calling an empty std::function would throw.
    for (const Catcher& c : catchers_)
        if (c.modal && c.modal()) return true;
    return false;
}

void ScreenLayers::drawAll(ScreenPainter& painter) {
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].draw(painter);
}

}  // namespace vesper

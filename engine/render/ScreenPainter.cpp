#include "engine/render/ScreenPainter.h"

namespace vesper {

namespace {
void quad(ScreenPainter& p, const Sprite* s, Rect r, Color c) {
    const ScreenVertex v[6] = {
        {{r.x, r.y}, {0, 1}, c},         {{r.x + r.w, r.y}, {1, 1}, c}, {{r.x + r.w, r.y + r.h}, {1, 0}, c},
        {{r.x, r.y}, {0, 1}, c},         {{r.x + r.w, r.y + r.h}, {1, 0}, c}, {{r.x, r.y + r.h}, {0, 0}, c},
    };
    p.drawTriangles(s, v, 6);
}
}  // namespace

void ScreenPainter::fillRect(Rect r, Color c) { quad(*this, nullptr, r, c); }
void ScreenPainter::drawSprite(const Sprite& s, Rect r, Color c) { quad(*this, &s, r, c); }

}  // namespace vesper

/*
 * Builds boxes, buttons and centred labels from the painter's rectangle and text calls, measuring
 * text first to place it.
 */
#include "services/OverlayKit.h"

namespace vesper::overlay {

void panel(ScreenPainter& p, Rect r, Color fill, Color edge) {
    // The edge colour fills the whole rectangle first; the fill, inset by one pixel, leaves it
    // visible as a border.
    p.fillRect(r, edge);
    p.fillRect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, fill);
}

void button(ScreenPainter& p, Rect r, std::string_view label) {
    panel(p, r, Color::rgba8(60, 56, 96), kPanelEdge);
    const Vec2 size = p.measureText(label, 1);
    p.drawText(label, {r.x + (r.w - size.x) * 0.5f, r.y + (r.h - size.y) * 0.5f}, kText, 1);
}

void textCentred(ScreenPainter& p, std::string_view text, float centerX, float top, Color c,
                 int scale) {
    const Vec2 size = p.measureText(text, scale);
    p.drawText(text, {centerX - size.x * 0.5f, top}, c, scale);
}

}  // namespace vesper::overlay

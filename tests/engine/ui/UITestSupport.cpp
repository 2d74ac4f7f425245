/*
 * Helpers behind the UI tests: the painter turns drawing calls into plain records that tests can
 * measure, and the scene builder returns JSON text placed by screen coordinates. Text is measured
 * by arithmetic alone, so layouts don't depend on a real font.
 */
#include "tests/engine/ui/UITestSupport.h"

#include <cmath>

namespace vesper::test {

// Halves each triangle's cross product; the absolute value makes winding irrelevant, and
// overlapping triangles count twice.
float RecordingPainter::Batch::area() const {
    float a = 0;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vec2 p = vertices[i].pos, q = vertices[i + 1].pos, r = vertices[i + 2].pos;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

Vec2 RecordingPainter::measureText(std::string_view text, int scale) const {
    int lines = 1, col = 0, widest = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            col = 0;
        } else {
            widest = std::max(widest, ++col);
        }
    }
    // "AB\nC" at scale 2: widest 2 gives 13, two lines give 18, so 26 x 36. Empty text is 0 wide
    // but one line high.
    const float w = widest ? widest * 7 - 1 : 0;
    return {w * scale, (lines * 10 - 2) * static_cast<float>(scale)};
}

void RecordingPainter::capture(World& world) {
    batches.clear();
    texts.clear();
    world.system<ScreenLayers>()->drawAll(*this);
}

std::string uiObject(const std::string& name, Rect s, const std::string& components,
                     const std::string& children) {
    // Screen (top-left, y down) to layout space (bottom-left, y up) on a 270 high canvas.
    const float y = 270 - s.y - s.h;
    // A 100 high box at screen y 10 gets y 160.
    std::string rt =
        R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],)" +
        std::string(R"( "anchoredPosition": [)") + std::to_string(s.x) + ", " + std::to_string(y) +
        R"(], "sizeDelta": [)" + std::to_string(s.w) + ", " + std::to_string(s.h) + "]}}";
    std::string o = R"({"name": ")" + name + R"(", "components": [)" + rt +
                    (components.empty() ? "" : ", " + components) + "]";
    if (!children.empty()) o += R"(, "children": [)" + children + "]";
    return o + "}";
}

}  // namespace vesper::test

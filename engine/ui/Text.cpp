/*
 * Splits a string into lines and paints them aligned in a rectangle. draw runs the same splitter
 * twice, first to count the lines for the vertical position and then to paint them. Both passes
 * therefore break alike, and no list of lines has to be stored.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/ScreenPainter.h"

namespace vesper {

// In the order of the Alignment enumerators, so a name's index equals its value.
std::span<const char* const> names(Text::Alignment) {
    static constexpr const char* kNames[] = {"upperLeft",  "upperCenter",  "upperRight",
                                             "middleLeft", "middleCenter", "middleRight",
                                             "lowerLeft",  "lowerCenter",  "lowerRight"};
    return kNames;
}

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("scale", &Text::scale);
}

template <class Fn>
void Text::forEachLine(const ScreenPainter& painter, float width, Fn&& line) const {
    const int s = std::max(1, scale);
    const std::string_view all(text);
    size_t start = 0;
    // `<=` gives text that ends in '\n' a last empty line: "a\n" yields "a" and "".
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view para = all.substr(start, end - start);
        while (wrap && !para.empty() && painter.measureText(para, s).x > width) {
            // The longest run of whole words that fits; a single word too long stays whole.
            size_t cut = std::string_view::npos;
            for (size_t sp = para.find(' '); sp != std::string_view::npos;
                 sp = para.find(' ', sp + 1)) {
                if (painter.measureText(para.substr(0, sp), s).x > width) break;
                cut = sp;
            }
            // Not even the first word fits, so it gets a line of its own.
            if (cut == std::string_view::npos) cut = para.find(' ');
            if (cut == std::string_view::npos) break;
            line(para.substr(0, cut));
            // Drops the space at the break too, so the rest always gets shorter and the loop ends.
            para.remove_prefix(cut + 1);
        }
        line(para);
        start = end + 1;
    }
}

void Text::draw(ScreenPainter& painter, const Rect& r) const {
    if (color.a <= 0 || text.empty()) return;
    const int s = std::max(1, scale);
    const float glyphHeight = painter.measureText("A", s).y;
    const float lineHeight =
        painter.measureText("A\nA", s).y - glyphHeight;  // line spacing included
    int lines = 0;
    forEachLine(painter, r.w, [&](std::string_view) { ++lines; });
    // The enumerators run row by row: MiddleRight is 5, so column 5 % 3 = 2 and row 5 / 3 = 1.
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float total = (lines - 1) * lineHeight + glyphHeight;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - total) / 2 : r.y + r.h - total;
    forEachLine(painter, r.w, [&](std::string_view l) {
        const float w = painter.measureText(l, s).x;
        const float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
        // Whole pixels keep the pixel font crisp.
        if (!l.empty()) painter.drawText(l, {std::round(x), std::round(y)}, color, s);
        y += lineHeight;
    });
}

}  // namespace vesper

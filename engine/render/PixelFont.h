#pragma once
// The game's bitmap pixel font ("font:pixel" -> assets/fonts/pixel.png + pixel.json): printable
// ASCII, proportional glyphs 9 pixels high (7 above the baseline), drawn at 1x or 2x.
//   {"height": 9, "lineHeight": 10, "glyphs": [{"char": 65, "x": 0, "y": 0, "w": 5, "advance": 6}]}
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace vesper {

class Assets;

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct Glyph {
    int x = 0, y = 0, w = 0;  ///< pixels in the font texture (height: the font's)
    int advance = 0;          ///< pixels to the next glyph
};

struct PixelFont {
    static constexpr const char* kAssetKind = "font";
    static constexpr int kFirst = 32;
    static constexpr int kLast = 126;
    std::shared_ptr<Texture> texture;
    Glyph glyphs[kLast - kFirst + 1];
    int height = 9;       ///< glyph height in pixels
    int lineHeight = 10;  ///< pixels from one line's top to the next's

    /// The glyph for `c`; '?' for characters outside printable ASCII.
    const Glyph& glyph(char c) const;
    /// Width and height in pixels at `scale` (1 or 2), line breaks included.
    Vec2 measure(std::string_view text, int scale) const;
    float lineWidth(std::string_view line, int scale) const;
    /// `text` with line breaks put in so that no line is wider than `maxWidth` pixels at `scale`;
    /// breaks at spaces, and inside words longer than a line.
    void wrap(std::string_view text, int scale, float maxWidth, std::string& out) const;
    /// Calls fn(glyph, x, y) for each visible glyph, (x, y) its top-left in pixels from the
    /// text box's top-left (y down); lines aligned within `boxWidth` (0: the widest line).
    template <class Fn>
    void layout(std::string_view text, int scale, TextAlign align, float boxWidth, Fn&& fn) const;
};

void addFontLoader(Assets& assets);
/// Parses the font JSON for `texture`; errors name `label`.
bool parseFont(const std::string& json, const std::string& label, std::shared_ptr<Texture> texture, PixelFont& out,
               std::string& error);

template <class Fn>
void PixelFont::layout(std::string_view text, int scale, TextAlign align, float boxWidth, Fn&& fn) const {
    if (boxWidth <= 0) boxWidth = measure(text, scale).x;
    float y = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const float w = lineWidth(line, scale);
        float x = align == TextAlign::Left ? 0 : align == TextAlign::Center ? std::floor((boxWidth - w) * 0.5f) : boxWidth - w;
        for (char c : line) {
            const Glyph& g = glyph(c);
            if (c != ' ') fn(g, x, y);
            x += static_cast<float>(g.advance * scale);
        }
        y += static_cast<float>(lineHeight * scale);
        start = end + 1;
    }
}

}  // namespace vesper

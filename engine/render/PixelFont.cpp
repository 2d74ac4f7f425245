/*
 * Measures and wraps text in a bitmap font, and loads such fonts from a PNG and a JSON glyph
 * table. parseFont() accepts a table only when every character from kFirst to kLast has a glyph,
 * which lets glyph() index the array directly. Line width is the basis of both measure() and
 * wrap(), so they agree on how wide a line is. The loader registered with Assets ties image and
 * table together into one font.
 */
#include "engine/render/PixelFont.h"

#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/render/SheetLoader.h"

namespace vesper {

const Glyph& PixelFont::glyph(char c) const {
    // The cast keeps bytes above 127 from turning negative where char is signed. They become '?',
    // as control characters do, so a UTF-8 character of two bytes shows as two question marks.
    int i = static_cast<unsigned char>(c);
    if (i < kFirst || i > kLast) i = '?';
    return glyphs[i - kFirst];
}

float PixelFont::lineWidth(std::string_view line, int scale) const {
    int w = 0;
    for (char c : line) w += glyph(c).advance;
    // Three glyphs with advance 6 measure 17 pixels at scale 1 and 34 at scale 2.
    if (!line.empty()) w -= 1;  // no spacing after the last glyph
    return static_cast<float>(std::max(0, w) * scale);
}

Vec2 PixelFont::measure(std::string_view text, int scale) const {
    float w = 0;
    int lines = 0;
    size_t start = 0;
    // The <= lets a trailing newline count as one more, empty line: "a\n" has two.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        w = std::max(w, lineWidth(text.substr(start, end - start), scale));
        ++lines;
        start = end + 1;
    }
    if (text.empty()) return {0, 0};
    // The last line adds its glyph height rather than a full line step: two lines with lineHeight
    // 10 and height 8 are 18 pixels tall, or 36 at scale 2.
    return {w, static_cast<float>(((lines - 1) * lineHeight + height) * scale)};
}

void PixelFont::wrap(std::string_view text, int scale, float maxWidth, std::string& out) const {
    // The text must not be a view into out, since out is emptied here while text is still to be
    // read.
    out.clear();
    size_t lineStart = 0;  // in out
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            out += c;
            lineStart = out.size();
            ++i;
            continue;
        }
        // The next word (with the spaces before it).
        size_t j = i;
        while (j < text.size() && text[j] == ' ') ++j;
        size_t k = j;
        while (k < text.size() && text[k] != ' ' && text[k] != '\n') ++k;
        const std::string_view word = text.substr(j, k - j);
        const std::string_view spaces = text.substr(i, j - i);
        const size_t before = out.size();
        out.append(spaces);
        out.append(word);
        // A word moves down only if something already stands on its line; otherwise a new line
        // would gain nothing. With advance 6 and maxWidth 20, "aa bb" measures 29 and becomes "aa"
        // and "bb".
        if (lineWidth(std::string_view(out).substr(lineStart), scale) > maxWidth &&
            before > lineStart) {
            // Move the word to a new line, dropping the spaces before it.
            out.resize(before);
            out += '\n';
            lineStart = out.size();
            out.append(word);
        }
        // A word wider than a whole line breaks where it must.
        while (lineWidth(std::string_view(out).substr(lineStart), scale) > maxWidth &&
               out.size() - lineStart > 1) {
            // Looks for the longest piece that fits, but never less than one character, so the
            // loop ends even when maxWidth is below a single glyph. With advance 6 and maxWidth
            // 20, "abcdefgh" splits into "abc", "def" and "gh".
            size_t cut = out.size();
            while (cut > lineStart + 1 &&
                   lineWidth(std::string_view(out).substr(lineStart, cut - lineStart), scale) >
                       maxWidth)
                --cut;
            out.insert(cut, 1, '\n');
            lineStart = cut + 1;
        }
        // k is past i here, because the character at i was either a space or part of a word, so
        // each round makes progress.
        i = k;
    }
}

// Writes into out while it is still checking, so after a false return out may be half filled and
// should be dropped. A null texture skips the test of glyph bounds against the image.
bool parseFont(const std::string& text, const std::string& label, std::shared_ptr<Texture> texture,
               PixelFont& out, std::string& error) {
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!j.is_object() || !j.contains("glyphs") || !j["glyphs"].is_array() ||
        !j.contains("height") || !j["height"].is_number_integer()) {
        error = label + ": expected {\"height\", \"lineHeight\", \"glyphs\": [...]}";
        return false;
    }
    out.texture = texture;
    out.height = j["height"].get<int>();
    out.lineHeight = j.contains("lineHeight") && j["lineHeight"].is_number_integer()
                         ? j["lineHeight"].get<int>()
                         : out.height + 1;
    // Records which characters have a glyph, for the completeness check at the end. A character
    // listed twice passes, and its later entry wins.
    bool seen[PixelFont::kLast - PixelFont::kFirst + 1] = {};
    const Json& gs = j["glyphs"];
    for (size_t i = 0; i < gs.size(); ++i) {
        const Json& g = gs[i];
        const std::string where = label + ": glyphs[" + std::to_string(i) + "]";
        const char* keys[5] = {"char", "x", "y", "w", "advance"};
        int v[5];
        for (int k = 0; k < 5; ++k) {
            if (!g.is_object() || !g.contains(keys[k]) || !g[keys[k]].is_number_integer()) {
                error = where + ": " + keys[k] + ": expected a whole number";
                return false;
            }
            v[k] = g[keys[k]].get<int>();
        }
        if (v[0] < PixelFont::kFirst || v[0] > PixelFont::kLast) {
            error = where + ": char " + std::to_string(v[0]) + " is not printable ASCII";
            return false;
        }
        if (texture && (v[1] < 0 || v[2] < 0 || v[1] + v[3] > texture->width ||
                        v[2] + out.height > texture->height)) {
            error = where + ": the glyph lies outside the image";
            return false;
        }
        out.glyphs[v[0] - PixelFont::kFirst] = {v[1], v[2], v[3], v[4]};
        seen[v[0] - PixelFont::kFirst] = true;
    }
    // Covering the whole range also guarantees '?', which glyph() falls back on.
    for (int c = PixelFont::kFirst; c <= PixelFont::kLast; ++c)
        if (!seen[c - PixelFont::kFirst]) {
            error = label + ": no glyph for '" + std::string(1, static_cast<char>(c)) + "' (" +
                    std::to_string(c) + ")";
            return false;
        }
    return true;
}

void addFontLoader(Assets& assets) {
    assets.addLoader(
        "font", [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            // The name is checked before it becomes part of a path. The image is loaded ahead of
            // the table because parseFont() needs its size to check the glyph rectangles.
            if (!checkAssetName("font", name, err)) return nullptr;
            std::string full;
            if (!a.resolve("fonts/" + name + ".png", full, err)) return nullptr;
            auto texture = std::make_shared<Texture>();
            texture->name = "font:" + name;
            if (!loadPng(full, *texture, err)) return nullptr;
            std::string text;
            if (!a.readText("fonts/" + name + ".json", text, err)) return nullptr;
            // The font is filled as a fresh object and returned only after parsing succeeds, so a
            // failed parse never hands out a partial one.
            auto font = std::make_shared<PixelFont>();
            if (!parseFont(text, "fonts/" + name + ".json", texture, *font, err)) return nullptr;
            return font;
        });
}

}  // namespace vesper

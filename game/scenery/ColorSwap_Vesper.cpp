/*
 * Keeps two versions of the palette: the lookup texture, which the renderer is given, and
 * m_spriteColors, which remembers the lasting entries. Lasting swaps write both, a temporary swap
 * writes the texture alone, and a reset copies the remembered entries back over it. Writes become
 * visible through upload(), which raises the texture's version, so a batch of entries needs one
 * upload at its end.
 */
#include "game/scenery/ColorSwap_Vesper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void ColorSwap_Vesper::reflect(TypeBuilder<ColorSwap_Vesper>& t) {
    t.field("m_sourceColors", &ColorSwap_Vesper::m_sourceColors)
        .field("m_newColors", &ColorSwap_Vesper::m_newColors)
        .field("m_spriteRenderer", &ColorSwap_Vesper::m_spriteRenderer)
        .field("m_init", &ColorSwap_Vesper::m_init)
        .op("InitColorSwapTex", &ColorSwap_Vesper::InitColorSwapTex)
        .op("SwapDemoColors", &ColorSwap_Vesper::SwapDemoColors)
        .op("ClearColor", &ColorSwap_Vesper::ClearColor)
        .op("ResetAllSpritesColors", &ColorSwap_Vesper::ResetAllSpritesColors)
        .op("ClearAllSpritesColors", &ColorSwap_Vesper::ClearAllSpritesColors);
}

void ColorSwap_Vesper::awake() {
    // Replaces whatever renderer was set through the reflected field.
    m_spriteRenderer = getComponent<SpriteRenderer>();
    if (!m_spriteRenderer) {
        log::error("ColorSwap_Vesper on '" + gameObject().path() +
                   "': the object has no SpriteRenderer to recolour");
        return;
    }
    // Must come before the demo swap: it creates the texture that write() needs and wipes the
    // remembered entries.
    InitColorSwapTex();
    SwapDemoColors();
}

void ColorSwap_Vesper::InitColorSwapTex() {
    m_colorSwapTex = SpriteRenderer::makeSwapTexture();
    upload();
    if (m_spriteRenderer) m_spriteRenderer->setSwapTexture(m_colorSwapTex);
    m_spriteColors.fill(Color::clear());
    m_init = true;
}

void ColorSwap_Vesper::upload() {
    if (m_colorSwapTex) ++m_colorSwapTex->version;
}

void ColorSwap_Vesper::write(int index, Color c) {
    if (m_colorSwapTex) SpriteRenderer::writeSwapEntry(*m_colorSwapTex, index, c);
}

void ColorSwap_Vesper::SwapDemoColors() {
    // Colours without a partner in the other list are ignored.
    const size_t n = std::min(m_sourceColors.size(), m_newColors.size());
    for (size_t i = 0; i < n; ++i) {
        const float red = m_sourceColors[i].r;
        // Truncated red x 255; a red outside 0..1 names no entry.
        const int index = red >= 0 && red <= 1 ? SpriteRenderer::paletteIndex(red) : -1;
        SwapColor(index, m_newColors[i]);
    }
    upload();
}

void ColorSwap_Vesper::SwapColor(int index, Color color) {
    // Also absorbs the -1 that SwapDemoColors passes for an unusable red.
    if (index < 0 || index >= kEntries) return;
    m_spriteColors[static_cast<size_t>(index)] = color;
    write(index, color);
}

void ColorSwap_Vesper::SwapColors(const std::vector<int>& indexes,
                                  const std::vector<Color>& colors) {
    const size_t n = std::min(indexes.size(), colors.size());
    for (size_t k = 0; k < n; ++k) SwapColor(indexes[k], colors[k]);
    upload();
}

void ColorSwap_Vesper::ClearColor(int index) {
    // The remembered entry is cleared too, so a later reset does not bring the old colour back.
    SwapColor(index, Color::clear());
}

void ColorSwap_Vesper::SwapAllSpritesColorsTemporarily(Color color) {
    // Bypasses SwapColor on purpose, since that would overwrite the entries ResetAllSpritesColors
    // needs.
    for (int i = 0; i < kEntries; ++i) write(i, color);
    upload();
}

void ColorSwap_Vesper::ResetAllSpritesColors() {
    for (int i = 0; i < kEntries; ++i) write(i, m_spriteColors[static_cast<size_t>(i)]);
    upload();
}

void ColorSwap_Vesper::ClearAllSpritesColors() {
    m_spriteColors.fill(Color::clear());
    for (int i = 0; i < kEntries; ++i) write(i, Color::clear());
    upload();
}

Color ColorSwap_Vesper::ColorFromInt(int c, float alpha) {
    // Reads c as 0xRRGGBB: 0xFF8000 gives red 1, green 128 / 255 (about 0.502) and blue 0. Bits
    // above the lowest 24 are ignored; alpha comes only from the argument.
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
            static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f,
            alpha};
}

Color ColorSwap_Vesper::ColorFromIntRGB(int r, int g, int b) {
    // Channels are not clamped: 0..255 maps to 0..1, and larger values exceed 1.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1};
}

}  // namespace vesper

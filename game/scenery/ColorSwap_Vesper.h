#pragma once
// Recolours the sprite on the same object through a palette: a 256 x 1 lookup texture whose
// entry i replaces the sprite colours with red channel i / 255 (red x 255, truncated). The
// cleared entry (0, 0, 0, 0) leaves a colour as drawn. Writes to single entries show at the next
// operation that uploads the lookup. The entries set last are remembered, so a temporary swap of
// every entry (a hit flash) can be undone exactly.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class SpriteRenderer;
struct Texture;

class ColorSwap_Vesper : public Component {
public:
    static void reflect(TypeBuilder<ColorSwap_Vesper>& t);

    static constexpr int kEntries = 256;

    std::vector<Color> m_sourceColors;  ///< demo palette: colours to replace
    std::vector<Color> m_newColors;     ///< demo palette: their replacements, pairwise

    /// Creates the cleared lookup, gives it to the renderer and forgets every entry.
    void InitColorSwapTex();
    /// Swaps the demo pairs present in both arrays, then uploads.
    void SwapDemoColors();
    /// Sets entry `index` (0..255; others change nothing). Shows at the next upload.
    void SwapColor(int index, Color color);
    /// Sets entries indexes[k] to colors[k], then uploads. Pairs beyond the shorter list and
    /// indexes outside 0..255 are skipped.
    void SwapColors(const std::vector<int>& indexes, const std::vector<Color>& colors);
    /// Clears entry `index` (0..255; others change nothing). Shows at the next upload.
    void ClearColor(int index);
    /// Shows `color` in every entry, keeping the remembered entries; then uploads.
    void SwapAllSpritesColorsTemporarily(Color color);
    /// Writes every remembered entry back; then uploads.
    void ResetAllSpritesColors();
    /// Clears every entry and what is remembered; then uploads.
    void ClearAllSpritesColors();

    static Color ColorFromInt(int c, float alpha);
    static Color ColorFromIntRGB(int r, int g, int b);

    const std::shared_ptr<Texture>& lookup() const { return m_colorSwapTex; }
    const std::array<Color, kEntries>& rememberedColors() const { return m_spriteColors; }

    void awake() override;

private:
    void upload();
    void write(int index, Color c);

    std::shared_ptr<Texture> m_colorSwapTex;
    std::array<Color, kEntries> m_spriteColors{};
    SpriteRenderer* m_spriteRenderer = nullptr;
    bool m_init = false;
};

}  // namespace vesper

#pragma once
// Draws a sprite at its object's transform: colour (multiplied; alpha 0 hides), flips, sorting
// layer and order, sprite-mask interaction. Animators set its sprite every frame they change it.
//
// Two material effects, real fragment shaders:
// - Outline: a one-pixel outline in `outlineColor` (alpha 0: none) on the chosen sides of the
//   opaque pixels, computed within the frame rectangle of setOutlineFrame (or of the current
//   sprite when none was given). Shader names: "_OutlineColor", "_Top", "_Bottom", "_Left",
//   "_Right", "_RectPosSize", "_Pivot", "_PixelsPerUnit".
// - Palette swap ("_SwapTex"): a 256 x 1 lookup texture; each texel of the sprite is replaced by
//   entry paletteIndex(red) of the lookup, blended by the entry's alpha, so the cleared entry
//   (0, 0, 0, 0) leaves the pixel as it is. The colour multiplies afterwards.
//
// Sorting layers, back to front: see engine/render/SortingLayers.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace vesper {

enum class MaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

/// Which sides of a sprite get an outline.
struct OutlineSides {
    bool top = true;
    bool bottom = true;
    bool left = true;
    bool right = true;
    static void reflect(RecordFields<OutlineSides>& r);
    bool operator==(const OutlineSides&) const = default;
};

/// One entry of a palette written into the lookup texture from scene data.
struct PaletteEntry {
    int index = 0;
    Color color = Color::clear();
    static void reflect(RecordFields<PaletteEntry>& r);
};

class SpriteRenderer : public Component, public Drawable {
public:
    static void reflect(TypeBuilder<SpriteRenderer>& t);

    AssetRef<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    /// Outline colour; alpha 0 draws no outline.
    Color outlineColor = Color::clear();
    OutlineSides outlineSides;
    /// Palette written into the lookup texture when the renderer wakes (scene data; code uses
    /// setSwapTexture).
    std::vector<PaletteEntry> palette;

    /// Shows `s` (animation frames set sprites this way, without a reference text).
    void setSprite(std::shared_ptr<Sprite> s) { sprite.asset = std::move(s); }
    const Sprite* currentSprite() const { return sprite.get(); }
    /// World-space bounds of the drawn sprite (centre and size), flips and pivot included.
    Rect worldBounds() const;

    /// The frame the outline shader works in: rectangle in the texture (pixels, origin
    /// top-left), pivot (pixels from the rectangle's bottom-left) and pixels per unit.
    void setOutlineFrame(Rect rectPixels, Vec2 pivotPixels, float pixelsPerUnit);
    /// Back to following the current sprite's frame.
    void clearOutlineFrame() { outlineFrameSet_ = false; }
    bool hasOutlineFrame() const { return outlineFrameSet_; }
    Rect outlineRect() const;
    Vec2 outlinePivot() const;
    float outlinePixelsPerUnit() const;

    /// The 256 x 1 palette lookup ("_SwapTex"); null: no palette swap. After writing its
    /// texels, bump `version` so the renderer uploads them again.
    void setSwapTexture(std::shared_ptr<Texture> lookup) { swapTexture_ = std::move(lookup); }
    const std::shared_ptr<Texture>& swapTexture() const { return swapTexture_; }
    /// A fresh 256 x 1 lookup with every entry (0, 0, 0, 0).
    static std::shared_ptr<Texture> makeSwapTexture();
    /// The lookup entry a sprite texel with this red channel (0..1) reads: red x 255, truncated.
    static int paletteIndex(float red);
    /// Writes one entry of a lookup (0..255; others are ignored). Does not bump the version.
    static void writeSwapEntry(Texture& lookup, int index, Color c);

    /// Sorting layer as an index (back to front); unknown names draw in "Default".
    int sortingLayerIndex() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    DrawKind drawKind() const override { return DrawKind::Sprite; }
    bool drawKey(size_t part, DrawKey& key) const override;
    void draw(size_t part, const DrawContext& ctx) const override;

private:
    std::shared_ptr<Texture> swapTexture_;
    bool outlineFrameSet_ = false;
    Rect outlineRect_;
    Vec2 outlinePivot_;
    float outlinePpu_ = 16;
    SortingLayerCache layerCache_;
};

}  // namespace vesper

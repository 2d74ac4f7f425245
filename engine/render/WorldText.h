#pragma once
// Text in the world, in the game's pixel font: one font pixel is one canvas pixel at scale 1
// (1/16 world unit). The object's position is the anchor of the text box: its top edge,
// left, centre or right by `alignment`. With `maxWidth` > 0 (pixels) lines wrap.
#include <string>

#include "engine/data/Assets.h"
#include "engine/render/Drawable.h"
#include "engine/render/PixelFont.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Component.h"

namespace vesper {

class WorldText : public Component, public Drawable {
public:
    static void reflect(TypeBuilder<WorldText>& t);

    std::string text;
    Color color = Color::white();
    int scale = 1;  ///< 1 or 2
    TextAlign alignment = TextAlign::Left;
    float maxWidth = 0;                    ///< canvas pixels; 0: no wrapping
    Color shadowColor = Color::clear();    ///< drawn one pixel down-right when alpha > 0
    std::string sortingLayer = "Default";  ///< the scene names its own ("Overlay" in the game)
    int sortingOrder = 0;

    const PixelFont* font() const { return font_.get(); }
    /// The text as drawn (wrapped), refreshed when text, scale or width change.
    const std::string& laidOut() const;
    int sortingLayerIndex() const { return layerCache_.resolve(world(), sortingLayer); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    DrawKind drawKind() const override { return DrawKind::Text; }
    bool drawKey(size_t part, DrawKey& key) const override;
    void draw(size_t part, const DrawContext& ctx) const override;

private:
    std::shared_ptr<PixelFont> font_;
    SortingLayerCache layerCache_;
    mutable std::string laid_;
    mutable std::string laidFrom_;
    mutable int laidScale_ = 0;
    mutable float laidWidth_ = -1;
};

}  // namespace vesper

#pragma once
// A sprite mask: sprite renderers with VisibleInsideMask draw only where some mask's sprite is
// opaque (alpha at or above alphaCutoff); VisibleOutsideMask ones only where none is.
#include "engine/data/Assets.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace vesper {

class SpriteMask : public Component, public Drawable {
public:
    static void reflect(TypeBuilder<SpriteMask>& t);

    AssetRef<Sprite> sprite;
    float alphaCutoff = 0.2f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    DrawKind drawKind() const override { return DrawKind::Mask; }
    bool drawKey(size_t part, DrawKey& key) const override;
    void draw(size_t part, const DrawContext& ctx) const override;
};

}  // namespace vesper

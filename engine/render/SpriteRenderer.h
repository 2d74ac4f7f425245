#pragma once
// Draws a sprite at its object's transform: colour (multiplied; alpha 0 hides), flips, sorting
// layer and order, sprite-mask interaction. Animators set its sprite every frame they change it.
#include <memory>
#include <string>

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace vesper {

enum class MaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class SpriteRenderer : public Component {
public:
    static void reflect(TypeBuilder<SpriteRenderer>& t);

    AssetRef<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;

    /// Shows `s` (animation frames set sprites this way, without a reference text).
    void setSprite(std::shared_ptr<Sprite> s) {
        sprite.asset = std::move(s);
    }
    const Sprite* currentSprite() const { return sprite.get(); }
    /// World-space bounds of the drawn sprite (centre and size), flips and pivot included.
    Rect worldBounds() const;
};

}  // namespace vesper

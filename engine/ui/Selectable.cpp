/*
 * Keeps a control registered with the UI system from awake to destruction and shows its state on
 * an image. The UI system's pressed_ and over_ flags and interactable are the input;
 * refreshLooks() turns them into a tint and a sprite override that the image uses when drawn.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace vesper {

void Selectable::reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("pressedSprite", &Selectable::pressedSprite)
        .field("disabledSprite", &Selectable::disabledSprite)
        .field("hideWithGamepad", &Selectable::hideWithGamepad)
        .op("SetInteractable", &Selectable::SetInteractable);
}

Image* Selectable::lookImage() const {
    return targetGraphic ? targetGraphic : getComponent<Image>();
}

void Selectable::refreshLooks() {
    Image* img = lookImage();
    if (!img) return;
    // Tested first, so a control disabled while held looks disabled. One held with the pointer
    // moved off it looks normal.
    if (!interactable) {
        img->tint = disabledColor;
        img->spriteOverride = disabledSprite.get();
    } else if (pressed_ && over_) {
        img->tint = pressedColor;
        img->spriteOverride = pressedSprite.get();
    } else {
        img->tint = normalColor;
        // A null override lets Image::shownSprite() fall back to the image's own sprite.
        img->spriteOverride = nullptr;
    }
}

void Selectable::awake() {
    if (UISystem* ui = world().system<UISystem>()) ui->addControl(*this);
}

// Releases the control but leaves it registered. Overrides must call this one, as Joystick does.
void Selectable::onDisable() {
    if (UISystem* ui = world().system<UISystem>()) ui->release(*this);
}

void Selectable::onDestroy() {
    if (UISystem* ui = world().system<UISystem>()) ui->removeControl(*this);
}

}  // namespace vesper

#pragma once
// What every UI control shares: whether the player may use it, its looks (normal, pressed and
// disabled tints and sprites on its target image), whether it hides while a gamepad is in use,
// and the pointer calls the UI system routes to it: down, drag, up, cancel.
#include <string>

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace vesper {

class Image;

class Selectable : public Component {
public:
    static void reflect(TypeBuilder<Selectable>& t);

    bool interactable = true;
    /// The image that shows the looks; the image on the same object when not set.
    Image* targetGraphic = nullptr;
    Color normalColor = Color::white();
    Color pressedColor = Color::rgba8(200, 200, 200);
    Color disabledColor = Color::rgba8(200, 200, 200, 128);
    AssetRef<Sprite> pressedSprite;   ///< optional
    AssetRef<Sprite> disabledSprite;  ///< optional
    /// An on-screen control for touch play: not drawn (and not touchable) while the keyboard or
    /// a gamepad plays, nor on a machine without a touch screen until it is touched.
    bool hideWithGamepad = false;

    /// Bound operation.
    void SetInteractable(bool on) { interactable = on; }

    /// Held down by a pointer or a gamepad button.
    bool isPressed() const { return pressed_; }
    Image* lookImage() const;

    // Called by the UI system. Positions are logical pixels, origin top-left; `area` is the
    // control's rectangle on screen.
    virtual void pointerDown(Vec2 pos, const Rect& area) {}
    virtual void pointerDrag(Vec2 pos, const Rect& area) {}
    virtual void pointerUp(Vec2 pos, const Rect& area, bool over) {}
    virtual void pointerCancel() {}
    /// Brings the looks (and driven parts such as a slider's fill) up to date before drawing.
    virtual void refreshLooks();

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

    // UI system state.
    bool pressed_ = false;
    bool over_ = false;
};

}  // namespace vesper

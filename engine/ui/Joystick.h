#pragma once
// The on-screen joystick: a touch or mouse drag on its area deflects it from the area's centre,
// horizontal and vertical each -1..1 (right and up positive), a full deflection at the area's
// edge. Deflections shorter than the dead zone read as centred; with nothing touching it reads
// exactly 0. While not touched, a scripted `stick X Y` line or the gamepad's left stick and d-pad
// drive the same deflection.
#include "engine/ui/Selectable.h"

namespace vesper {

class RectTransform;
class Input;

class Joystick : public Selectable {
public:
    static void reflect(TypeBuilder<Joystick>& t);

    float horizontal() const { return horizontalValue; }
    float vertical() const { return verticalValue; }
    Vec2 direction() const { return {horizontalValue, verticalValue}; }

    /// Fraction of full deflection (0..1) below which a touch reads as centred.
    float deadZone = 0.1f;
    /// How far the handle travels, as a fraction of the area's half size.
    float handleRange = 1;
    /// The knob, moved to show the deflection (a child anchored at the area's centre).
    RectTransform* handle = nullptr;
    /// The gamepad's left stick and d-pad drive it too.
    bool useGamepad = true;

    float horizontalValue = 0;
    float verticalValue = 0;

    void pointerDown(Vec2 pos, const Rect& area) override;
    void pointerDrag(Vec2 pos, const Rect& area) override;
    void pointerUp(Vec2 pos, const Rect& area, bool over) override;
    void pointerCancel() override;
    void refreshLooks() override;
    void onDisable() override;

    /// Sets this frame's deflection from the touch, else the script, else the gamepad.
    void refresh(const Input& input, bool scripted, Vec2 scriptedStick);
    bool touched() const { return touched_; }

private:
    void touchAt(Vec2 pos, const Rect& area);
    bool touched_ = false;
    Vec2 touch_{};
};

}  // namespace vesper

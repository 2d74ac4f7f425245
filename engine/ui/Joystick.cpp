/*
 * Turns a touch, a scripted stick or the gamepad into one deflection no longer than 1 and moves
 * the knob to match. Pointer calls keep the touch in touch_, refresh() picks one source and writes
 * the two values, and refreshLooks() places the handle from them, so it shows the current frame
 * only when it runs after refresh().
 */
#include "engine/ui/Joystick.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace vesper {

void Joystick::reflect(TypeBuilder<Joystick>& t) {
    t.field("horizontal", &Joystick::horizontalValue)
        .field("vertical", &Joystick::verticalValue)
        .field("deadZone", &Joystick::deadZone)
        .field("handleRange", &Joystick::handleRange)
        .field("handle", &Joystick::handle)
        .field("useGamepad", &Joystick::useGamepad);
}

void Joystick::touchAt(Vec2 pos, const Rect& a) {
    // Set before the size check, so a touch that reads as centred still outranks the script and
    // the gamepad in refresh().
    touched_ = true;
    const float radius = std::min(a.w, a.h) / 2;
    if (radius <= 0) {
        touch_ = {};
        return;
    }
    // Screen y grows downwards; the deflection's vertical is up-positive.
    Vec2 d{(pos.x - (a.x + a.w / 2)) / radius, -(pos.y - (a.y + a.h / 2)) / radius};
    // On a 100 x 100 area at the origin, a touch at (75, 50) gives (0.5, 0). Lengths past the dead
    // zone are not rescaled, so readings start at deadZone, not at 0.
    const float len = d.length();
    if (len < deadZone)
        d = {};
    else if (len > 1)
        d = d / len;
    touch_ = d + Vec2{0, 0};  // no -0 in the readings
    horizontalValue = touch_.x;
    verticalValue = touch_.y;
}

void Joystick::pointerDown(Vec2 pos, const Rect& area) {
    touchAt(pos, area);
}
void Joystick::pointerDrag(Vec2 pos, const Rect& area) {
    touchAt(pos, area);
}
void Joystick::pointerUp(Vec2, const Rect&, bool) {
    pointerCancel();
}

void Joystick::pointerCancel() {
    touched_ = false;
    touch_ = {};
    horizontalValue = 0;
    verticalValue = 0;
}

void Joystick::onDisable() {
    Selectable::onDisable();
    // Hidden controls (the lobby hides them behind its menus) must not leave the hero running.
    pointerCancel();
}

void Joystick::refresh(const Input& input, bool scripted, Vec2 stick) {
    Vec2 d{};
    if (touched_)
        d = touch_;
    else if (scripted)
        d = stick;
    else if (useGamepad)
        d = input.gamepadStick();
    // A diagonal of (1, 1) becomes about (0.71, 0.71), so no source exceeds a full deflection.
    const float len = d.length();
    if (len > 1) d = d / len;
    horizontalValue = d.x + 0.0f;  // no -0 in the readings
    verticalValue = d.y + 0.0f;
}

void Joystick::refreshLooks() {
    Selectable::refreshLooks();
    const RectTransform* area = getComponent<RectTransform>();
    if (!handle || !area) return;
    const Rect a = area->rect();
    const float r = std::min(a.w, a.h) / 2 * handleRange;
    handle->anchoredPosition = Vec2{horizontalValue, verticalValue} * r;
}

}  // namespace vesper

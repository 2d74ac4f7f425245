/*
 * Exposes the button to the type registry and turns pointer events into clicks, on press or on
 * release.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick)
        .field("actOnPress", &Button::actOnPress)
        .field("gamepadButton", &Button::gamepadButton)
        .op("Click", &Button::Click);
}

void Button::awake() {
    Selectable::awake();
    // Looked up once, on waking; a later change of gamepadButton does not reach gamepadCode_.
    gamepadCode_ = gamepadButton.empty() ? -1 : Input::gamepadButtonCode(gamepadButton);
    if (!gamepadButton.empty() && gamepadCode_ < 0)
        log::warning("button '" + gameObject().path() + "': unknown gamepad button '" +
                     gamepadButton + "'");
}

void Button::pointerDown(Vec2, const Rect&) {
    if (actOnPress) Click();
}

void Button::pointerUp(Vec2, const Rect&, bool over) {
    // Testing actOnPress here keeps one press from clicking twice.
    if (!actOnPress && over) Click();
}

}  // namespace vesper

/*
 * Flips the state when a press is released over the control, and shows it through the graphic's
 * tint.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"

namespace vesper {

void Toggle::reflect(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::pointerUp(Vec2, const Rect&, bool over) {
    if (!over) return;
    // Changed before the handlers run, so they already read the new state.
    isOn = !isOn;
    onValueChanged.invoke(OpArg::ofBool(isOn));
}

void Toggle::refreshLooks() {
    Selectable::refreshLooks();
    if (graphic && graphic != lookImage()) graphic->tint = isOn ? Color::white() : Color::clear();
}

}  // namespace vesper

/*
 * Keeps the active state of up to two objects in step with a control's interactable flag,
 * comparing first so that setActive runs just when the state differs; without a control it does
 * nothing.
 */
#include "engine/ui/StateSwap.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

namespace vesper {

void StateSwap::reflect(TypeBuilder<StateSwap>& t) {
    t.field("control", &StateSwap::control)
        .field("whenEnabled", &StateSwap::whenEnabled)
        .field("whenDisabled", &StateSwap::whenDisabled);
}

void StateSwap::start() {
    if (!control) control = getComponent<Selectable>();
}

void StateSwap::lateUpdate() {
    if (!control) return;
    const bool on = control->interactable;
    if (whenEnabled && whenEnabled->activeSelf() != on) whenEnabled->setActive(on);
    if (whenDisabled && whenDisabled->activeSelf() == on) whenDisabled->setActive(!on);
}

}  // namespace vesper

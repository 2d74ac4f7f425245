/*
 * Registers SetActive with the type builder and forwards its flag to the owning object.
 */
#include "engine/scene/ActiveSwitch.h"

#include "engine/scene/GameObject.h"

namespace vesper {

void ActiveSwitch::reflect(TypeBuilder<ActiveSwitch>& t) {
    t.op("SetActive", &ActiveSwitch::SetActive);
}

void ActiveSwitch::SetActive(bool on) {
    gameObject().setActive(on);
}

}  // namespace vesper

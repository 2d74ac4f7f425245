/*
 * Keeps the group registered with the world's UI system from awake to destruction, and looks its
 * canvas up afresh on each call to tell whether it is open and how it sorts.
 */
#include "engine/ui/FocusGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace vesper {

void FocusGroup::reflect(TypeBuilder<FocusGroup>& t) {
    t.field("backButton", &FocusGroup::backButton)
        .field("firstSelected", &FocusGroup::firstSelected)
        .field("gamepad", &FocusGroup::gamepad)
        .field("keysHeld", &FocusGroup::keysHeld);
}

bool FocusGroup::isOpen() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* c = gameObject().getComponentInParent<Canvas>();
    return c && c->isShown();
}

int FocusGroup::canvasOrder() const {
    const Canvas* c = gameObject().getComponentInParent<Canvas>();
    // Without a canvas this gives 0, like a real order of 0, but isOpen() is then false.
    return c ? c->sortOrder : 0;
}

void FocusGroup::awake() {
    if (UISystem* ui = world().system<UISystem>()) ui->addFocusGroup(*this);
}

// Disabling does not unregister the group, so a registered one may be closed.
void FocusGroup::onDestroy() {
    if (UISystem* ui = world().system<UISystem>()) ui->removeFocusGroup(*this);
}

}  // namespace vesper

/*
 * Registers canvases with the world's UISystem, if it has one, and walks up the parents to tell
 * whether a canvas is outermost or shown.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace vesper {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder).op("SetEnabled", &Canvas::SetEnabled);
}

bool Canvas::isRoot() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

bool Canvas::isShown() const {
    if (!isActiveAndEnabled()) return false;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

void Canvas::awake() {
    // Stays registered while disabled, until onDestroy, so being registered does not mean being
    // shown: isShown tells that.
    if (UISystem* ui = world().system<UISystem>()) ui->addCanvas(*this);
}

void Canvas::onDestroy() {
    if (UISystem* ui = world().system<UISystem>()) ui->removeCanvas(*this);
}

}  // namespace vesper

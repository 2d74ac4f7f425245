/*
 * Runs the screen fade by pairing animator triggers with the canvas's enabled state. Both parts
 * are optional, so a missing canvas or animator skips its own half. The canvas must be on before a
 * fade starts, and after FadeOut it stays on until TurnOffCanvas ends.
 */
#include "game/frontend/FadeInOutManager.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace vesper {

void FadeInOutManager::reflect(TypeBuilder<FadeInOutManager>& t) {
    t.field("FadeInOutCanvas", &FadeInOutManager::FadeInOutCanvas)
        .field("FadeInOut", &FadeInOutManager::FadeInOut)
        .op("FadeIn", &FadeInOutManager::FadeIn)
        .op("FadeOut", &FadeInOutManager::FadeOut)
        .routine("TurnOffCanvas", &FadeInOutManager::TurnOffCanvas);
}

void FadeInOutManager::awake() {
    instance = this;
    world().keepAcrossLoads(gameObject());
}

void FadeInOutManager::onDestroy() {
    instance.clearIf(this);
}

void FadeInOutManager::FadeIn() {
    if (FadeInOutCanvas) FadeInOutCanvas->setEnabled(true);
    if (FadeInOut) FadeInOut->setTrigger("FadeIn");
}

void FadeInOutManager::FadeOut() {
    if (FadeInOut) FadeInOut->setTrigger("FadeOut");
    // Switching the canvas off here directly would hide the fade before it could play.
    startRoutine("TurnOffCanvas");
}

Routine FadeInOutManager::TurnOffCanvas() {
    co_await wait(1.0f);
    if (FadeInOutCanvas) FadeInOutCanvas->setEnabled(false);
}

}  // namespace vesper

/*
 * Checks the object's position against the camera each late update and shifts it left by a fixed
 * span once it is past the right limit.
 */
#include "game/scenery/WrapAroundView.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/scenery/CameraUtils.h"

namespace vesper {

void WrapAroundView::reflect(TypeBuilder<WrapAroundView>& t) {
    t.field("playerCam", &WrapAroundView::playerCam).field("margin", &WrapAroundView::margin);
}

void WrapAroundView::lateUpdate() {
    if (!playerCam) return;
    const SpriteRenderer* sprite = getComponentInChildren<SpriteRenderer>();
    const float half = sprite ? CameraUtils::getWidth(sprite) : 0;
    const float view = CameraUtils::getCamWidth(playerCam);
    if (view <= 0) return;
    Vec3 p = transform().position();
    const float camX = playerCam->transform().position().x;
    if (p.x - half > camX + view + margin) {
        // With view 5, half 1, margin 1 and the camera at 0, x = 7.2 becomes -6.8, keeping the 0.2
        // overshoot.
        p.x -= 2 * (view + half + margin);
        transform().setPosition(p);
    }
}

}  // namespace vesper

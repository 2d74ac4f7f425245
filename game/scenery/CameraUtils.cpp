/*
 * Answers where a sprite lies relative to the camera's view by comparing centres and half extents
 * along x. The camera getters and sprite getters return halves, so a centre plus or minus its half
 * gives an edge. The edge tests build on those getters and fetch position and size anew on each
 * call, keeping no state.
 */
#include "game/scenery/CameraUtils.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {
const Camera* cameraOn(const GameObject* playerCam) {
    return playerCam ? playerCam->getComponent<Camera>() : nullptr;
}
}  // namespace

float CameraUtils::getCamWidth(const GameObject* playerCam) {
    const Camera* cam = cameraOn(playerCam);
    if (!cam) return 0;
    const Vec2 screen = cam->pixelSize();
    // With size 5 on a 1920 x 1080 screen this gives about 8.89; a screen height of 0 gives 0
    // instead of a division by zero.
    return screen.y > 0 ? cam->orthographicSize * screen.x / screen.y : 0;
}

float CameraUtils::getCamHeight(const GameObject* playerCam) {
    const Camera* cam = cameraOn(playerCam);
    return cam ? cam->orthographicSize : 0;
}

float CameraUtils::getWidth(const SpriteRenderer* sprite) {
    return sprite ? sprite->worldBounds().w * 0.5f : 0;
}

float CameraUtils::getHeight(const SpriteRenderer* sprite) {
    return sprite ? sprite->worldBounds().h * 0.5f : 0;
}

float CameraUtils::centerX(const SpriteRenderer* renderer) {
    const Rect b = renderer->worldBounds();
    return b.x + b.w * 0.5f;
}

float CameraUtils::camX(const GameObject* playerCam) {
    return playerCam ? playerCam->transform().position().x : 0;
}

bool CameraUtils::outOfView(const SpriteRenderer* renderer, const GameObject* playerCam,
                            float threshold) {
    if (!renderer) return false;
    // The gap between the two facing edges: with half widths 9 and 2 and threshold 1, the centres
    // must be more than 12 apart.
    return std::fabs(centerX(renderer) - camX(playerCam)) -
               std::fabs(getWidth(renderer) + getCamWidth(playerCam)) >
           threshold;
}

bool CameraUtils::rightEdgeIn(const SpriteRenderer* renderer, const GameObject* playerCam,
                              float threshold) {
    if (!renderer) return false;
    // Only the right side is tested, so a sprite far left of the view also passes.
    return centerX(renderer) + getWidth(renderer) - threshold <
           camX(playerCam) + getCamWidth(playerCam);
}

bool CameraUtils::leftEdgeIn(const SpriteRenderer* renderer, const GameObject* playerCam,
                             float threshold) {
    if (!renderer) return false;
    return centerX(renderer) - getWidth(renderer) + threshold >=
           camX(playerCam) - getCamWidth(playerCam);
}

}  // namespace vesper

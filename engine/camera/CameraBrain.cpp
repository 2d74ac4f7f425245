/*
 * Picks one virtual camera per step and writes its position and lens to the Camera on the same
 * object. A change of choice records the current pose as the blend's start, and later steps ease
 * from there towards the live camera, which may itself be moving. The system calls step after the
 * virtual cameras have updated.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void CameraBrain::reflect(TypeBuilder<CameraBrain>& t) {
    t.field("blendTime", &CameraBrain::blendTime);
}

VirtualCamera* CameraBrain::choose(const std::vector<VirtualCamera*>& cameras) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : cameras) {
        if (!v->isActiveAndEnabled()) continue;
        // With priorities 10, 20, 20 and stamps 3, 1, 2 the third wins: priority decides first,
        // and the stamp only between equals.
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->raisedStamp() > best->raisedStamp()))
            best = v;
    }
    return best;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendTime <= 0) return 1;
    return clamp01(blendElapsed_ / blendTime);
}

void CameraBrain::step(float dt) {
    auto* sys = world().system<CameraSystem>();
    Camera* cam = getComponent<Camera>();
    if (!sys || !cam) return;
    VirtualCamera* next = choose(sys->virtualCameras());
    if (!next) {
        // Forgetting the live camera makes the next one to appear cut in without a blend.
        live_ = nullptr;
        blending_ = false;
        return;
    }
    const Vec3 p = transform().position();
    if (next != live_) {
        // Blend from wherever the camera is now (also from the middle of another blend).
        if (live_ && blendTime > 0) {
            blending_ = true;
            blendElapsed_ = 0;
            fromPosition_ = p.xy();
            fromSize_ = cam->orthographicSize;
        } else {
            blending_ = false;
        }
        live_ = next;
    } else if (blending_) {
        blendElapsed_ += dt;
        // Ending the blend before the pose is computed lets this step land exactly on the live
        // camera.
        if (blendElapsed_ >= blendTime) blending_ = false;
    }
    Vec2 pos = live_->statePosition();
    float size = live_->orthographicSize;
    if (blending_) {
        const float t = blendProgress();
        // With blendTime 2 and 0.5 s elapsed, t = 0.25 and e = 0.15625, so a 10-unit move has
        // covered about 1.56 units.
        const float e = t * t * (3 - 2 * t);  // ease in and out
        pos = lerp(fromPosition_, pos, e);
        size = lerp(fromSize_, size, e);
    }
    // Virtual cameras supply only x and y, so the camera keeps its own z.
    transform().setPosition({pos.x, pos.y, p.z});
    cam->orthographicSize = size;
}

void CameraBrain::onEnable() {
    joinSystem<CameraSystem>(this);
}
void CameraBrain::onDisable() {
    leaveSystem<CameraSystem>(this);
}
void CameraBrain::onDestroy() {
    onDisable();
}

}  // namespace vesper

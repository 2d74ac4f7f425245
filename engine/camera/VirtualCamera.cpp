#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void VirtualCamera::reflect(TypeBuilder<VirtualCamera>& t) {
    t.field("Priority", &VirtualCamera::Priority)
        .field("Follow", &VirtualCamera::Follow)
        .field("offset", &VirtualCamera::offset)
        .field("damping", &VirtualCamera::damping)
        .field("deadZone", &VirtualCamera::deadZone)
        .field("orthographicSize", &VirtualCamera::orthographicSize)
        .field("limitBelow", &VirtualCamera::limitBelow)
        .field("lowestY", &VirtualCamera::lowestY)
        .field("limitX", &VirtualCamera::limitX)
        .field("minX", &VirtualCamera::minX)
        .field("maxX", &VirtualCamera::maxX);
}

void VirtualCamera::setPriority(int p) {
    Priority = p;
    lastPriority_ = p;
    if (auto* s = world().system<CameraSystem>()) stamp_ = s->nextStamp();
}

namespace {
// Moves one axis: free inside the dead zone, then closes the gap beyond it, damped so that about
// 99% of it is gone after `damping` seconds.
float follow(float current, float target, float halfZone, float damping, float dt, bool snap) {
    const float d = target - current;
    float excess = 0;
    if (d > halfZone)
        excess = d - halfZone;
    else if (d < -halfZone)
        excess = d + halfZone;
    if (snap || damping <= 0) return current + excess;
    constexpr float kLn100 = 4.60517019f;
    return current + excess * (1.0f - std::exp(-kLn100 * dt / damping));
}
}  // namespace

void VirtualCamera::updateState(float dt) {
    if (!Follow || !Follow->activeInHierarchy() || Follow->isDestroyed()) {
        position_ = transform().position().xy();
        snap_ = true;
        return;
    }
    const Vec2 target = Follow->transform().position().xy() + offset;
    if (snap_) position_ = target;
    position_.x = follow(position_.x, target.x, deadZone.x * 0.5f, damping.x, dt, snap_);
    position_.y = follow(position_.y, target.y, deadZone.y * 0.5f, damping.y, dt, snap_);
    if (limitBelow && position_.y < lowestY) position_.y = lowestY;
    if (limitX) position_.x = std::max(minX, std::min(maxX, position_.x));
    snap_ = false;
    const Vec3 p = transform().position();
    transform().setPosition({position_.x, position_.y, p.z});
}

void VirtualCamera::onEnable() {
    snap_ = true;
    position_ = transform().position().xy();
    lastPriority_ = Priority;
    if (auto* s = world().system<CameraSystem>()) {
        stamp_ = s->nextStamp();
        s->add(this);
    }
}
void VirtualCamera::onDisable() {
    if (auto* s = world().system<CameraSystem>()) s->remove(this);
}
void VirtualCamera::onDestroy() {
    onDisable();
}

}  // namespace vesper

#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/physics/Rigidbody2D.h"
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
        .field("lookAhead", &VirtualCamera::lookAhead)
        .field("lookAheadDamping", &VirtualCamera::lookAheadDamping)
        .field("jumpBand", &VirtualCamera::jumpBand)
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

namespace {
constexpr float kRunSpeed = 0.5f;     // units/s across: the target counts as running that way
constexpr float kStandSpeed = 0.05f;  // units/s up or down under which the target stands
constexpr float kStandTime = 0.04f;   // seconds it must stand so (longer than a jump's top)
}  // namespace

Vec2 VirtualCamera::framingTarget(Vec2 target, float dt) {
    // How the target moves: its body's velocity, or its change of position without a body.
    Vec2 v{};
    if (const Rigidbody2D* rb = Follow->getComponent<Rigidbody2D>())
        v = rb->velocity();
    else if (dt > 0 && !snap_)
        v = (target - lastTarget_) * (1.0f / dt);
    lastTarget_ = target;

    if (v.x > kRunSpeed) runDirection_ = 1;
    if (v.x < -kRunSpeed) runDirection_ = -1;
    const float wantLead = lookAhead * static_cast<float>(runDirection_);
    if (snap_ || lookAheadDamping <= 0)
        lead_ = wantLead;
    else
        lead_ += (wantLead - lead_) * (1.0f - std::exp(-4.60517019f * dt / lookAheadDamping));

    float y = target.y;
    if (jumpBand.x > 0 || jumpBand.y > 0) {
        stillFor_ = std::fabs(v.y) < kStandSpeed ? stillFor_ + dt : 0;
        if (snap_ || stillFor_ >= kStandTime)
            standY_ = target.y;
        else if (target.y > standY_ + jumpBand.y)
            standY_ = target.y - jumpBand.y;
        else if (target.y < standY_ - jumpBand.x)
            standY_ = target.y + jumpBand.x;
        y = standY_;
    }
    return {target.x + lead_ + offset.x, y + offset.y};
}

void VirtualCamera::updateState(float dt) {
    if (!Follow || !Follow->activeInHierarchy() || Follow->isDestroyed()) {
        position_ = transform().position().xy();
        snap_ = true;
        return;
    }
    // The drawn position, so that the view moves as smoothly as the target looks.
    const Vec2 target =
        framingTarget(Follow->transform().position().xy() + drawOffsetOf(*Follow), dt);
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
    leaveSystem<CameraSystem>(this);
}
void VirtualCamera::onDestroy() {
    onDisable();
}

}  // namespace vesper

#include "game/hazards/CarMoveForward.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {
constexpr float kDefaultWheelRadius = 0.375f;  // world units: the car sheet's wheel
}

void CarMoveForward::reflect(TypeBuilder<CarMoveForward>& t) {
    t.field("moveSpeed", &CarMoveForward::moveSpeed)
        .field("accelerationTime", &CarMoveForward::accelerationTime)
        .field("wheels", &CarMoveForward::wheels)
        .field("wheelRadius", &CarMoveForward::wheelRadius);
}

void CarMoveForward::awake() {
    body_ = getComponent<Rigidbody2D>();
    if (body_ && body_->bodyType() != BodyType::Kinematic) body_ = nullptr;
}

Vec3 CarMoveForward::direction() const {
    // The object's own x axis in the world, turned but not scaled: a car given a half turn
    // about y drives left, a car only mirrored by its scale still drives right.
    Mat4 turn = Mat4::trs({}, {}, {1, 1, 1});
    for (const Transform* up = &transform(); up; up = up->parent())
        turn = Mat4::trs({}, up->localEulerAngles(), {1, 1, 1}) * turn;
    const Vec3 axis = turn.transformVector({1, 0, 0});
    const float len = axis.length();
    return len > 0 ? axis * (1.0f / len) : Vec3{1, 0, 0};
}

void CarMoveForward::update() {
    const float since = static_cast<float>(time().timeSinceLevelLoad);
    const float t = accelerationTime > 0 ? std::clamp(since / accelerationTime, 0.0f, 1.0f) : 1.0f;
    const float speed = moveSpeed * t;
    const float dt = time().deltaTime;

    const Vec3 axis = direction();

    if (body_)
        body_->setVelocity({axis.x * speed, axis.y * speed});
    else
        transform().translate(axis * (speed * dt));

    // Rolling: a wheel turns by distance / radius, clockwise while the car drives forward.
    const float distance = speed * dt;
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i]) continue;
        const float r =
            i < wheelRadius.size() && wheelRadius[i] > 0 ? wheelRadius[i] : kDefaultWheelRadius;
        Vec3 e = wheels[i]->transform().localEulerAngles();
        e.z = std::fmod(e.z - distance / r * kRadToDeg, 360.0f);
        wheels[i]->transform().setLocalEulerAngles(e);
    }
}

}  // namespace vesper

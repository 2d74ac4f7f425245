/*
 * Steers one pooled projectile from launch to release. A new copy launches from start, a reused
 * one from whichever of fixedUpdate or update comes first after reuse sets pendingLaunch_. Launch
 * fixes the direction once, and update rebuilds the velocity from it each frame, so flight resumes
 * on the same course after the hourglass. Contact or the lifetime timer ends in Destroyobject.
 */
#include "game/hazards/Bullet.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/hazards/RobotLaser.h"
#include "game/player/Player.h"
#include "game/player/StageRun.h"

namespace vesper {

namespace {
constexpr float kHeroLifetime = 8;     // seconds, type 1
constexpr float kTargetLifetime = 15;  // seconds, type 2
constexpr int kGroundLayer = 6;
constexpr int kWallLayer = 7;
}  // namespace

void Bullet::reflect(TypeBuilder<Bullet>& t) {
    t.field("speed", &Bullet::speed)
        .field("rb", &Bullet::rb)
        .field("direction", &Bullet::direction)
        .field("bulletThrust", &Bullet::bulletThrust)
        .field("DieParticlePrefab", &Bullet::DieParticlePrefab)
        .field("TargetPoint", &Bullet::TargetPoint)
        .field("Type", &Bullet::Type)
        .op("Destroyobject", &Bullet::Destroyobject);
}

void Bullet::start() {
    launch();
}

// Leaves out rb and bulletThrust, which belong to this copy; the template's pointers would steer
// the template's parts.
void Bullet::reuse(const Component& source) {
    const auto& b = static_cast<const Bullet&>(source);
    speed = b.speed;
    direction = b.direction;
    DieParticlePrefab = b.DieParticlePrefab;
    TargetPoint = b.TargetPoint;
    Type = b.Type;
    if (rb) rb->setVelocity({});
    cancelInvoke("Destroyobject");
    pendingLaunch_ = true;
}

void Bullet::launch() {
    pendingLaunch_ = false;
    Vec3 target;
    float lifetime;
    const Vec3 here = transform().position();
    if (Type == 2) {
        // Without a target the direction is zero, so the bullet hangs in place until its lifetime
        // ends.
        target = TargetPoint ? TargetPoint->transform().position() : here;
        lifetime = kTargetLifetime;
    } else if (Type == 1) {
        target = Player::instance ? Player::instance->transform().position() : here;
        lifetime = kHeroLifetime;
    } else {
        return;
    }
    direction = target - here;
    if (rb) rb->setVelocity(flightVelocity());
    // The sprite's +x points back along the flight, toward the muzzle.
    Vec3 euler = transform().localEulerAngles();
    // Flying straight down, (0, -5), gives 90 degrees, which turns +x upward.
    euler.z = std::atan2(-direction.y, -direction.x) * kRadToDeg;
    transform().setLocalEulerAngles(euler);
    invoke("Destroyobject", lifetime);
}

Vec2 Bullet::flightVelocity() const {
    const Vec2 d{direction.x, direction.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Avoids dividing by a near-zero length. Otherwise direction (3, 4) at speed 10 has length 5
    // and yields (6, 8).
    if (!(len > 0.00001f)) return {};
    return d * (speed / len);
}

void Bullet::fixedUpdate() {
    if (pendingLaunch_) launch();
}

void Bullet::update() {
    if (pendingLaunch_) launch();
    if (hourglassActive()) {
        if (rb) rb->setVelocity({});
        if (bulletThrust) bulletThrust->Pause();
    } else {
        if (rb) rb->setVelocity(flightVelocity());
        if (bulletThrust) bulletThrust->Play();
    }
}

void Bullet::Destroyobject() {
    // After an early burst the timer is still pending; left running, it could release this copy
    // during its next flight.
    cancelInvoke("Destroyobject");
    releasePooled(gameObject());
}

void Bullet::burst() {
    if (DieParticlePrefab && DieParticlePrefab->root)
        takePooled(world(), *DieParticlePrefab->root,
                   {transform().position(), transform().rotationZ()});
    Destroyobject();
}

void Bullet::onTriggerEnter(Collider2D& other) {
    // A bullet already back in the pool ignores the rest of this step's contacts.
    if (!gameObject().activeInHierarchy()) return;
    GameObject& o = other.gameObject();
    if (o.compareTag("Player")) {
        // Bursting first makes the copy inactive, so the check above stops further contacts from
        // bursting it twice.
        burst();
        if (runLive() && StageRun::instance) StageRun::instance->loseBy(LossCause::Bullet);
    } else if (o.layer() == kGroundLayer || o.layer() == kWallLayer) {
        burst();
    }
}

void Bullet::onDestroy() {
    // The pool keeps plain pointers, so a destroyed copy must be dropped before it can be handed
    // out again.
    forgetPooled(gameObject());
}

}  // namespace vesper

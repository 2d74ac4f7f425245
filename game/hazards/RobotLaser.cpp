#include "game/hazards/RobotLaser.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "game/hazards/Bullet.h"
#include "game/player/Player.h"
#include "game/player/StageRun.h"

namespace vesper {

namespace {
constexpr float kTargetingCharge = 1.25f;  // seconds the line shows before a burst
constexpr float kStraightCharge = 1.0f;
constexpr float kGapIntermediate = 0.15f;  // seconds between the bullets of a burst
constexpr float kGapHard = 0.1f;
constexpr size_t kLargestBurst = 4;  // bullets a turret can have out at once (a hard burst)
constexpr float kParkedY = -10000;   // where reserved copies are made, out of every view

int difficulty() {
    return StageRun::instance ? StageRun::instance->difficulty() : 1;
}
}  // namespace

bool hourglassActive() {
    return StageRun::instance && StageRun::instance->hourglassActive();
}
bool runLive() {
    return Player::instance && Player::instance->Gamestarted;
}

void RobotLaser::reflect(TypeBuilder<RobotLaser>& t) {
    t.field("laserFirePoint", &RobotLaser::laserFirePoint)
        .field("GunReady", &RobotLaser::GunReady)
        .field("GunShoot", &RobotLaser::GunShoot)
        .field("m_lineRenderer", &RobotLaser::m_lineRenderer)
        .field("Range", &RobotLaser::Range)
        .field("cooldown", &RobotLaser::cooldown)
        .field("cooldownleft", &RobotLaser::cooldownleft)
        .field("bulletprefab", &RobotLaser::bulletprefab)
        .field("shot", &RobotLaser::shot)
        .field("PlayerLayer", &RobotLaser::PlayerLayer)
        .field("StraightTarget", &RobotLaser::StraightTarget)
        .field("InRangeRequiredStraight", &RobotLaser::InRangeRequiredStraight)
        .field("Type", &RobotLaser::Type)
        .field("inRange", &RobotLaser::inRange)
        .field("shootDelay", &RobotLaser::shootDelay)
        .routine("ShootTargeting", &RobotLaser::ShootTargeting)
        .routine("ShootStraight", &RobotLaser::ShootStraight);
}

void RobotLaser::awake() {
    if (m_lineRenderer) {
        if (m_lineRenderer->positionCount() < 2) m_lineRenderer->setPositionCount(2);
        m_lineRenderer->setEnabled(false);
    }
    animator_ = getComponentInChildren<Animator>(true);
}

void RobotLaser::start() {
    // A burst's bullets and their impacts are copied before the run, not in its first volley.
    if (!bulletprefab || !bulletprefab->root) return;
    const GameObject& bullet = *bulletprefab->root;
    // Made far below the stage and put away at once: they wake where they are first needed.
    const PoolPlace parked{{0, kParkedY, 0}};
    reservePooled(world(), bullet, kLargestBurst, parked);
    if (const auto* b = bullet.getComponent<Bullet>();
        b && b->DieParticlePrefab && b->DieParticlePrefab->root)
        reservePooled(world(), *b->DieParticlePrefab->root, kLargestBurst, parked);
}

void RobotLaser::update() {
    const bool targeting = Type == "Targeting";
    const bool straight = Type == "Straight";
    const bool frozen = hourglassActive();
    const bool live = runLive();

    // 1. The line follows its ends every frame, shown or not.
    if (m_lineRenderer && (targeting || straight)) {
        if (laserFirePoint) m_lineRenderer->setPosition(0, laserFirePoint->transform().position());
        GameObject* end =
            targeting ? (Player::instance ? Player::instance->Body : nullptr) : StraightTarget;
        if (end) m_lineRenderer->setPosition(1, end->transform().position());
    }
    // 2.
    if (!frozen) cooldownleft -= time().deltaTime;
    // 3. and 4. A started routine runs its first step now, before the range test below.
    if (cooldownleft < 0 && !shot && live && !frozen) {
        if (targeting && inRange) {
            shot = true;
            startRoutine("ShootTargeting");
        } else if (straight) {
            shot = true;
            startRoutine("ShootStraight");
        }
    }
    // 5.
    const bool touching = Range && Range->isTouchingLayers(PlayerLayer);
    inRange = touching && targeting;
    if (touching && straight && InRangeRequiredStraight) inRange = true;
}

void RobotLaser::showLine(bool shown) {
    if (m_lineRenderer) m_lineRenderer->setEnabled(shown);
    if (animator_) animator_->setBool("Charging", shown);
}

GameObject* RobotLaser::fireBullet() {
    if (GunShoot) GunShoot->play();
    if (animator_) animator_->setTrigger("Fire");
    if (!bulletprefab || !bulletprefab->root) return nullptr;
    const Transform& muzzle = laserFirePoint ? laserFirePoint->transform() : transform();
    return takePooled(world(), *bulletprefab->root, {muzzle.position(), muzzle.rotationZ()});
}

Routine RobotLaser::ShootTargeting() {
    showLine(true);
    if (GunReady) GunReady->play();
    co_await wait(kTargetingCharge);
    // The hero slipped out during the charge: no burst, and no cooldown either, so the turret
    // charges again on the first frame the hero is back.
    if (!inRange) {
        showLine(false);
        shot = false;
        co_return;
    }
    // The range counts only once: the rest of a burst follows even if the hero has left. A
    // difficulty outside 1 to 3 fires nothing and only restarts the cooldown.
    const int d = difficulty();
    if (d >= 1 && d <= 3) fireBullet();
    if (d == 2) {
        co_await wait(kGapIntermediate);
        fireBullet();
    } else if (d == 3) {
        for (int i = 0; i < 3; ++i) {
            co_await wait(kGapHard);
            fireBullet();
        }
    }
    showLine(false);
    cooldownleft = cooldown;
    shot = false;
}

Routine RobotLaser::ShootStraight() {
    co_await wait(shootDelay);
    if (hourglassActive() || (InRangeRequiredStraight && !inRange)) {
        showLine(false);
        shot = false;
        cooldownleft = cooldown;
        co_return;
    }
    showLine(true);
    if (GunReady) GunReady->play();
    co_await wait(kStraightCharge);
    if (GameObject* copy = fireBullet()) {
        Bullet* b = copy->getComponent<Bullet>();
        if (!b) b = copy->getComponentInChildren<Bullet>(true);
        if (b) {
            const int d = difficulty();
            b->Type = 2;
            b->TargetPoint = StraightTarget;
            b->speed = InRangeRequiredStraight ? 25.0f : d == 2 ? 30.0f : d == 3 ? 35.0f : 25.0f;
        }
    }
    showLine(false);
    shot = false;
    cooldownleft = cooldown;
}

}  // namespace vesper

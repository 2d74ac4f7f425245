// The hero's physics step: what lies below it (platforms, ground, the goal portal, slide surfaces,
// the wave), which way it faces, ground contact, wall slides and ledge grabs; and the two ways out
// of the wall and ledge states.
#include <cassert>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/player/GrabableLedge.h"
#include "game/player/Player.h"
#include "game/player/PlayerHooks.h"
#include "game/player/Sensor_Vesper.h"
#include "game/player/StageRun.h"

namespace vesper {

namespace {
constexpr float kPlatformCast = 0.5f;  // world units below the body box
constexpr float kDownRay = 2.0f;       // portal, wave, ground and slide rays, world units
constexpr float kLedgeRay = 1.0f;      // world units down from beside the upper wall sensor
constexpr float kLedgeReach = 0.2f;    // world units beyond the upper wall sensor
constexpr float kSlideGravity = 5.0f;
constexpr float kEffectBehind = 0.5f;  // world units between the body and the acceleration effect
constexpr float kWallExitGap = 0.8f;   // seconds the wall sensors are blind after leaving a wall
constexpr float kClimbDoneGap = 0.21428572f;  // seconds (3/14) after a finished climb

Vec2 xy(Vec3 v) {
    return {v.x, v.y};
}

bool touching(const Sensor_Vesper* s) {
    return s && s->State();
}
}  // namespace

void Player::fixedUpdate() {
    assert(flagsAgree() && "a hero flag was written past the hero's state");
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics) return;

    if (boxCollider2d) {
        const Bounds2D box = boxCollider2d->bounds();
        note(HeroFact::OnPlatform, static_cast<bool>(physics->boxcast(
                                       box.center, box.size, 0, {0, -1}, kPlatformCast, Platform)));
    }

    // The rays follow the hero's own down, which is world down while its rotation stays fixed.
    const Vec2 origin = xy(transform().position());
    const float turn = transform().rotationZ() * 3.14159265f / 180.0f;
    const Vec2 down{std::sin(turn), -std::cos(turn)};

    // Ground close below gives the hero its weight back, except on a ledge: a hero hanging (or
    // climbing) low over the ground would fall off the ledge still marked as hanging, and then
    // could neither run, jump nor dash until it "climbed" from the ground.
    note(HeroFact::GroundBelow,
         static_cast<bool>(physics->raycast(origin, down, kDownRay, GroundLayer)));
    if (raycastHitToGround && m_body2d && !m_ledgeGrab && !m_ledgeClimb)
        m_body2d->setGravityScale(originalgravity);

    if (physics->raycast(origin, down, kDownRay, PortalLayer) && Gamestarted && StageRun::instance)
        StageRun::instance->GameWin();

    // On a slide surface the mark flips every step, so the push repeats every second step.
    if (physics->raycast(origin, down, kDownRay, SlideableObject) && !m_sliding) {
        if (m_body2d) m_body2d->setGravityScale(kSlideGravity);
        change(HeroEvent::SlideOnSurface);
        animBool("Crouching", false);
        animTrigger("DodgeSliding2");
        setVelocityX(m_dodgeForce * static_cast<float>(m_facingDirection));
    } else {
        note(HeroFact::SurfaceSlide, false);
        animTrigger("DodgeSliding3");
    }

    if (const RaycastHit2D wave = physics->raycast(origin, down, kDownRay, WaveLayer);
        wave && Gamestarted && StageRun::instance) {
        // The core's surge lies on the wave's layer: the fail board tells them apart.
        const LossSource* source =
            wave.object ? wave.object->getComponentInParent<LossSource>() : nullptr;
        StageRun::instance->loseBy(source ? source->lossCause() : LossCause::Wave);
    }

    if (!m_dashing && !m_dodging && !m_wallSlide && !m_ledgeGrab && !m_ledgeClimb) faceInput();

    // Ground under the feet ends a wall slide at once; the slide's sound stops below.
    const bool wasSliding = m_wallSlide;
    note(HeroFact::Grounded, touching(m_groundSensor));
    animBool("Grounded", m_grounded);
    animBool("raycastGround", raycastHitToGround);

    if (!m_wallSensorR1 || !m_wallSensorR2 || !m_wallSensorL1 || !m_wallSensorL2) return;

    const bool r1 = m_wallSensorR1->State(), r2 = m_wallSensorR2->State();
    const bool l1 = m_wallSensorL1->State(), l2 = m_wallSensorL2->State();
    const bool onWall = !m_grounded && ((r1 && r2 && m_facingDirection == 1) ||
                                        (l1 && l2 && m_facingDirection == -1));
    change(onWall ? HeroEvent::TouchWall : HeroEvent::LeaveWall);
    animBool("WallSlide", m_wallSlide);
    if (wasSliding && !m_wallSlide) hero::stopSound("WallSlide");

    if (m_ledgeClimb || m_dashing || m_ledgeGrab) return;
    // Sensor 1 on the wall with sensor 2 above it free: the head has risen past the wall's top.
    if ((r1 && !r2) || (l1 && !l2)) senseLedge();
}

void Player::faceInput() {
    if (inputRaw == 0) return;
    const bool left = inputRaw < 0;
    if (m_SR) m_SR->flipX = left;
    // Mirrored effects point back along the hero's way.
    const Vec3 turn{0, left ? 180.0f : 0.0f, 0};
    for (Component* fx : {Dashparticle, DashparticleR, DashparticleG, DashparticleY,
                          DashparticleRGB, Dashparticle2})
        if (fx) fx->transform().setLocalEulerAngles(turn);
    if (Dashparticle2) {
        const Vec3 body = Body ? Body->transform().position() : transform().position();
        Dashparticle2->transform().setPosition(
            {body.x + (left ? kEffectBehind : -kEffectBehind), body.y, 0});
    }
    m_facingDirection = left ? -1 : 1;
}

void Player::senseLedge() {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    const bool right = m_facingDirection == 1;
    const Sensor_Vesper* upper = right ? m_wallSensorR2 : m_wallSensorL2;
    const Vec3 at = upper->transform().position();
    const Vec2 origin{at.x + (right ? kLedgeReach : -kLedgeReach), at.y};
    const RaycastHit2D hit = physics->raycast(origin, {0, -1}, kLedgeRay, LedgeLayer);
    if (hit && hit.object) {
        if (const GrabableLedge* ledge = hit.object->getComponent<GrabableLedge>()) {
            change(HeroEvent::GrabLedge);
            if (m_body2d) {
                m_body2d->setVelocity({0, 0});
                m_body2d->setGravityScale(0);
            }
            const Vec3 base = hit.object->transform().position();
            m_climbPosition = {base.x + ledge->topClimbPosition.x,
                               base.y + ledge->topClimbPosition.y, base.z};
            const Vec2 hang = right ? ledge->leftGrabPosition : ledge->rightGrabPosition;
            transform().setPosition({base.x + hang.x, base.y + hang.y, base.z});
        }
    }
    animBool("LedgeGrab", m_ledgeGrab);
}

void Player::wallSensorsDisable(float seconds) {
    for (Sensor_Vesper* s : {m_wallSensorR1, m_wallSensorR2, m_wallSensorL1, m_wallSensorL2})
        if (s) s->Disable(seconds);
}

void Player::DisableWallSensors() {
    change(HeroEvent::LetGo);
    blindWallSensors();
}

void Player::blindWallSensors() {
    wallSensorsDisable(kWallExitGap);
    if (m_body2d) m_body2d->setGravityScale(m_gravity);
    animBool("WallSlide", false);
    animBool("LedgeGrab", false);
    hero::stopSound("WallSlide");
}

void Player::SetPositionToClimbPosition() {
    transform().setPosition(m_climbPosition);
    if (m_body2d) m_body2d->setGravityScale(m_gravity);
    wallSensorsDisable(kClimbDoneGap);
    change(HeroEvent::ClimbDone);
}

}  // namespace vesper

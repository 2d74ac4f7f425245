// The hero's timed actions: the dash and its cooldown, the speed bonus after a dash, the dodge
// slide, the drop through a one-way platform, and the memory of a jump press.
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "game/data/DataSaver.h"
#include "game/player/Player.h"
#include "game/player/PlayerHooks.h"

namespace vesper {

namespace {
constexpr float kDashTime = 0.075f;        // seconds of the burst
constexpr float kAfterDashGravity = 2.0f;  // gravity scale when a dash ends
constexpr float kAccelerationTime = 0.5f;  // seconds of the speed bonus after a dash
constexpr float kDodgeTime = 0.75f;        // seconds of the small body
constexpr int kDefaultDashColour = 1;
}  // namespace

Routine Player::Dash() {
    if (m_wallSlide || m_dodging || m_ledgeGrab || m_ledgeClimb || m_crouching ||
        movementLocked() || !Gamestarted)
        co_return;  // refused: no cooldown is spent

    const int colour = DataSaver::instance ? DataSaver::instance->currentdash : kDefaultDashColour;
    Component* burst = nullptr;
    GameObject* trail = nullptr;
    switch (colour) {
        case 1:
            burst = Dashparticle, trail = DashTrail;
            break;
        case 2:
            burst = DashparticleR, trail = DashTrailR;
            break;
        case 3:
            burst = DashparticleG, trail = DashTrailG;
            break;
        case 4:
            burst = DashparticleY, trail = DashTrailY;
            break;
        case 5:
            burst = DashparticleRGB, trail = DashTrailRGB;
            break;
        default:
            break;  // an unknown colour dashes without an effect
    }
    hero::playEffect(burst);
    if (trail) trail->setActive(true);
    hero::playSound("Dash");

    if (!change(HeroEvent::BeginDash)) co_return;  // already dashing
    note(HeroFact::DashReady, false);
    animTrigger("Dash");
    if (m_body2d) {
        m_body2d->setGravityScale(0);
        m_body2d->setVelocity({m_dashForce * static_cast<float>(m_facingDirection), 0});
    }
    co_await wait(kDashTime);

    if (m_body2d) m_body2d->setGravityScale(kAfterDashGravity);
    change(HeroEvent::EndDash);
    for (GameObject* t : {DashTrail, DashTrailR, DashTrailG, DashTrailY, DashTrailRGB})
        if (t) t->setActive(false);

    if (masteryLevel(4) >= 1) {
        note(HeroFact::Acceleration, true);
        startRoutine("AccelerationsystemActive");
        hero::playEffect(Dashparticle2);
    }
    co_await wait(hero::dashCooldown());
    note(HeroFact::DashReady, true);
}

Routine Player::AccelerationsystemActive() {
    co_await wait(kAccelerationTime);
    hero::stopEffect(Dashparticle2);
    note(HeroFact::Acceleration, false);
}

Routine Player::ResetDodgingDelay() {
    change(HeroEvent::BeginDodge);
    animBool("Crouching", false);
    animTrigger("Dodge");
    if (boxCollider2d) {
        boxCollider2d->setSize(kDodgeSize);
        boxCollider2d->setOffset(kDodgeOffset);
    }
    setVelocityX(m_dodgeForce * static_cast<float>(m_facingDirection));
    co_await wait(kDodgeTime);
    // The standing shape, whatever the body had before the slide.
    if (boxCollider2d) {
        boxCollider2d->setSize(kStandingSize);
        boxCollider2d->setOffset(kStandingOffset);
    }
    change(HeroEvent::EndDodge);
}

Routine Player::FallTimer() {
    // Without its body box the hero falls through every solid surface; the sensors keep working.
    if (boxCollider2d) boxCollider2d->setEnabled(false);
    co_await wait(waiting);
    if (boxCollider2d) boxCollider2d->setEnabled(true);
    animBool("PlatformJumpDown", false);
}

Routine Player::JumpPressedReset() {
    note(HeroFact::JumpPressed, true);
    co_await wait(waiting);
    note(HeroFact::JumpPressed, false);
}

}  // namespace vesper

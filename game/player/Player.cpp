/*
 * Sets the hero up, keeps its public flags in step with its state, and holds small helpers for
 * speed, movement lock and mastery. Scene data fills the flags, awake turns them into state_, and
 * from then on changes go through change or note, which update state_ and copy it back over the
 * flags. start then finds the body, collider, sprite and sensors and fixes a few tuning values.
 * Code that writes a flag directly does not change the state, and the next mirror undoes it.
 */
#include "game/player/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Joystick.h"
#include "game/data/DataSaver.h"
#include "game/player/Sensor_Vesper.h"

namespace vesper {

// The stance flags are registered so that scene data can set them before awake reads them. Private
// members such as state_ and boosts_ are not registered here. The routines are started by the
// names given here, so renaming one means changing its callers too.
void Player::reflect(TypeBuilder<Player>& t) {
    t.field("originalgravity", &Player::originalgravity)
        .field("Platform", &Player::Platform)
        .field("SlideableObject", &Player::SlideableObject)
        .field("GroundLayer", &Player::GroundLayer)
        .field("LedgeLayer", &Player::LedgeLayer)
        .field("PortalLayer", &Player::PortalLayer)
        .field("WaveLayer", &Player::WaveLayer)
        .field("MaximumAmountOfWallJump", &Player::MaximumAmountOfWallJump)
        .field("AmountOfWallJump", &Player::AmountOfWallJump)
        .field("m_runSpeed", &Player::m_runSpeed)
        .field("m_walkSpeed", &Player::m_walkSpeed)
        .field("m_jumpForce", &Player::m_jumpForce)
        .field("m_dodgeForce", &Player::m_dodgeForce)
        .field("m_dashForce", &Player::m_dashForce)
        .field("m_hideSword", &Player::m_hideSword)
        .field("Win", &Player::Win)
        .field("Hit", &Player::Hit)
        .field("Dashparticle", &Player::Dashparticle)
        .field("Dashparticle2", &Player::Dashparticle2)
        .field("DashparticleR", &Player::DashparticleR)
        .field("DashparticleG", &Player::DashparticleG)
        .field("DashparticleY", &Player::DashparticleY)
        .field("DashparticleRGB", &Player::DashparticleRGB)
        .field("DashTrail", &Player::DashTrail)
        .field("DashTrailR", &Player::DashTrailR)
        .field("DashTrailG", &Player::DashTrailG)
        .field("DashTrailY", &Player::DashTrailY)
        .field("DashTrailRGB", &Player::DashTrailRGB)
        .field("m_animator", &Player::m_animator)
        .field("m_body2d", &Player::m_body2d)
        .field("m_SR", &Player::m_SR)
        .field("m_groundSensor", &Player::m_groundSensor)
        .field("m_wallSensorR1", &Player::m_wallSensorR1)
        .field("m_wallSensorR2", &Player::m_wallSensorR2)
        .field("m_wallSensorL1", &Player::m_wallSensorL1)
        .field("m_wallSensorL2", &Player::m_wallSensorL2)
        .field("m_grounded", &Player::m_grounded)
        .field("m_moving", &Player::m_moving)
        .field("m_sliding", &Player::m_sliding)
        .field("m_dodging", &Player::m_dodging)
        .field("m_wallSlide", &Player::m_wallSlide)
        .field("m_ledgeGrab", &Player::m_ledgeGrab)
        .field("m_ledgeClimb", &Player::m_ledgeClimb)
        .field("m_crouching", &Player::m_crouching)
        .field("m_laying", &Player::m_laying)
        .field("m_rightwalljump", &Player::m_rightwalljump)
        .field("m_leftwalljump", &Player::m_leftwalljump)
        .field("m_dashing", &Player::m_dashing)
        .field("JumpPressed", &Player::JumpPressed)
        .field("raycastHitToGround", &Player::raycastHitToGround)
        .field("canDash", &Player::canDash)
        .field("m_climbPosition", &Player::m_climbPosition)
        .field("m_facingDirection", &Player::m_facingDirection)
        .field("m_disableMovementTimer", &Player::m_disableMovementTimer)
        .field("m_gravity", &Player::m_gravity)
        .field("m_maxSpeed", &Player::m_maxSpeed)
        .field("Gamestarted", &Player::Gamestarted)
        .field("AccelerationSystem", &Player::AccelerationSystem)
        .field("OnPlatForm", &Player::OnPlatForm)
        .field("WithFriction", &Player::WithFriction)
        .field("NoFriction", &Player::NoFriction)
        .field("boxCollider2d", &Player::boxCollider2d)
        .field("Body", &Player::Body)
        .field("joystick", &Player::joystick)
        .field("inputRaw", &Player::inputRaw)
        .op("JumpMobile", &Player::JumpMobile)
        .op("MobileDash", &Player::MobileDash)
        .op("MobileSlide", &Player::MobileSlide)
        .op("Hurt", &Player::Hurt)
        .op("RespawnHero", &Player::RespawnHero)
        .op("DisableMovement", &Player::DisableMovement)
        .op("ResetDodging", &Player::ResetDodging)
        .op("DisableWallSensors", &Player::DisableWallSensors)
        .op("SetPositionToClimbPosition", &Player::SetPositionToClimbPosition)
        .routine("Dash", &Player::Dash)
        .routine("AccelerationsystemActive", &Player::AccelerationsystemActive)
        .routine("ResetDodgingDelay", &Player::ResetDodgingDelay)
        .routine("FallTimer", &Player::FallTimer)
        .routine("JumpPressedReset", &Player::JumpPressedReset);
}

void Player::awake() {
    instance = this;
    // The flags as the scene file (or the copied template) set them become the state.
    std::string error;
    // Fails on flags that contradict each other, such as m_grounded with m_wallSlide. The whole
    // state then falls back to its defaults, facts included: Gamestarted becomes false and canDash
    // true.
    if (!HeroState::fromFlags(readFlags(), state_, error)) {
        log::error("hero '" + gameObject().name() + "': " + error + "; it starts standing");
        state_ = HeroState{};
    }
    // Needed after a failure as well, or the contradictory flags would stay visible beside the
    // default state.
    mirror();
}

HeroFlags Player::readFlags() const {
    // Filled by position, so the order must match the declaration of HeroFlags exactly. All the
    // members are bool, so two swapped entries would still compile and silently trade meanings.
    return {m_grounded,         m_moving,     m_sliding,   m_dodging,          m_wallSlide,
            m_ledgeGrab,        m_ledgeClimb, m_crouching, m_laying,           m_rightwalljump,
            m_leftwalljump,     m_dashing,    JumpPressed, raycastHitToGround, canDash,
            AccelerationSystem, OnPlatForm,   Gamestarted};
}

// Copies the whole set each time because one change can move several flags: noting Grounded can
// also clear m_wallSlide, and BeginDodge can clear m_crouching. A flag added to HeroFlags needs a
// line here and in readFlags.
void Player::mirror() {
    const HeroFlags f = state_.flags();
    m_grounded = f.m_grounded;
    m_moving = f.m_moving;
    m_sliding = f.m_sliding;
    m_dodging = f.m_dodging;
    m_wallSlide = f.m_wallSlide;
    m_ledgeGrab = f.m_ledgeGrab;
    m_ledgeClimb = f.m_ledgeClimb;
    m_crouching = f.m_crouching;
    m_laying = f.m_laying;
    m_rightwalljump = f.m_rightwalljump;
    m_leftwalljump = f.m_leftwalljump;
    m_dashing = f.m_dashing;
    JumpPressed = f.JumpPressed;
    raycastHitToGround = f.raycastHitToGround;
    canDash = f.canDash;
    AccelerationSystem = f.AccelerationSystem;
    OnPlatForm = f.OnPlatForm;
    Gamestarted = f.Gamestarted;
}

// Mirrors even when the event is refused, so the flags match the state after the call whichever
// way it went.
bool Player::change(HeroEvent e) {
    const bool accepted = state_.apply(e);
    mirror();
    return accepted;
}

void Player::note(HeroFact f, bool on) {
    state_.set(f, on);
    mirror();
}

// Can be false only if a flag was written directly since the last mirror, because change and note
// both end by copying the state over the flags.
bool Player::flagsAgree() const {
    return readFlags() == state_.flags();
}

void Player::onDestroy() {
    instance.clearIf(this);
}

// Runs on top of the scene's values: the references found here replace whatever was set for them.
// m_animator is not looked up, so it keeps what scene data or other code gave it, and the
// animation helpers check it for null.
void Player::start() {
    if (GameObject* pad = world().findWithTag("GameController"))
        joystick = pad->getComponentInChildren<Joystick>();
    m_body2d = getComponent<Rigidbody2D>();
    boxCollider2d = getComponent<BoxCollider2D>();
    m_SR = getComponentInChildren<SpriteRenderer>();
    if (m_body2d) m_body2d->setGravityScale(originalgravity);
    // Read back from the body after the scale is set; without a body the tuning value stands in.
    m_gravity = m_body2d ? m_body2d->gravityScale() : originalgravity;
    // A missing child or a child without the component gives null, so users of a sensor pointer
    // must allow for that.
    auto sensor = [this](const char* name) -> Sensor_Vesper* {
        GameObject* child = gameObject().findChild(name);
        return child ? child->getComponent<Sensor_Vesper>() : nullptr;
    };
    m_groundSensor = sensor("GroundSensor");
    m_wallSensorR1 = sensor("WallSensor_R1");
    m_wallSensorR2 = sensor("WallSensor_R2");
    m_wallSensorL1 = sensor("WallSensor_L1");
    m_wallSensorL2 = sensor("WallSensor_L2");
    // These three override scene data, so editing them in a scene has no effect once start has
    // run. The jump force, for one, goes from its declared 7.5 to 12.
    MaximumAmountOfWallJump = 999;
    m_jumpForce = 12;
    m_dodgeForce = 8;
}

float Player::masteryBonus(int skill) const {
    DataSaver* store = DataSaver::instance;
    if (!store || skill < 1 || static_cast<size_t>(skill) > store->SkillData.size()) return 0;
    const Skilldata* record = store->SkillData[static_cast<size_t>(skill - 1)].get();
    return record ? record->power * static_cast<float>(masteryLevel(skill)) : 0;
}

// Passes the number on unchecked and relies on a null pointer from the store to mean no such
// level, which becomes 0.
int Player::masteryLevel(int skill) const {
    DataSaver* store = DataSaver::instance;
    const int* level = store ? store->Mastery(skill) : nullptr;
    return level ? *level : 0;
}

void Player::animBool(std::string_view name, bool value) {
    if (m_animator) m_animator->setBool(name, value);
}

void Player::animTrigger(std::string_view name) {
    if (m_animator) m_animator->setTrigger(name);
}

// Keeps the vertical speed, so steering does not disturb a jump or a fall.
void Player::setVelocityX(float vx) {
    if (m_body2d) m_body2d->setVelocity({vx, m_body2d->velocity().y});
}

// Replaces the remaining time and does not add to it, so a shorter call shortens a running lock. A
// time of 0 still locks, because movementLocked holds until the timer drops below zero; a negative
// time unlocks.
void Player::DisableMovement(float time) {
    m_disableMovementTimer = time;
}

void Player::beginRunSpeedBoost(float speed) {
    // Only the first boost saves the hero's own speed; a second would save the boosted one. From
    // 4.5, boosts of 8 and then 9 give 9; the first end leaves 9 in place and the second restores
    // 4.5.
    if (boosts_++ == 0) ownRunSpeed_ = m_runSpeed;
    m_runSpeed = speed;
}

void Player::holdRunSpeedBoost(float speed) {
    // The guard keeps a late call from changing the hero's own speed after the last boost has
    // ended.
    if (boosts_ > 0) m_runSpeed = speed;
}

void Player::endRunSpeedBoost() {
    // An extra end is ignored; otherwise the count would go negative and the next boost would not
    // save the speed.
    if (boosts_ == 0) return;
    // Whatever else wrote m_runSpeed during the boosts is lost here, since the value saved at the
    // first begin comes back.
    if (--boosts_ == 0) m_runSpeed = ownRunSpeed_;
}

}  // namespace vesper

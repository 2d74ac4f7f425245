// The hero's frame step: the frame's command to a horizontal command, speed, stance and the action
// chain; the jump and wall jump, with forgiving jumps' kept presses; the touch-button
// operations.
#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerHooks.h"
#include "game/player/Sensor_Vesper.h"
#include "game/settings/DeviceSettings.h"
#include "game/settings/OptionsMenu.h"

namespace vesper {

namespace {
// Stick deflections (each -1..1) that count as commands.
constexpr float kStickRun = 0.1f;          // horizontal command
constexpr float kStickStand = 0.3f;        // a sideways push that ends a crouch
constexpr float kStickUp = 0.5f;           // climb from a ledge
constexpr float kStickLetGo = -0.5f;       // let go of a ledge
constexpr float kStickCrouch = -0.75f;     // crouch; with a jump press, drop through a platform
constexpr float kClimbLock = 0.42857143f;  // seconds: the climb animation's 3/7 s
constexpr float kHurtLock = 0.25f;         // seconds
constexpr float kJumpSensorGap = 0.2f;     // seconds the ground sensor is blind after a take-off
constexpr Vec3 kRespawnPoint{-71.46f, 0.36f, 0};
// Forgiving jumps.
constexpr float kCoyoteTime = 0.1f;  // seconds after leaving a ledge a press still jumps
constexpr float kJumpBuffer = 0.1f;  // seconds a press before landing is kept
constexpr float kTimeSlack = 1e-4f;  // summed frame times round a little
}  // namespace

bool Player::inputPaused() const {
    // In a stage the open menu pauses the whole world and the hero does not step at all; the
    // frame in which it opened is still the run's own and plays the command as it is.
    // In the lobby the hero stands while the menu or a screen of the portal is up: the arrows,
    // the d-pad, A and B work those, not the hero.
    return OptionsMenu::instance && OptionsMenu::instance->holdsHero();
}

void Player::readCommand() {
    // A recording played back drives the hero alone; otherwise, while the options menu is open,
    // the keys and the stick drive the menu, not the hero.
    if (playedBack_) {
        command_ = *playedBack_;
        playedBack_.reset();
    } else if (inputPaused()) {
        command_ = HeroCommand{};
    } else {
        command_ = readHeroCommand(world().input(), joystick, heroKeys(world()));
    }
    command_.jumpTapped = taps_.jumpTapped;
    command_.slideTapped = taps_.slideTapped;
    command_.dashTapped = taps_.dashTapped;
    command_.hourglassTapped = taps_.hourglassTapped;
    taps_ = {};
}

void Player::update() {
    assert(flagsAgree() && "a hero flag was written past the hero's state");
    readCommand();
    const HeroCommand& in = command_;
    const float horizontal = in.horizontal;
    const float vertical = in.vertical;

    m_dashForce = 35 + masteryBonus(2);
    if (!m_moving && m_animator) m_animator->setInteger("AnimState", 0);
    if (m_grounded) {
        AmountOfWallJump = MaximumAmountOfWallJump;
        change(HeroEvent::EndPush);
    }

    // Drop through a one-way platform: "s", or a jump press with the stick held down.
    if ((in.crouchPressed || (vertical <= kStickCrouch && JumpPressed)) && !m_ledgeGrab &&
        !m_ledgeClimb && !m_wallSlide && m_grounded && OnPlatForm) {
        animBool("PlatformJumpDown", true);
        startRoutine("FallTimer");
    }

    m_disableMovementTimer -= time().deltaTime;

    if ((horizontal >= kStickRun || in.right) && !m_leftwalljump && Gamestarted)
        inputRaw = 1;
    else if ((horizontal <= -kStickRun || in.left) && !m_rightwalljump && Gamestarted)
        inputRaw = -1;
    else
        inputRaw = 0;

    note(HeroFact::Moving, !movementLocked() && !m_laying && inputRaw != 0 &&
                               static_cast<int>(inputRaw) == m_facingDirection);
    if (m_body2d) m_body2d->setMaterial(m_moving ? NoFriction : WithFriction);

    forgiving_ = deviceSettings(world()).toggle(DeviceSettings::kForgivingJumps);
    forgivingStep();
    if (in.jumpPressed) jump();

    if (!m_dodging && !m_dashing && !m_ledgeGrab && !m_ledgeClimb && !m_crouching &&
        !movementLocked()) {
        // Against the facing side the hero moves at half speed until the physics step turns it.
        const float c = m_moving ? 1.0f : 0.5f;
        float top = m_maxSpeed + masteryBonus(3);
        if (AccelerationSystem) top += masteryBonus(4);
        // After a wall jump, until the hero is grounded, no command (input back toward the wall
        // is ignored) leaves the push away from the wall as the jump set it; a command away from
        // the wall steers at run speed.
        const bool wallJumpPush = (m_leftwalljump || m_rightwalljump) && inputRaw == 0;
        if (!wallJumpPush) setVelocityX(c * inputRaw * top);
    }

    if (m_body2d && m_animator) m_animator->setFloat("AirSpeedY", m_body2d->velocity().y);
    if (m_animator && m_animator->layerCount() > 1)
        m_animator->setLayerWeight(1, m_hideSword ? 1.0f : 0.0f);

    if (in.dashHeld && canDash) startRoutine("Dash");

    frameActions();
}

// The action chain: the first branch that applies runs. Only a moving frame that reaches the last
// branch may walk; every other moving frame runs.
void Player::frameActions() {
    const HeroCommand& in = command_;
    const float horizontal = in.horizontal;
    const float vertical = in.vertical;
    bool walking = false;
    if (m_laying) {
        animTrigger("laying");
    } else if (in.slidePressed && m_grounded && !m_dashing && !m_dodging && !m_ledgeGrab &&
               !m_ledgeClimb && Gamestarted) {
        startRoutine("ResetDodgingDelay");
    } else if ((in.climbPressed || vertical >= kStickUp) && m_ledgeGrab) {
        change(HeroEvent::Climb);
        blindWallSensors();
        if (m_body2d) m_body2d->setGravityScale(0);
        m_disableMovementTimer = kClimbLock;
        animTrigger("LedgeClimb");
    } else if ((in.crouchHeld || vertical <= kStickLetGo) && m_ledgeGrab) {
        DisableWallSensors();
    } else if ((in.crouchHeld || vertical <= kStickCrouch) && m_grounded && !m_dashing &&
               !m_dodging && !m_ledgeGrab && !m_ledgeClimb) {
        change(HeroEvent::Crouch);
        animBool("Crouching", true);
        if (m_body2d) setVelocityX(m_body2d->velocity().x * 0.5f);  // a skid to a stop while held
    } else if (in.crouchReleased || vertical == 0 ||
               ((horizontal >= kStickStand || horizontal <= -kStickStand ||
                 vertical > kStickCrouch) &&
                m_crouching)) {
        change(HeroEvent::StandUp);
        animBool("Crouching", false);
    } else {
        if (!m_moving) return;
        walking = in.walkHeld;
    }

    if (m_moving) {
        if (m_animator) m_animator->setInteger("AnimState", 1);
        m_maxSpeed = walking ? m_walkSpeed : m_runSpeed;
    }
}

void Player::JumpMobile() {
    taps_.jumpTapped = true;
    jump();
}

void Player::forgivingStep() {
    if (!forgiving_) {
        coyote_ = dashPress_ = false;
        sinceGrounded_ = keptPressAge_ = 1e9f;
        return;
    }
    const float dt = time().deltaTime;
    if (m_grounded) {
        sinceGrounded_ = 0;
        coyote_ = true;
    } else {
        sinceGrounded_ += dt;
    }
    if (dashPress_) {
        if (m_dashing) return;
        // The dash is over: the press it kept jumps now, or waits for the ground like any other.
        dashPress_ = false;
        keptPressAge_ = takeOff() ? 1e9f : 0;
        return;
    }
    if (keptPressAge_ >= 1e9f) return;
    keptPressAge_ += dt;
    if (keptPressAge_ > kJumpBuffer + kTimeSlack)
        keptPressAge_ = 1e9f;  // too early: the press is forgotten
    else if (m_grounded)
        takeOff();
}

void Player::jump() {
    startRoutine("JumpPressedReset");
    if (takeOff() || !forgiving_) return;
    if (m_dashing)
        dashPress_ = true;
    else
        keptPressAge_ = 0;
}

bool Player::takeOff() {
    // Coyote time: just after walking (or sliding) off a ledge the ground still counts.
    const bool coyote = forgiving_ && coyote_ && sinceGrounded_ <= kCoyoteTime + kTimeSlack;
    if (!m_grounded && !m_wallSlide && !coyote) return false;
    // A press with the stick held down stays remembered for the drop-through test.
    if (command_.vertical <= kStickCrouch || m_dashing || m_dodging || m_ledgeGrab ||
        m_ledgeClimb || m_crouching || movementLocked() || !Gamestarted)
        return false;
    if (!m_body2d) return false;

    auto leave = [this] {
        coyote_ = false;
        keptPressAge_ = 1e9f;
        animTrigger("Jump");
        note(HeroFact::Grounded, false);
        animBool("Grounded", false);
        if (m_groundSensor) m_groundSensor->Disable(kJumpSensorGap);
        note(HeroFact::JumpPressed, false);
    };

    if (!m_wallSlide) {
        m_body2d->setVelocity({m_body2d->velocity().x, m_jumpForce + masteryBonus(5)});
        leave();
        return true;
    }
    if (AmountOfWallJump <= 0) return false;
    change(HeroEvent::EndPush);
    m_body2d->setVelocity({m_jumpForce * static_cast<float>(-m_facingDirection), m_jumpForce});
    m_facingDirection = -m_facingDirection;
    if (m_SR) m_SR->flipX = !m_SR->flipX;
    leave();
    AmountOfWallJump -= 1;
    // Input back toward the wall is ignored until the hero is grounded again.
    if (m_facingDirection == -1) {
        log::info("left wall jump");
        change(HeroEvent::PushLeft);
    } else {
        log::info("right wall jump");
        change(HeroEvent::PushRight);
    }
    return true;
}

void Player::MobileDash() {
    taps_.dashTapped = true;
    if (canDash) startRoutine("Dash");
}

void Player::MobileSlide() {
    taps_.slideTapped = true;
    if (m_grounded && !m_dashing && !m_dodging && !m_ledgeGrab && !m_ledgeClimb && Gamestarted)
        startRoutine("ResetDodgingDelay");
}

void Player::Hurt() {
    animTrigger("Hurt");
    m_disableMovementTimer = kHurtLock;
    DisableWallSensors();
    change(HeroEvent::EndDodge);
}

void Player::HitFeedback() {
    hero::playEffect(Hit);
    hero::playSound("Hurt");
}

void Player::RespawnHero() {
    transform().setPosition(kRespawnPoint);
    if (m_animator) m_animator->rebind();
}

}  // namespace vesper

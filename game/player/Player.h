#pragma once
// The hero: input and movement (PlayerFrame.cpp), surface sensing and ledges (PlayerPhysics.cpp),
// timed actions (PlayerRoutines.cpp) and the touch-button operations. One hero per stage scene,
// reached by everything else through Player::instance. `Gamestarted` says whether a run is live.
// Its stance is one `HeroState` (HeroState.h); the stance flags below mirror it.
#include <optional>

#include "engine/core/Math.h"
#include "engine/data/Assets.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/scene/Component.h"
#include "game/player/HeroState.h"
#include "game/settings/HeroCommand.h"

namespace vesper {

class Animator;
class BoxCollider2D;
class Input;
class Joystick;
class Rigidbody2D;
class SpriteRenderer;
class Sensor_Vesper;

class Player : public Component {
public:
    static inline InstanceSlot<Player> instance;
    static void reflect(TypeBuilder<Player>& t);

    // Tuning and editor references, in declared order.
    float originalgravity = 2;  ///< gravity scale at start and whenever the ground ray hits
    LayerMask Platform;         ///< one-way platforms the hero can drop through
    LayerMask SlideableObject;  ///< surfaces that make the hero slide
    LayerMask GroundLayer;      ///< ground under the downward ray
    LayerMask LedgeLayer;       ///< grabbable ledges
    LayerMask PortalLayer;      ///< the goal portal
    LayerMask WaveLayer;        ///< the deadly wave
    static inline float waiting = 0.3f;   ///< seconds a jump press is remembered; drop-through time
    float MaximumAmountOfWallJump = 999;  ///< wall jumps allowed between two ground contacts
    float AmountOfWallJump = 0;           ///< wall jumps left
    float m_runSpeed = 4.5f;              ///< top running speed, units/s
    float m_walkSpeed = 2;                ///< top walking speed, units/s
    float m_jumpForce = 7.5f;             ///< take-off speed; 12 from start on
    float m_dodgeForce = 8;               ///< dodge-slide and surface-slide speed, units/s
    float m_dashForce = 35;               ///< dash speed: 35 + dash-force mastery, every frame
    bool m_hideSword = false;             ///< weight of animation layer 1
    Component* Win = nullptr;             ///< particle effect played on a win
    Component* Hit = nullptr;             ///< burst played where the hero is hit
    Component* Dashparticle =
        nullptr;  ///< dash effects per dash colour; Dashparticle2 follows a dash
    Component* Dashparticle2 = nullptr;
    Component* DashparticleR = nullptr;
    Component* DashparticleG = nullptr;
    Component* DashparticleY = nullptr;
    Component* DashparticleRGB = nullptr;
    GameObject* DashTrail = nullptr;  ///< trails per dash colour, shown only during a dash
    GameObject* DashTrailR = nullptr;
    GameObject* DashTrailG = nullptr;
    GameObject* DashTrailY = nullptr;
    GameObject* DashTrailRGB = nullptr;
    Animator* m_animator = nullptr;
    Rigidbody2D* m_body2d = nullptr;
    SpriteRenderer* m_SR = nullptr;
    Sensor_Vesper* m_groundSensor = nullptr;
    Sensor_Vesper* m_wallSensorR1 = nullptr;
    Sensor_Vesper* m_wallSensorR2 = nullptr;
    Sensor_Vesper* m_wallSensorL1 = nullptr;
    Sensor_Vesper* m_wallSensorL2 = nullptr;

    // The hero's state as the scene files and the dump name it: a mirror of `state()`, written
    // only through its transitions (change, note). Scene data sets them before `awake`, which
    // takes them into the state.
    bool m_grounded = false;
    bool m_moving = false;
    bool m_sliding = false;
    bool m_dodging = false;
    bool m_wallSlide = false;
    bool m_ledgeGrab = false;
    bool m_ledgeClimb = false;
    bool m_crouching = false;
    bool m_laying = false;
    bool m_rightwalljump = false;
    bool m_leftwalljump = false;
    bool m_dashing = false;
    bool JumpPressed = false;
    bool raycastHitToGround = false;
    bool canDash = true;
    Vec3 m_climbPosition{};
    int m_facingDirection = 1;
    float m_disableMovementTimer = 0;  ///< movement lock holds while >= 0 (seconds)
    float m_gravity = 0;
    float m_maxSpeed = 4.5f;
    bool Gamestarted = false;  ///< a stage run is live (the run notes it: HeroFact::RunLive)
    bool AccelerationSystem = false;
    bool OnPlatForm = false;
    AssetRef<PhysicsMaterial2D> WithFriction;
    AssetRef<PhysicsMaterial2D> NoFriction;
    BoxCollider2D* boxCollider2d = nullptr;
    GameObject* Body = nullptr;  ///< the body point, for effects and hazards
    Joystick* joystick = nullptr;
    float inputRaw = 0;  ///< this frame's horizontal command: -1, 0 or +1

    /// What the player asks of the hero this frame (built at the start of the frame step; the
    /// touch-button operations of the frame's UI phase are in it too).
    const HeroCommand& command() const { return command_; }
    /// The hourglass button was used (it acts at once; the next command keeps it).
    void noteHourglassTap() { taps_.hourglassTapped = true; }
    /// This frame's command comes from a recording played back (before the frame step): the
    /// keys and the stick are not read for it.
    void playBack(const HeroCommand& recorded) { playedBack_ = recorded; }

    // Touch-button operations and calls from other components.
    void JumpMobile();
    void MobileDash();
    void MobileSlide();
    void Hurt();
    /// The burst and the sound of a hit, where the hero is (a bullet, the wave, a fall).
    void HitFeedback();
    void RespawnHero();
    void DisableMovement(float time);
    bool IsWallSliding() const { return state_.hold() == HeroHold::Wall; }
    void ResetDodging() { change(HeroEvent::EndDodge); }
    void DisableWallSensors();
    void SetPositionToClimbPosition();
    void SpawnDustEffect(GameObject* dust, float dustXOffset, float dustYOffset);

    /// Timed run-speed boosts (booster strips time them): while one or more hold, the top
    /// running speed is the boost's; when the last one ends, the hero's own speed comes back.
    /// Boosts that overlap hand on to one another without losing the hero's own speed.
    void beginRunSpeedBoost(float speed);
    /// Keeps a boost's speed while it holds (nothing when no boost holds).
    void holdRunSpeedBoost(float speed);
    void endRunSpeedBoost();
    bool runSpeedBoosted() const { return boosts_ > 0; }

    // Timed actions (PlayerRoutines.cpp), started by name.
    Routine Dash();
    Routine AccelerationsystemActive();
    Routine ResetDodgingDelay();
    Routine FallTimer();
    Routine JumpPressedReset();

    /// The hero's state; the public flags above mirror it.
    const HeroState& state() const { return state_; }
    /// A transition of the state, mirrored into the flags; false when the state refuses it.
    bool change(HeroEvent e);
    /// Sets a fact of the state, mirrored into its flag.
    void note(HeroFact f, bool on);
    /// The public flags show what the state holds (false: something wrote a flag directly).
    bool flagsAgree() const;

    /// The movement lock: input may not drive the hero while it holds.
    bool movementLocked() const { return m_disableMovementTimer >= 0; }
    /// Level x per-level power of mastery skill 1 ... 6; 0 without a data store.
    float masteryBonus(int skill) const;
    /// Level of mastery skill 1 ... 6; 0 without a data store.
    int masteryLevel(int skill) const;

    // The hero's standing body shape and its dodge-slide shape (world units).
    static constexpr Vec2 kStandingSize{0.4f, 1.2f};
    static constexpr Vec2 kStandingOffset{0.0f, -0.035f};
    static constexpr Vec2 kDodgeSize{0.4f, 0.65f};
    static constexpr Vec2 kDodgeOffset{0.0f, -0.3f};

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    /// The options menu is open: the hero takes no input from the keys or the stick.
    bool inputPaused() const;
    void readCommand();
    /// A jump press: takes off when it can; with forgiving jumps on, a press that cannot is kept.
    void jump();
    /// Takes off from the ground or a wall when the stance allows it; false when it does not.
    bool takeOff();
    /// Forgiving jumps' frame step: the time since the ground, a kept press tried again.
    void forgivingStep();
    void frameActions();
    void setVelocityX(float vx);
    void wallSensorsDisable(float seconds);
    /// Blinds the wall sensors after leaving a wall or a ledge, gives the weight back and ends
    /// the wall slide's animation and sound.
    void blindWallSensors();
    void faceInput();
    void senseLedge();
    void animBool(std::string_view name, bool value);
    void animTrigger(std::string_view name);

    HeroFlags readFlags() const;
    void mirror();

    HeroState state_;
    HeroCommand command_;
    std::optional<HeroCommand> playedBack_;  // a played-back command for this frame step
    HeroCommand taps_;                       // touch-button operations since the last frame step
    int boosts_ = 0;                         // run-speed boosts that hold
    float ownRunSpeed_ = 0;                  // m_runSpeed before the first of them

    // Forgiving jumps, an option of the device settings (off: the jump is exactly as without).
    bool forgiving_ = false;
    bool coyote_ = false;         // left the ground without jumping: a late press still jumps
    float sinceGrounded_ = 1e9f;  // seconds since the ground sensor last touched
    float keptPressAge_ = 1e9f;   // seconds since a press that found no ground (kept 0.1 s)
    bool dashPress_ = false;      // a press during a dash, tried when the dash ends
};

}  // namespace vesper

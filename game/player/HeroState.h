#pragma once
// The hero's state as one value: what its body does (a motion), what it holds on to, which way
// a wall jump pushes it, and the plain facts beside them (sensed contacts, timers). The public
// flags of `Player` (m_dashing, m_ledgeGrab, ...) are a mirror of this value; every change goes
// through a transition below, and a transition the rules never make is refused, so the flags
// cannot show a combination the hero cannot be in.
//
// The combinations the rules do reach: a motion with a wall
// slide (a dash along a wall, a dodge or a crouch carried off an edge), a dodge or a crouch held
// into a ledge grab and its climb, a wall jump's push still set on the frame the hero lands.
#include <cstdint>
#include <string>

namespace vesper {

/// What the hero's body does. One at a time: a dash, a dodge and a crouch exclude each other.
enum class HeroMotion : std::uint8_t { None, Crouch, Dodge, Dash };

/// What the hero holds on to: a wall it slides down (never while grounded), a ledge it hangs
/// from, or the ledge it climbs. A dash holds nothing or slides along a wall.
enum class HeroHold : std::uint8_t { None, Wall, Ledge, Climb };

/// The push of the last wall jump, kept until the hero is grounded: input back toward the wall
/// is ignored meanwhile.
enum class WallJumpPush : std::uint8_t { None, Left, Right };

/// Facts beside the stance that combine with anything: contacts the physics step senses, timers
/// of the routines, a stance only scene data sets (lying down) and the run's live flag.
enum class HeroFact : std::uint8_t {
    Grounded,      ///< m_grounded: the ground sensor touches (sensed, or cleared by a take-off)
    Moving,        ///< m_moving: the command drives the hero the way it faces
    SurfaceSlide,  ///< m_sliding: over a slide surface, flipping every step
    JumpPressed,   ///< JumpPressed: a jump press remembered for a drop through a platform
    GroundBelow,   ///< raycastHitToGround: ground within the downward ray
    DashReady,     ///< canDash: the dash's cooldown is over
    Acceleration,  ///< AccelerationSystem: the speed bonus after a dash holds
    OnPlatform,    ///< OnPlatForm: a one-way platform under the body box
    Laying,        ///< m_laying: lying down (set by scene data only)
    RunLive,       ///< Gamestarted: a stage run is live (the run sets it)
};
inline constexpr int kHeroFactCount = 10;

/// The transitions of the motion, the hold and the push.
enum class HeroEvent : std::uint8_t {
    Crouch,          ///< grounded, no dash, dodge, ledge or climb: crouch
    StandUp,         ///< end a crouch (nothing when not crouching)
    BeginDodge,      ///< grounded, no dash, dodge, ledge or climb: dodge; ends a crouch
    EndDodge,        ///< end a dodge (nothing when not dodging)
    BeginDash,       ///< no crouch, dodge, wall, ledge or climb: dash
    EndDash,         ///< end a dash (nothing when not dashing)
    TouchWall,       ///< airborne, no ledge or climb: slide down the wall
    LeaveWall,       ///< the wall slide ends (nothing on a ledge)
    GrabLedge,       ///< no dash, ledge or climb: hang from a ledge (a wall slide becomes the hang)
    Climb,           ///< hanging: climb the ledge
    LetGo,           ///< leave the wall, the ledge or the climb
    ClimbDone,       ///< the climb (or the hang) ends on top; a wall slide stays
    SlideOnSurface,  ///< over a slide surface: ends a crouch, sets the slide fact
    PushLeft,        ///< a wall jump away to the left
    PushRight,       ///< a wall jump away to the right
    EndPush,         ///< grounded again: the push ends
};
inline constexpr int kHeroEventCount = 16;

/// The flags as `Player` publishes them (the scene files' and the dump's names).
struct HeroFlags {
    bool m_grounded = false, m_moving = false, m_sliding = false, m_dodging = false,
         m_wallSlide = false, m_ledgeGrab = false, m_ledgeClimb = false, m_crouching = false,
         m_laying = false, m_rightwalljump = false, m_leftwalljump = false, m_dashing = false,
         JumpPressed = false, raycastHitToGround = false, canDash = true,
         AccelerationSystem = false, OnPlatForm = false, Gamestarted = false;
    bool operator==(const HeroFlags&) const = default;
};

class HeroState {
public:
    HeroMotion motion() const { return motion_; }
    HeroHold hold() const { return hold_; }
    WallJumpPush push() const { return push_; }
    bool fact(HeroFact f) const { return (facts_ >> static_cast<int>(f)) & 1u; }

    /// Applies a transition; false (and no change) when the state refuses it.
    bool apply(HeroEvent e);
    /// Sets a fact. Grounded ends a wall slide (a wall slide is airborne only).
    void set(HeroFact f, bool on);

    HeroFlags flags() const;
    /// The state the flags show; false (with a one-line reason) when no state shows them.
    static bool fromFlags(const HeroFlags& flags, HeroState& out, std::string& error);

    bool operator==(const HeroState&) const = default;

private:
    HeroMotion motion_ = HeroMotion::None;
    HeroHold hold_ = HeroHold::None;
    WallJumpPush push_ = WallJumpPush::None;
    std::uint16_t facts_ = 1u << static_cast<int>(HeroFact::DashReady);
};

const char* heroEventName(HeroEvent e);

}  // namespace vesper

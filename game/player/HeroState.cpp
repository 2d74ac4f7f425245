/*
 * Holds the hero's transition rules. Motion, hold and push are one enum value each, so two motions
 * or two holds cannot exist together; apply only has to guard the combinations between them and
 * with the grounded fact. flags spreads the state out into separate booleans, and fromFlags goes
 * the other way, rejecting sets of booleans that the transitions could not produce. A rule changed
 * in apply or set therefore needs the matching check in fromFlags.
 */
#include "game/player/HeroState.h"

namespace vesper {

// Begin events return false when refused, before anything is written. End events return true even
// when there was nothing to end, so callers may send them without asking first.
bool HeroState::apply(HeroEvent e) {
    const bool grounded = fact(HeroFact::Grounded);
    const bool onLedge = hold_ == HeroHold::Ledge || hold_ == HeroHold::Climb;
    switch (e) {
        case HeroEvent::Crouch:
            // A wall hold needs no test here: set drops it as soon as the hero is grounded, so a
            // grounded hero is never on a wall. Crouching again while crouched is accepted and
            // changes nothing.
            if (!grounded || onLedge || motion_ == HeroMotion::Dodge || motion_ == HeroMotion::Dash)
                return false;
            motion_ = HeroMotion::Crouch;
            return true;
        case HeroEvent::StandUp:
            // Only a crouch is cleared. Without the test, a late StandUp would cut short a dodge
            // or dash that has begun since; EndDodge and EndDash are guarded for the same reason.
            if (motion_ == HeroMotion::Crouch) motion_ = HeroMotion::None;
            return true;
        case HeroEvent::BeginDodge:
            if (!grounded || onLedge || motion_ == HeroMotion::Dodge || motion_ == HeroMotion::Dash)
                return false;
            // Overwrites a crouch, so no StandUp is needed first. When the dodge ends the motion
            // is None, not the crouch again.
            motion_ = HeroMotion::Dodge;
            return true;
        case HeroEvent::EndDodge:
            if (motion_ == HeroMotion::Dodge) motion_ = HeroMotion::None;
            return true;
        case HeroEvent::BeginDash:
            // A dash must start with nothing held, yet TouchWall does not look at the motion, so a
            // dash already running can pick up a wall slide.
            if (motion_ != HeroMotion::None || hold_ != HeroHold::None) return false;
            motion_ = HeroMotion::Dash;
            return true;
        case HeroEvent::EndDash:
            if (motion_ == HeroMotion::Dash) motion_ = HeroMotion::None;
            return true;
        case HeroEvent::TouchWall:
            if (grounded || onLedge) return false;
            hold_ = HeroHold::Wall;
            return true;
        case HeroEvent::LeaveWall:
            if (hold_ == HeroHold::Wall) hold_ = HeroHold::None;
            return true;
        case HeroEvent::GrabLedge:
            // Grounded is not asked, and a crouch or dodge stays in motion_ beside the new hold. A
            // wall slide is replaced directly by the ledge.
            if (onLedge || motion_ == HeroMotion::Dash) return false;
            hold_ = HeroHold::Ledge;
            return true;
        case HeroEvent::Climb:
            if (hold_ != HeroHold::Ledge) return false;
            hold_ = HeroHold::Climb;
            return true;
        case HeroEvent::LetGo:
            hold_ = HeroHold::None;
            return true;
        case HeroEvent::ClimbDone:
            // Tests onLedge rather than Climb alone, so a hang ends too, while a wall slide begun
            // in the meantime survives.
            if (onLedge) hold_ = HeroHold::None;
            return true;
        case HeroEvent::SlideOnSurface:
            // Only the crouch gives way; a dodge or dash keeps running beside the slide fact. No
            // event clears that fact again, which is left to set.
            if (motion_ == HeroMotion::Crouch) motion_ = HeroMotion::None;
            set(HeroFact::SurfaceSlide, true);
            return true;
        case HeroEvent::PushLeft:
            push_ = WallJumpPush::Left;
            return true;
        case HeroEvent::PushRight:
            push_ = WallJumpPush::Right;
            return true;
        case HeroEvent::EndPush:
            push_ = WallJumpPush::None;
            return true;
    }
    // Reached only by a value outside the enum, since each enumerator returns in its own case.
    return false;
}

void HeroState::set(HeroFact f, bool on) {
    // The enumerator's position is its bit: Grounded is bit 0 and DashReady bit 5, so a fresh
    // state holds 32 and setting Grounded makes it 33. The casts are needed because the bit
    // operators widen to int.
    const auto bit = static_cast<std::uint16_t>(1u << static_cast<int>(f));
    facts_ =
        on ? static_cast<std::uint16_t>(facts_ | bit) : static_cast<std::uint16_t>(facts_ & ~bit);
    // Keeps the rule that a wall slide is airborne. A ledge hold is left alone, as is the push,
    // which waits for EndPush.
    if (f == HeroFact::Grounded && on && hold_ == HeroHold::Wall) hold_ = HeroHold::None;
}

HeroFlags HeroState::flags() const {
    HeroFlags f;
    f.m_grounded = fact(HeroFact::Grounded);
    f.m_moving = fact(HeroFact::Moving);
    f.m_sliding = fact(HeroFact::SurfaceSlide);
    f.m_dodging = motion_ == HeroMotion::Dodge;
    f.m_wallSlide = hold_ == HeroHold::Wall;
    f.m_ledgeGrab = hold_ == HeroHold::Ledge;
    f.m_ledgeClimb = hold_ == HeroHold::Climb;
    f.m_crouching = motion_ == HeroMotion::Crouch;
    f.m_laying = fact(HeroFact::Laying);
    f.m_rightwalljump = push_ == WallJumpPush::Right;
    f.m_leftwalljump = push_ == WallJumpPush::Left;
    f.m_dashing = motion_ == HeroMotion::Dash;
    f.JumpPressed = fact(HeroFact::JumpPressed);
    f.raycastHitToGround = fact(HeroFact::GroundBelow);
    f.canDash = fact(HeroFact::DashReady);
    f.AccelerationSystem = fact(HeroFact::Acceleration);
    f.OnPlatForm = fact(HeroFact::OnPlatform);
    f.Gamestarted = fact(HeroFact::RunLive);
    return f;
}

// Writes out only after all checks pass, so on failure the caller's state is untouched and error
// holds the reason. On success error is not cleared.
bool HeroState::fromFlags(const HeroFlags& flags, HeroState& out, std::string& error) {
    HeroState s;
    // Booleans add up as 0 or 1, so crouching plus dodging gives 2 and is refused, while a crouch
    // with a ledge grab gives 1 and 1 and passes.
    const int motions = flags.m_crouching + flags.m_dodging + flags.m_dashing;
    const int holds = flags.m_wallSlide + flags.m_ledgeGrab + flags.m_ledgeClimb;
    if (motions > 1) {
        error = "the hero can crouch, dodge or dash, only one at a time";
        return false;
    }
    if (holds > 1) {
        error = "the hero can slide down a wall, hang from a ledge or climb it, only one at a time";
        return false;
    }
    if (flags.m_leftwalljump && flags.m_rightwalljump) {
        error = "a wall jump pushes the hero left or right, not both";
        return false;
    }
    if (flags.m_wallSlide && flags.m_grounded) {
        error = "a grounded hero does not slide down a wall";
        return false;
    }
    if (flags.m_dashing && (flags.m_ledgeGrab || flags.m_ledgeClimb)) {
        error = "a dashing hero does not hang from or climb a ledge";
        return false;
    }
    // At most one flag of each group is true by now, so the order of these choices does not affect
    // the result.
    s.motion_ = flags.m_crouching ? HeroMotion::Crouch
                : flags.m_dodging ? HeroMotion::Dodge
                : flags.m_dashing ? HeroMotion::Dash
                                  : HeroMotion::None;
    s.hold_ = flags.m_wallSlide    ? HeroHold::Wall
              : flags.m_ledgeGrab  ? HeroHold::Ledge
              : flags.m_ledgeClimb ? HeroHold::Climb
                                   : HeroHold::None;
    s.push_ = flags.m_leftwalljump    ? WallJumpPush::Left
              : flags.m_rightwalljump ? WallJumpPush::Right
                                      : WallJumpPush::None;
    // Drops the default DashReady bit; each fact is then taken from its flag. Setting Grounded
    // after the hold cannot remove a wall slide here, as that pair was refused above.
    s.facts_ = 0;
    s.set(HeroFact::Grounded, flags.m_grounded);
    s.set(HeroFact::Moving, flags.m_moving);
    s.set(HeroFact::SurfaceSlide, flags.m_sliding);
    s.set(HeroFact::JumpPressed, flags.JumpPressed);
    s.set(HeroFact::GroundBelow, flags.raycastHitToGround);
    s.set(HeroFact::DashReady, flags.canDash);
    s.set(HeroFact::Acceleration, flags.AccelerationSystem);
    s.set(HeroFact::OnPlatform, flags.OnPlatForm);
    s.set(HeroFact::Laying, flags.m_laying);
    s.set(HeroFact::RunLive, flags.Gamestarted);
    out = s;
    return true;
}

const char* heroEventName(HeroEvent e) {
    // Listed in enum order. If the count grows without a new name, the last entry is a null
    // pointer and not a compile error.
    static const char* const names[kHeroEventCount] = {
        "Crouch",         "StandUp",   "BeginDodge", "EndDodge", "BeginDash", "EndDash",
        "TouchWall",      "LeaveWall", "GrabLedge",  "Climb",    "LetGo",     "ClimbDone",
        "SlideOnSurface", "PushLeft",  "PushRight",  "EndPush"};
    const auto i = static_cast<int>(e);
    return i >= 0 && i < kHeroEventCount ? names[i] : "?";
}

}  // namespace vesper

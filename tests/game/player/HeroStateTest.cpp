// The hero's state: which transitions it takes and which it refuses, the flags it publishes, and
// scene data that asks for a combination no hero can be in.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/HeroState.h"
#include "tests/game/player/HeroRoom.h"

namespace vesper::test {
namespace {

using M = HeroMotion;
using E = HeroEvent;
using H = HeroHold;

// One row of the table below. Motion and hold are checked separately because both can be set at
// once: a dodge into a ledge grab ends as Dodge with Ledge. For a refused event they name the
// state the earlier steps left, so a dash tried from a crouch still expects Crouch.
struct Step {
    const char* name;
    bool grounded;          // the ground sensor before the steps
    std::vector<E> before;  // taken first, each accepted
    E event;                // then this one
    // What apply returns, which is not the same as a change: ClimbDone during a wall slide and
    // LeaveWall on a ledge are both accepted, yet the hold stays Wall and Ledge.
    bool accepted;
    M motion;  // the state after it
    H hold;
};

TEST(HeroState, TakesTheTransitionsTheRulesMakeAndRefusesTheRest) {
    const Step steps[] = {
        // Each motion alone, from standing.
        {"crouch", true, {}, E::Crouch, true, M::Crouch, H::None},
        {"dodge ends a crouch", true, {E::Crouch}, E::BeginDodge, true, M::Dodge, H::None},
        {"dash", true, {}, E::BeginDash, true, M::Dash, H::None},
        {"no dash from a crouch", true, {E::Crouch}, E::BeginDash, false, M::Crouch, H::None},
        {"no dash from a dodge", true, {E::BeginDodge}, E::BeginDash, false, M::Dodge, H::None},
        {"no second dash", true, {E::BeginDash}, E::BeginDash, false, M::Dash, H::None},
        {"no crouch in a dash", true, {E::BeginDash}, E::Crouch, false, M::Dash, H::None},
        {"no dodge in a dash", true, {E::BeginDash}, E::BeginDodge, false, M::Dash, H::None},
        {"no crouch in the air", false, {}, E::Crouch, false, M::None, H::None},
        {"no dodge in the air", false, {}, E::BeginDodge, false, M::None, H::None},
        // Walls and ledges.
        {"a wall slide is airborne", true, {}, E::TouchWall, false, M::None, H::None},
        {"a dash along a wall", false, {E::BeginDash}, E::TouchWall, true, M::Dash, H::Wall},
        {"no dash from a wall", false, {E::TouchWall}, E::BeginDash, false, M::None, H::Wall},
        {"a dodge off an edge onto a wall", false, {}, E::TouchWall, true, M::None, H::Wall},
        {"a wall slide becomes the hang",
         false,
         {E::TouchWall},
         E::GrabLedge,
         true,
         M::None,
         H::Ledge},
        {"a dodge into a ledge grab",
         true,
         {E::BeginDodge},
         E::GrabLedge,
         true,
         M::Dodge,
         H::Ledge},
        {"a crouch into a ledge grab", true, {E::Crouch}, E::GrabLedge, true, M::Crouch, H::Ledge},
        {"no ledge in a dash", false, {E::BeginDash}, E::GrabLedge, false, M::Dash, H::None},
        {"no dash from a ledge", false, {E::GrabLedge}, E::BeginDash, false, M::None, H::Ledge},
        {"no crouch on a ledge", true, {E::GrabLedge}, E::Crouch, false, M::None, H::Ledge},
        {"no dodge on a ledge", true, {E::GrabLedge}, E::BeginDodge, false, M::None, H::Ledge},
        {"no wall slide on a ledge", false, {E::GrabLedge}, E::TouchWall, false, M::None, H::Ledge},
        {"the climb from the hang", false, {E::GrabLedge}, E::Climb, true, M::None, H::Climb},
        {"no climb without a ledge", false, {E::TouchWall}, E::Climb, false, M::None, H::Wall},
        {"no grab in a climb",
         false,
         {E::GrabLedge, E::Climb},
         E::GrabLedge,
         false,
         M::None,
         H::Climb},
        {"a climb ends on top",
         false,
         {E::GrabLedge, E::Climb},
         E::ClimbDone,
         true,
         M::None,
         H::None},
        {"the top leaves a wall slide",
         false,
         {E::TouchWall},
         E::ClimbDone,
         true,
         M::None,
         H::Wall},
        {"letting go of a climb",
         false,
         {E::GrabLedge, E::Climb},
         E::LetGo,
         true,
         M::None,
         H::None},
        {"a wall slide's end keeps the ledge",
         false,
         {E::GrabLedge},
         E::LeaveWall,
         true,
         M::None,
         H::Ledge},
        {"a slide surface ends a crouch",
         true,
         {E::Crouch},
         E::SlideOnSurface,
         true,
         M::None,
         H::None},
        {"a slide surface keeps a dodge",
         true,
         {E::BeginDodge},
         E::SlideOnSurface,
         true,
         M::Dodge,
         H::None},
    };
    // Each row starts from a fresh HeroState, so rows cannot affect one another and may be added
    // in any order.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        HeroState state;
        // The ground has to be set before any event, since it decides the answer: Crouch is taken
        // on the ground and refused in the air, while TouchWall is refused on the ground.
        state.set(HeroFact::Grounded, s.grounded);
        // A refused set-up step ends the whole test, because the row would otherwise be judged
        // from the wrong starting state.
        for (E e : s.before) ASSERT_TRUE(state.apply(e)) << heroEventName(e);
        // Copied after the set-up steps, so the comparison below covers the tested event alone.
        const HeroState was = state;
        EXPECT_EQ(state.apply(s.event), s.accepted);
        if (!s.accepted) {
            EXPECT_EQ(state, was) << "a refused transition changes nothing";
        }
        EXPECT_EQ(state.motion(), s.motion);
        EXPECT_EQ(state.hold(), s.hold);
    }
}

TEST(HeroState, GroundEndsAWallSlideAndTheWallJumpPushWaitsForIt) {
    HeroState s;
    // A new state counts as off the ground, or this wall slide would be refused.
    ASSERT_TRUE(s.apply(E::TouchWall));
    ASSERT_TRUE(s.apply(E::PushLeft));
    // Setting the fact is enough to drop the wall hold; no LeaveWall event is sent.
    s.set(HeroFact::Grounded, true);
    EXPECT_EQ(s.hold(), H::None);
    EXPECT_EQ(s.push(), WallJumpPush::Left) << "the frame step ends the push, not the landing";
    // This push is accepted with no wall held, and it replaces the left one instead of joining it.
    // The two flags publish a single value, and a reading with both set is refused in the next
    // test.
    ASSERT_TRUE(s.apply(E::PushRight));
    EXPECT_TRUE(s.flags().m_rightwalljump);
    EXPECT_FALSE(s.flags().m_leftwalljump);
    ASSERT_TRUE(s.apply(E::EndPush));
    EXPECT_EQ(s.push(), WallJumpPush::None);
}

// Every state the transitions reach reads back from its own flags, and the flags of an
// impossible combination are refused with a reason.
TEST(HeroState, FlagsReadBackAndImpossibleOnesAreRefused) {
    // One state runs through the whole loop, so the order of events matters: the ledge is grabbed
    // out of the dodge, and Climb is only accepted because the pass before left the hero hanging.
    HeroState s;
    for (E e : {E::BeginDodge, E::GrabLedge, E::Climb}) {
        // BeginDodge needs the ground. On the later passes, being grounded does not end the ledge
        // hold the way it ends a wall slide, so Climb still succeeds.
        s.set(HeroFact::Grounded, true);
        s.set(HeroFact::OnPlatform, true);
        s.set(HeroFact::DashReady, false);
        ASSERT_TRUE(s.apply(e)) << heroEventName(e);
        // Starts fresh, so whatever matches the original afterwards must have come through the
        // flags.
        HeroState back;
        std::string error;
        ASSERT_TRUE(HeroState::fromFlags(s.flags(), back, error)) << error;
        EXPECT_EQ(back, s);
    }
    // Pointers to members let one loop set any pair of flags by name.
    const struct {
        const char* name;
        bool HeroFlags::*a;
        bool HeroFlags::*b;
    } bad[] = {{"crouch and dodge", &HeroFlags::m_crouching, &HeroFlags::m_dodging},
               {"dodge and dash", &HeroFlags::m_dodging, &HeroFlags::m_dashing},
               {"hang and climb", &HeroFlags::m_ledgeGrab, &HeroFlags::m_ledgeClimb},
               {"wall and hang", &HeroFlags::m_wallSlide, &HeroFlags::m_ledgeGrab},
               {"both pushes", &HeroFlags::m_leftwalljump, &HeroFlags::m_rightwalljump},
               {"grounded on a wall", &HeroFlags::m_grounded, &HeroFlags::m_wallSlide},
               {"dash on a ledge", &HeroFlags::m_dashing, &HeroFlags::m_ledgeGrab}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        HeroFlags f;
        // The member access binds first, so this reads as f.*(c.a) and f.*(c.b). Just the named
        // pair is raised over the default flags.
        f.*c.a = f.*c.b = true;
        HeroState out;
        std::string error;
        EXPECT_FALSE(HeroState::fromFlags(f, out, error));
        EXPECT_FALSE(error.empty());
        // Catches a partial write: a reading that stored the dash before refusing the ledge would
        // fail here.
        EXPECT_EQ(out, HeroState{}) << "a refused reading leaves the state as it was";
    }
}

class HeroStateScene : public HeroRoom {};

// Scene data sets the flags; the hero takes them into its state when it wakes, or says why not.
TEST_F(HeroStateScene, SceneFlagsBecomeTheState) {
    // The last argument holds fields for the hero itself. No ledge object is passed in the third
    // one, so the hang comes from the flag alone.
    build(0, 0.645f, "", R"("m_ledgeGrab": true, "canDash": false)");
    EXPECT_EQ(hero->state().hold(), H::Ledge);
    // The scene's canDash field arrives in the state as the DashReady fact.
    EXPECT_FALSE(hero->state().fact(HeroFact::DashReady));
    EXPECT_TRUE(hero->m_ledgeGrab);
    EXPECT_TRUE(hero->flagsAgree());
    // A flag written past the state is what the debug builds' frame step stops on.
    hero->m_dashing = true;
    EXPECT_FALSE(hero->flagsAgree());
    // Put back so that the flags match the state again before the fixture is torn down.
    hero->m_dashing = false;
}

TEST_F(HeroStateScene, ImpossibleSceneFlagsAreRefusedWithOneLine) {
    build(0, 0.645f, "", R"("m_dashing": true, "m_ledgeClimb": true)");
    EXPECT_EQ(w.log().count("hero 'Hero': a dashing hero does not hang from or climb a ledge; "
                            "it starts standing"),
              1);
    // Counts errors of every wording, so the refusal may not bring a second one with it.
    EXPECT_EQ(w.log().count(LogLevel::Error), 1);
    // Neither half of the bad pair is kept: the hero does not fall back to just the dash or just
    // the climb.
    EXPECT_EQ(hero->state().motion(), M::None);
    EXPECT_EQ(hero->state().hold(), H::None);
    // The public flags must be cleared along with the state. If the scene's values stayed in them,
    // flagsAgree would fail below.
    EXPECT_FALSE(hero->m_dashing);
    EXPECT_FALSE(hero->m_ledgeClimb);
    EXPECT_TRUE(hero->flagsAgree());
}

}  // namespace
}  // namespace vesper::test

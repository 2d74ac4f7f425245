// The hero's timed actions: dash, acceleration after a dash, dodge slide, drop-through and the
// jump-press memory.
#include "engine/anim/Animator.h"
#include "game/data/DataSaver.h"
#include "tests/game/player/HeroRoom.h"

namespace vesper::test {
namespace {

// Plays the hero's timed actions in a small physics room and checks the state on both sides of
// each timer's end. A test builds the room first, which sets up the hero and body it reads, then
// triggers an action by key, stick or direct call and steps the world. The JSON helpers add trails
// and effect recorders to the room and bind them to the hero's fields, so a test can tell which
// effect ran by its play count.
class PlayerRoutines : public HeroRoom {
protected:
    /// Trails (inactive) and recorded effects for the five dash colours and the acceleration.
    static std::string dashKit() {
        // Each loop entry ends in a comma and the closing Fx2 entry has none, so a caller that
        // appends another object must add the comma itself.
        std::string objects;
        for (const char* c : {"", "R", "G", "Y", "RGB"}) {
            objects += std::string(R"({"name": "Trail)") + c + R"(", "active": false},)";
            objects += std::string(R"({"name": "Fx)") + c +
                       R"(", "components": [{"type": "EffectRecorder"}]},)";
        }
        return objects + R"({"name": "Fx2", "components": [{"type": "EffectRecorder"}]})";
    }
    static std::string dashKitFields() {
        // The entry without a colour suffix comes first, so the loop can start each pair with a
        // comma; "R" adds DashTrailR bound to @TrailR and DashparticleR bound to @FxR.
        std::string fields = R"("Dashparticle2": "@Fx2:EffectRecorder")";
        for (const char* c : {"", "R", "G", "Y", "RGB"})
            fields += std::string(R"(, "DashTrail)") + c + R"(": "@Trail)" + c +
                      R"(", "Dashparticle)" + c + R"(": "@Fx)" + c + R"(:EffectRecorder")";
        return fields;
    }
    static std::string store(int acceleration) {
        return R"({"name": "Store", "components": [{"type": "DataSaver", "fields": {"Mastery04": )" +
               std::to_string(acceleration) + "}}]}";
    }
    int plays(const std::string& fx) { return w.get<EffectRecorder>(fx)->plays; }
    bool shown(const std::string& trail) { return w.find(trail)->activeSelf(); }
};

TEST_F(PlayerRoutines, ADashIs35UnitsPerSecondFor75MsThenGravityTwoAndATwoSecondCooldown) {
    // High in the air, so that no ground ray resets the gravity.
    build(0, 12, "", R"("originalgravity": 3)");
    const float startX = pos().x;
    tap("e");
    EXPECT_TRUE(hero->m_dashing);
    EXPECT_FALSE(hero->canDash);
    EXPECT_EQ(body->gravityScale(), 0);
    w.step(2);
    EXPECT_FLOAT_EQ(body->velocity().x, 35);
    EXPECT_EQ(body->velocity().y, 0);
    // 0.1 s is past the 0.075 s dash but far inside the cooldown.
    w.stepSeconds(0.1f);
    EXPECT_FALSE(hero->m_dashing);
    // The room sets originalgravity to 3, so a 2 here shows that the end of the dash does not go
    // back to that field.
    EXPECT_FLOAT_EQ(body->gravityScale(), 2);
    EXPECT_EQ(body->velocity().x, 0);  // no input: the dash stops dead
    // 0.075 s of dash ends in the fifth 60 Hz frame; the 50 Hz physics steps up to then move it.
    EXPECT_GE(pos().x - startX, 35 * 0.075f);
    // The bounds are 2.625 and 3.5 units: five frames last 0.083 s, which holds at most five 0.02
    // s physics steps of 0.7 units.
    EXPECT_LE(pos().x - startX, 35 * 5 * 0.02f + 1e-3f);
    // Ready again 0.075 s + 2 s after the start (the first frame at or after it).
    w.stepSeconds(1.9f);
    // About 2.03 s have passed since the tap, just short of 2.075 s; the next 0.1 s crosses it.
    EXPECT_FALSE(hero->canDash);
    w.stepSeconds(0.1f);
    EXPECT_TRUE(hero->canDash);
}

TEST_F(PlayerRoutines, ARefusedDashSpendsNoCooldown) {
    // `set` reports whether the hero really entered the stance, so a refused dash cannot pass
    // merely because the setup failed.
    struct Stance {
        const char* name;
        bool (*set)(Player&);
    };
    const Stance stances[] = {
        {"crouching", [](Player& p) { return p.change(HeroEvent::Crouch); }},
        {"hanging", [](Player& p) { return p.change(HeroEvent::GrabLedge); }},
        {"climbing",
         [](Player& p) { return p.change(HeroEvent::GrabLedge) && p.change(HeroEvent::Climb); }},
        {"wall sliding",
         [](Player& p) {
             p.note(HeroFact::Grounded, false);
             return p.change(HeroEvent::TouchWall);
         }},
        {"dodging", [](Player& p) { return p.change(HeroEvent::BeginDodge); }},
        {"movement lock",
         [](Player& p) {
             p.m_disableMovementTimer = 0.5f;
             return true;
         }},
        {"before the run",
         [](Player& p) {
             p.note(HeroFact::RunLive, false);
             return true;
         }},
    };
    build(0, 0.645f, dashKit(), dashKitFields());
    ASSERT_TRUE(hero->m_grounded);
    for (const Stance& s : stances) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.set(*hero));
        // No step follows the call, so the checks see only what the call itself changed.
        hero->MobileDash();
        EXPECT_TRUE(hero->canDash);
        EXPECT_FALSE(hero->m_dashing);
        EXPECT_EQ(plays("Fx"), 0);
        EXPECT_EQ(body->velocity().x, 0);
        // One hero serves every row, so each stance must be undone or it would also block the dash
        // in the next. All three exit events are sent whatever the stance, and their results are
        // ignored.
        for (HeroEvent e : {HeroEvent::StandUp, HeroEvent::LetGo, HeroEvent::EndDodge})
            hero->change(e);
        hero->note(HeroFact::Grounded, true);
        hero->m_disableMovementTimer = -1;
        hero->note(HeroFact::RunLive, true);
    }
}

TEST_F(PlayerRoutines, TheDashColourPicksTheEffectAndTrail) {
    const char* kits[] = {"", "R", "G", "Y", "RGB"};
    build(0, 0.645f, dashKit() + "," + store(0), dashKitFields());
    // Colours 0 and 6 lie outside the five kits: the dash still runs, but no effect plays and no
    // trail shows.
    for (int colour = 0; colour <= 6; ++colour) {
        SCOPED_TRACE(testing::Message() << "currentdash " << colour);
        DataSaver::instance->currentdash = colour;
        // Play counts add up over the whole loop, so each colour is judged by the difference.
        int before[5];
        for (int k = 0; k < 5; ++k) before[k] = plays(std::string("Fx") + kits[k]);
        // The 0.1 s stepped per colour is far less than the cooldown, so readiness is given back
        // by hand.
        hero->note(HeroFact::DashReady, true);
        hero->MobileDash();
        ASSERT_TRUE(hero->m_dashing);
        for (int k = 0; k < 5; ++k) {
            // Colour 1 is the kit without a suffix and colour 3 is "G", one more than the index.
            const bool mine = colour == k + 1;
            EXPECT_EQ(plays(std::string("Fx") + kits[k]) - before[k], mine ? 1 : 0) << kits[k];
            EXPECT_EQ(shown(std::string("Trail") + kits[k]), mine) << kits[k];
        }
        w.stepSeconds(0.1f);
        for (const char* k : kits) EXPECT_FALSE(shown(std::string("Trail") + k)) << k;
    }
}

// The parameter is the Mastery04 level. PlayerRoutines already brings the gtest base class, so
// only the parameter interface is added.
class Acceleration : public PlayerRoutines, public ::testing::WithParamInterface<int> {};

TEST_P(Acceleration, SpeedAfterADashOnlyWithTheAccelerationMastery) {
    const int level = GetParam();
    build(-10, 0.645f, dashKit() + "," + store(level), dashKitFields());
    w.press("d");
    w.step(2);
    hero->MobileDash();
    w.stepSeconds(0.1f);
    ASSERT_FALSE(hero->m_dashing);
    EXPECT_EQ(hero->AccelerationSystem, level >= 1);
    EXPECT_EQ(plays("Fx2"), level >= 1 ? 1 : 0);
    w.step(1);
    EXPECT_NEAR(body->velocity().x, level >= 1 ? 4.5f + 1.0f : 4.5f,
                1e-3);  // the skill's power is 1
    // The bonus was still on shortly after the dash, so this wait brackets its end, and the speed
    // must fall back to the plain run.
    w.stepSeconds(0.5f);
    EXPECT_FALSE(hero->AccelerationSystem);
    EXPECT_EQ(w.get<EffectRecorder>("Fx2")->stops, level >= 1 ? 1 : 0);
    EXPECT_NEAR(body->velocity().x, 4.5f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Mastery04, Acceleration, ::testing::Values(0, 1));

TEST_F(PlayerRoutines, TheDodgeSlideShrinksTheBodyThenGivesBackTheStandingShape) {
    build();
    BoxCollider2D* box = hero->boxCollider2d;
    // A shape unlike the standing one shows that the slide ends in fixed standing values, not in
    // whatever it found at the start.
    box->setSize({0.3f, 0.9f});
    box->setOffset({0, 0.1f});
    tap("left shift");
    EXPECT_TRUE(hero->m_dodging);
    EXPECT_FLOAT_EQ(box->size.x, 0.4f);
    EXPECT_FLOAT_EQ(box->size.y, 0.65f);
    // The feet stay almost level: the bottom edge is at -0.3 - 0.325 = -0.625, against -0.035 -
    // 0.6 = -0.635 when standing.
    EXPECT_FLOAT_EQ(box->offset.y, -0.3f);
    EXPECT_FLOAT_EQ(body->velocity().x, 8);
    hero->ResetDodging();  // the animation may end the slide early; the body stays small
    w.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(box->size.y, 0.65f);
    w.stepSeconds(0.3f);
    EXPECT_FALSE(hero->m_dodging);
    EXPECT_FLOAT_EQ(box->size.x, 0.4f);
    EXPECT_FLOAT_EQ(box->size.y, 1.2f);
    EXPECT_FLOAT_EQ(box->offset.x, 0);
    EXPECT_FLOAT_EQ(box->offset.y, -0.035f);
}

class PlatformDrop : public HeroRoom {
protected:
    void SetUp() override {
        // A one-way platform (top at y 2.5) marked for the drop-through test, the hero on it.
        build(0, 3.15f,
              R"({"name": "Platform", "layer": "Ground", "transform": {"position": [0, 2.375, 0]},
                  "components": [{"type": "BoxCollider2D", "fields": {"size": [3, 0.25], "oneWay": true}}],
                  "children": [{"name": "Mark", "layer": "Platform",
                                "components": [{"type": "BoxCollider2D", "fields": {"size": [3, 0.25], "isTrigger": true}}]}]})");
        // A few frames let the hero settle and the contacts register. A failed assertion in SetUp
        // keeps the test body from running.
        w.step(4);
        ASSERT_TRUE(hero->OnPlatForm);
        ASSERT_TRUE(hero->m_grounded);
    }
};

TEST_F(PlatformDrop, DroppingThroughCollidesWithNothingForThreeTenthsOfASecond) {
    tap("s");
    EXPECT_FALSE(hero->boxCollider2d->enabled());
    EXPECT_TRUE(hero->m_animator->getBool("PlatformJumpDown"));
    // 0.27 s and then 0.05 s more bracket the 0.3 s without collision.
    w.stepSeconds(0.27f);
    EXPECT_FALSE(hero->boxCollider2d->enabled());
    EXPECT_LT(pos().y, 2.5f);  // already below the platform's top
    w.stepSeconds(0.05f);
    EXPECT_TRUE(hero->boxCollider2d->enabled());
    EXPECT_FALSE(hero->m_animator->getBool("PlatformJumpDown"));
    w.stepSeconds(1);
    // 0.645 is the hero's resting height on the room's floor, so it fell all the way.
    EXPECT_NEAR(pos().y, 0.645f, 0.01f);
}

TEST_F(PlatformDrop, AJumpPressWithTheStickDownDropsThroughAndIsRememberedForAWhile) {
    stick(0, -0.8f);
    w.step(1);
    hero->JumpMobile();
    EXPECT_TRUE(hero->JumpPressed);
    EXPECT_LE(body->velocity().y, 0.01f);  // no jump
    w.step(1);
    EXPECT_FALSE(hero->boxCollider2d->enabled());
    // The press is still remembered about 0.27 s after it and forgotten by 0.34 s.
    w.stepSeconds(0.25f);
    EXPECT_TRUE(hero->JumpPressed);
    w.stepSeconds(0.07f);
    EXPECT_FALSE(hero->JumpPressed);
}

}  // namespace
}  // namespace vesper::test

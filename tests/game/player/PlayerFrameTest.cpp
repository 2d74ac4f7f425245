// The hero's frame step and jumps, driven with keys and the on-screen joystick.
#include <algorithm>

#include "game/frontend/OptionManager.h"
#include "game/settings/DeviceSettings.h"
#include "tests/game/player/HeroRoom.h"

namespace vesper::test {
namespace {

class PlayerFrame : public HeroRoom {};

struct CommandCase {
    float stickX;
    bool right, left;  // "d" and "a" held
    bool started;
    float inputRaw;
};

TEST_F(PlayerFrame, HorizontalCommandThresholdsRightWinsAndNothingBeforeTheRun) {
    const CommandCase cases[] = {
        {0.1f, false, false, true, 1},   {0.09f, false, false, true, 0},
        {-0.1f, false, false, true, -1}, {-0.09f, false, false, true, 0},
        {0, true, true, true, 1},        {-1, true, false, true, 1},
        {1, true, false, false, 0},      {0, false, true, false, 0},
    };
    build();
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stickX << " d " << c.right << " a "
                                        << c.left << " started " << c.started);
        hero->note(HeroFact::RunLive, c.started);
        stick(c.stickX, 0);
        if (c.right) w.press("d");
        if (c.left) w.press("a");
        w.step(1);
        EXPECT_EQ(hero->inputRaw, c.inputRaw);
        if (c.inputRaw == 0) {
            EXPECT_EQ(body->velocity().x, 0);
        }
        w.release("d");
        w.release("a");
        stick(0, 0);
        w.step(1);
    }
}

TEST_F(PlayerFrame, ReleasingStopsAtOnceOnTheFrictionMaterial) {
    build();
    w.press("d");
    w.step(20);
    EXPECT_FLOAT_EQ(body->velocity().x, 4.5f);
    EXPECT_EQ(body->material().ref, "physmat:NoFriction");
    w.release("d");
    w.step(1);
    EXPECT_EQ(body->velocity().x, 0);
    EXPECT_EQ(body->material().ref, "physmat:WithFriction");
}

TEST_F(PlayerFrame, AgainstTheFacingSideHalfSpeedUntilThePhysicsStepTurnsTheHero) {
    build();
    ASSERT_EQ(hero->m_facingDirection, 1);
    w.press("a");
    w.step(1);
    EXPECT_FLOAT_EQ(body->velocity().x, -2.25f);
    w.step(2);  // a physics step has turned the hero by now
    EXPECT_EQ(hero->m_facingDirection, -1);
    EXPECT_FLOAT_EQ(body->velocity().x, -4.5f);
}

TEST_F(PlayerFrame, CrouchingSkidsToAStopAndWorksBeforeTheRun) {
    build();
    w.press("d");
    w.step(20);
    w.press("s");
    w.step(1);
    EXPECT_TRUE(hero->m_crouching);
    EXPECT_NEAR(body->velocity().x, 2.25f, 1e-3);
    w.step(1);
    EXPECT_NEAR(body->velocity().x, 1.125f, 1e-3);
    w.release("s");
    w.step(1);
    EXPECT_FALSE(hero->m_crouching);

    hero->note(HeroFact::RunLive, false);
    w.press("s");
    w.step(1);
    EXPECT_TRUE(hero->m_crouching);
}

// While the options menu is open the hero takes no input: holding D (or the stick) under it
// does not run, a jump press does not jump; closing the menu gives the hero the keys back.
TEST_F(PlayerFrame, NoInputReachesTheHeroWhileTheOptionsMenuIsOpen) {
    build(0, 0.645f, R"({"prefab": "OptionMenu"})");
    OptionManager::instance->OptionButtonClicked();  // open
    const float x0 = pos().x;
    w.press("d");
    stick(1, 0);
    w.step(20);
    tap("space");
    w.step(10);
    EXPECT_NEAR(pos().x, x0, 0.01f);
    EXPECT_NEAR(pos().y, 0.645f, 0.02f);
    EXPECT_EQ(hero->inputRaw, 0);
    OptionManager::instance->OptionButtonClicked();  // closed
    w.step(20);
    EXPECT_GT(pos().x, x0 + 0.5f);
}

// Forgiving jumps (a device setting, off by default): a press just after leaving a ledge, just
// before landing or during a dash still jumps; off, none of them does, and late or early presses
// never do.
class ForgivingJumps : public HeroRoom {
protected:
    void setForgiving(bool on) {
        w->system<SettingsStore>()->edit().toggles["forgivingJumps"] = on;
    }
    /// The hero at rest at (x, y), given time to settle.
    void place(float x, float y, int frames) {
        hero->transform().setPosition({x, y, 0});
        body->setVelocity({0, 0});
        w.step(frames);
    }
    /// Taps the jump key and says whether the hero took off within the next quarter second.
    bool jumpsAfterTap() {
        tap("space");
        bool rose = body->velocity().y > 5;
        for (int i = 0; i < 15 && !rose; ++i) {
            w.step(1);
            rose = body->velocity().y > 5;
        }
        return rose;
    }
};

struct ForgivingCase {
    bool forgiving;
    int frames;  // the press's distance from the moment that matters, in 60 Hz frames
    bool jumps;
};

TEST_F(ForgivingJumps, ALatePressAfterRunningOffALedgeJumpsOnlyWithinCoyoteTime) {
    // A ledge with its top at y 2 and its edge at x 1; the floor below at y 0.
    build(0, 0.645f, block("Ledge", "Ground", -20, 0, 1, 2));
    const ForgivingCase cases[] = {
        {true, 3, true},  // 0.05 s after leaving the ledge
        // The window's edges, counting the frame the hero left the ledge as the first: a press
        // in the 6th frame is 0.1 s off the ground and jumps, one in the 7th is too late.
        {true, 4, true},
        {true, 5, false},
        {true, 12, false},  // 0.2 s: too late
        {false, 3, false},
        {false, 0, false},  // off, even the first frame off the ledge is too late
    };
    for (const auto& c : cases) {
        setForgiving(c.forgiving);
        place(0.4f, 2.645f, 40);
        ASSERT_TRUE(hero->m_grounded);
        w.press("d");
        for (int i = 0; i < 60 && hero->m_grounded; ++i) w.step(1);
        ASSERT_FALSE(hero->m_grounded);
        w.step(c.frames);
        EXPECT_EQ(jumpsAfterTap(), c.jumps) << c.forgiving << " " << c.frames;
        w.release("d");
        w.stepSeconds(1.5f);
    }
}

TEST_F(ForgivingJumps, AnEarlyPressBeforeLandingJumpsOnLandingWithinTheBuffer) {
    build();
    // How many frames a drop from y 4 takes to land.
    place(0, 4, 3);  // three frames: a physics step has seen the hero leave the floor
    ASSERT_FALSE(hero->m_grounded);
    int fall = 3;
    while (!hero->m_grounded && fall < 120) {
        w.step(1);
        ++fall;
    }
    ASSERT_TRUE(hero->m_grounded);
    const ForgivingCase cases[] = {
        {true, 3, true},  // pressed 0.05 s before landing
        // The buffer's edges: a press in the 6th frame before the one that lands is kept 0.1 s
        // and jumps on landing; one in the 7th is forgotten a frame before the ground.
        {true, 7, true},
        {true, 8, false},
        {true, 12, false},  // 0.2 s before: forgotten by then
        {false, 3, false},
    };
    for (const auto& c : cases) {
        setForgiving(c.forgiving);
        place(0, 4, fall - c.frames);
        ASSERT_FALSE(hero->m_grounded);
        EXPECT_EQ(jumpsAfterTap(), c.jumps) << c.forgiving << " " << c.frames;
        w.stepSeconds(1.5f);
    }
}

TEST_F(ForgivingJumps, APressDuringADashJumpsWhenTheDashEnds) {
    build();
    for (const bool forgiving : {true, false}) {
        setForgiving(forgiving);
        place(-5, 0.645f, 20);
        tap("e");
        ASSERT_TRUE(hero->m_dashing);
        EXPECT_EQ(jumpsAfterTap(), forgiving) << forgiving;
        EXPECT_FALSE(hero->m_dashing);
        w.stepSeconds(2);
    }
}

struct WalkCase {
    float stickX, stickY;  // 0, 0: keyboard "d" instead
    bool ctrl;
    float speed;
};

TEST_F(PlayerFrame, WalkingOnlyWhenLeftCtrlReachesTheLastBranch) {
    // An untouched stick reads exactly 0, so the stand-up branch takes keyboard play: always a run.
    const WalkCase cases[] = {{0, 0, true, 4.5f}, {1, -0.4f, false, 4.5f}, {1, -0.4f, true, 2.0f}};
    build();
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stick " << c.stickX << "," << c.stickY << " ctrl " << c.ctrl);
        if (c.stickX == 0)
            w.press("d");
        else
            stick(c.stickX, c.stickY);
        if (c.ctrl) w.press("left ctrl");
        w.step(10);
        EXPECT_NEAR(std::abs(body->velocity().x), c.speed, 1e-3);
        w.release("d");
        w.release("left ctrl");
        stick(0, 0);
        w.step(10);
    }
}

TEST_F(PlayerFrame, AJumpRisesAboutThreePointSevenUnits) {
    build();
    const float start = pos().y;
    tap("space");
    EXPECT_FALSE(hero->m_grounded);
    EXPECT_NEAR(body->velocity().y, 12 - 19.62f / 60, 0.5f);
    float top = start;
    for (int i = 0; i < 90; ++i) {
        w.step(1);
        top = std::max(top, pos().y);
    }
    // 12^2 / (2 x 19.62) = 3.67; the 50 Hz physics steps lose about half a step of speed.
    EXPECT_NEAR(top - start, 144 / (2 * 19.62f), 0.15f);
    EXPECT_TRUE(hero->m_grounded);  // and back down
}

TEST_F(PlayerFrame, TheGroundSensorIsBlindForAFifthOfASecondAfterATakeOff) {
    // A ceiling just over the head: the hero bumps it and never leaves the ground sensor's reach.
    build(0, 0.645f, block("Ceiling", "Wall", -2, 0.62f, 2, 1.5f));
    ASSERT_TRUE(hero->m_grounded);
    tap("space");
    w.stepSeconds(0.17f);
    EXPECT_GT(hero->m_groundSensor->m_ColCount, 0);
    EXPECT_FALSE(hero->m_grounded);
    w.stepSeconds(0.1f);
    EXPECT_TRUE(hero->m_grounded);
}

TEST_F(PlayerFrame, NoJumpBeforeTheRunWithTheStickDownOrInTheAir) {
    build();
    hero->note(HeroFact::RunLive, false);
    tap("space");
    EXPECT_LE(body->velocity().y, 0.01f);
    hero->note(HeroFact::RunLive, true);
    stick(0, -0.8f);
    w.step(1);
    tap("space");
    EXPECT_LE(body->velocity().y, 0.01f);
    EXPECT_TRUE(hero->JumpPressed);  // remembered for a drop through a platform
    stick(0, 0);
    hero->transform().setPosition({0, 5, 0});
    w.step(4);
    tap("space");
    EXPECT_LT(body->velocity().y, 0);
}

TEST_F(PlayerFrame, AWallJumpTurnsTheHeroAndLocksInputBackTowardTheWallUntilGrounded) {
    // A tall wall just right of the hero; it has stood on the ground, so its wall jumps are full.
    build(0, 0.645f, block("Wall", "Wall", 0.21f, 0, 3, 8));
    hero->transform().setPosition({0, 3, 0});
    w.step(4);
    ASSERT_TRUE(hero->m_wallSlide);
    const float wallJumps = hero->AmountOfWallJump;
    w.press("d");
    tap("space");
    EXPECT_EQ(hero->m_facingDirection, -1);
    EXPECT_TRUE(hero->m_leftwalljump);
    EXPECT_EQ(w.log().count("left wall jump"), 1);
    EXPECT_EQ(hero->AmountOfWallJump, wallJumps - 1);
    EXPECT_GT(body->velocity().y, 10);
    w.step(10);
    EXPECT_EQ(hero->inputRaw, 0);  // "d" still held, but it points back at the wall
    EXPECT_FALSE(hero->m_wallSlide);
    w.stepSeconds(2);
    ASSERT_TRUE(hero->m_grounded);
    w.step(2);
    EXPECT_FALSE(hero->m_leftwalljump);
    EXPECT_EQ(hero->inputRaw, 1);
}

TEST_F(PlayerFrame, AWallJumpPushesAwayAtTheJumpForceInBothAxesUntilGrounded) {
    build(0, 0.645f, block("Wall", "Wall", 0.21f, 0, 3, 8));
    hero->transform().setPosition({0, 3, 0});
    w.step(4);
    ASSERT_TRUE(hero->m_wallSlide);
    tap("space");
    EXPECT_FLOAT_EQ(body->velocity().x, -12);
    EXPECT_NEAR(body->velocity().y, 12, 0.5f);
    const float x0 = pos().x;
    w.press("d");  // back toward the wall: ignored, the push carries on
    w.step(10);
    EXPECT_FLOAT_EQ(body->velocity().x, -12);
    EXPECT_NEAR(x0 - pos().x, 12 * 10 / 60.0f, 0.3f);
    w.release("d");
    w.step(5);
    EXPECT_FLOAT_EQ(body->velocity().x, -12);
    w.press("a");  // away from the wall the player steers at run speed
    w.step(2);
    EXPECT_FLOAT_EQ(body->velocity().x, -4.5f);
    w.release("a");
    w.stepSeconds(2);
    ASSERT_TRUE(hero->m_grounded);
    w.step(2);
    EXPECT_FALSE(hero->m_leftwalljump);
    EXPECT_EQ(body->velocity().x, 0) << "on the ground the hero stops at once again";

    // A ground jump keeps the run's own horizontal speed.
    tap("space");
    w.step(5);
    EXPECT_EQ(body->velocity().x, 0);
    w.stepSeconds(2);
    w.press("d");
    w.step(3);
    tap("space");
    w.step(5);
    EXPECT_FLOAT_EQ(body->velocity().x, 4.5f);
}

// The mastery levels strengthen the dash, the run and ground jumps; wall jumps keep the plain
// jump force. Levels 2, 3 and 4 of powers 3, 0.3 and 0.5.
TEST_F(PlayerFrame, MasteryStrengthensTheDashTheRunAndGroundJumpsButNotWallJumps) {
    build(
        0, 0.645f,
        R"({"name": "Store", "components": [{"type": "DataSaver", "fields": {"Mastery02": 2, "Mastery03": 3, "Mastery05": 4}}]},)" +
            block("Wall", "Wall", 10.21f, 0, 13, 8));
    EXPECT_FLOAT_EQ(hero->m_dashForce, 35 + 3 * 2);
    w.press("d");
    w.step(10);
    EXPECT_FLOAT_EQ(body->velocity().x, 4.5f + 0.3f * 3);
    w.release("d");
    w.step(2);

    tap("space");
    EXPECT_NEAR(body->velocity().y, 12 + 0.5f * 4, 0.5f);
    w.stepSeconds(2);
    ASSERT_TRUE(hero->m_grounded);

    tap("e");
    w.step(1);
    EXPECT_FLOAT_EQ(body->velocity().x, 41);
    w.stepSeconds(0.5f);

    hero->transform().setPosition({10, 3, 0});
    w.step(4);
    ASSERT_TRUE(hero->m_wallSlide);
    tap("space");
    EXPECT_NEAR(body->velocity().y, 12, 0.5f);
    EXPECT_FLOAT_EQ(body->velocity().x, -12);
}

}  // namespace
}  // namespace vesper::test

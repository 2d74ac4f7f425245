// The hero's physics step: rays below it, facing, wall slides and ledge grabs.
#include "game/player/GrabableLedge.h"
#include "tests/game/player/HeroRoom.h"

namespace vesper::test {
namespace {

class PlayerPhysics : public HeroRoom {
protected:
    /// Puts the hero at (x, y), still, and runs one physics step.
    void hover(float x, float y) {
        hero->transform().setPosition({x, y, 0});
        body->setVelocity({0, 0});
        w.step(4);  // the sensors see the new place after one physics step, the hero after the next
    }
};

struct RayCase {
    float x;  // under the hero
    int wins, losses;
};

TEST_F(PlayerPhysics, PortalAndWaveCountUpToTwoUnitsBelowTheHero) {
    // Strips whose tops lie 1.9 or 2.1 units below a hero hovering at y 6.
    build(0, 6,
          block("PortalNear", "Portal", 4, 3.6f, 6, 4.1f, "", true) + "," +
              block("PortalFar", "Portal", 9, 3.4f, 11, 3.9f, "", true) + "," +
              block("WaveNear", "Wave", -6, 3.6f, -4, 4.1f, "", true) + "," +
              block("WaveFar", "Wave", -11, 3.4f, -9, 3.9f, "", true));
    const RayCase cases[] = {{5, 1, 0}, {10, 0, 0}, {-5, 0, 1}, {-10, 0, 0}};
    for (const RayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "strip at x " << c.x);
        const int wins = run().wins, losses = run().losses;
        hero->note(HeroFact::RunLive, true);
        hover(c.x, 6);
        EXPECT_EQ(run().wins - wins, c.wins);
        EXPECT_EQ(run().losses - losses, c.losses);
    }
}

TEST_F(PlayerPhysics, ThePortalWinsOnlyOnceTheRunIsLiveAndOnlyOnce) {
    startRun = false;
    build(0, 0.645f, block("Portal", "Portal", -1, -0.4f, 1, 0, "", true));
    w.step(10);
    EXPECT_EQ(run().wins, 0);
    hero->note(HeroFact::RunLive, true);
    w.step(10);
    EXPECT_EQ(run().wins, 1);
    EXPECT_FALSE(hero->Gamestarted);
}

TEST_F(PlayerPhysics, TheGroundRayRestoresTheOriginalGravityWheneverGroundIsNear) {
    build(0, 0.645f, "", R"("originalgravity": 3)");
    EXPECT_FLOAT_EQ(body->gravityScale(), 3);
    EXPECT_FLOAT_EQ(hero->m_gravity, 3);
    body->setGravityScale(0);  // as a dash near the ground would
    w.step(2);
    EXPECT_TRUE(hero->raycastHitToGround);
    EXPECT_FLOAT_EQ(body->gravityScale(), 3);

    hover(0, 8);
    body->setGravityScale(7);
    w.step(2);
    EXPECT_FALSE(hero->raycastHitToGround);
    EXPECT_FLOAT_EQ(body->gravityScale(), 7);
}

TEST_F(PlayerPhysics, FacingOnlyTurnsWhileTheHeroIsFree) {
    // Each stance by its transitions, and the one that ends it.
    const struct {
        const char* name;
        std::vector<HeroEvent> enter;
        HeroEvent leave;
    } stances[] = {{"dashing", {HeroEvent::BeginDash}, HeroEvent::EndDash},
                   {"dodging", {HeroEvent::BeginDodge}, HeroEvent::EndDodge},
                   {"hanging", {HeroEvent::GrabLedge}, HeroEvent::LetGo},
                   {"climbing", {HeroEvent::GrabLedge, HeroEvent::Climb}, HeroEvent::LetGo},
                   {"free", {}, HeroEvent::StandUp}};
    build();
    for (const auto& c : stances) {
        SCOPED_TRACE(c.name);
        const bool stance = !c.enter.empty();
        hero->m_facingDirection = 1;
        for (HeroEvent e : c.enter) ASSERT_TRUE(hero->change(e));
        w.press("a");
        w.step(3);
        EXPECT_EQ(hero->m_facingDirection, stance ? 1 : -1);
        EXPECT_EQ(hero->m_SR->flipX, !stance);
        w.release("a");
        w.step(3);
        // No input leaves facing and flip as they were.
        EXPECT_EQ(hero->m_facingDirection, stance ? 1 : -1);
        hero->change(c.leave);
        w.press("d");
        w.step(3);
        w.release("d");
        w.step(1);
    }
}

TEST_F(PlayerPhysics, AWallSlideNeedsBothSensorsOfTheFacingSideAndNoGround) {
    // Right of the hero: a tall wall, and a low one that reaches only the lower sensor.
    build(0, 6,
          block("Tall", "Wall", 0.21f, 0, 2, 12) + "," + block("Low", "Wall", 10.21f, 0, 12, 6.1f));
    EXPECT_TRUE(hero->m_wallSlide);
    hero->m_facingDirection = -1;  // facing away from the wall
    w.step(2);
    EXPECT_FALSE(hero->m_wallSlide);
    hero->m_facingDirection = 1;
    hover(10, 6);
    w.step(2);
    EXPECT_TRUE(hero->m_wallSensorR1->State());
    EXPECT_FALSE(hero->m_wallSensorR2->State());
    EXPECT_FALSE(hero->m_wallSlide);
    EXPECT_FALSE(hero->m_ledgeGrab);  // the low wall has no ledge on it
    hover(0, 0.65f);
    w.step(2);
    EXPECT_TRUE(hero->m_grounded);
    EXPECT_FALSE(hero->m_wallSlide);
}

TEST_F(PlayerPhysics, ALedgeIsGrabbedWhenOnlyTheLowerSensorTouchesAndTheObjectIsGrabbable) {
    // Two walls with their tops at y 6 right of the hero; only the first one's corner is a ledge.
    const std::string ledge =
        R"({"name": "Ledge", "layer": "Ledge", "transform": {"position": [0.21, 6, 0]},
            "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.3], "offset": [0.2, -0.15]}},
                           {"type": "GrabableLedge", "fields": {"leftGrabPosition": [-0.3, -0.6], "topClimbPosition": [0.3, 0.66]}}]})";
    build(0, 3,
          block("Wall", "Wall", 0.21f, 0, 2, 6) + "," + ledge + "," +
              block("Other", "Wall", 10.21f, 0, 12, 6) + "," +
              block("Corner", "Ledge", 10.21f, 5.7f, 10.61f, 6, "", true));
    EXPECT_FALSE(hero->m_ledgeGrab);  // both sensors on the wall: a wall slide
    hover(10, 5.85f);
    EXPECT_FALSE(hero->m_ledgeGrab);  // a ledge-layer corner without GrabableLedge
    hover(0, 5.85f);
    ASSERT_TRUE(hero->m_ledgeGrab);
    EXPECT_NEAR(pos().x, -0.09f, 1e-4);
    EXPECT_NEAR(pos().y, 5.4f, 1e-4);
    EXPECT_NEAR(hero->m_climbPosition.x, 0.51f, 1e-4);
    EXPECT_NEAR(hero->m_climbPosition.y, 6.66f, 1e-4);
    EXPECT_EQ(body->gravityScale(), 0);
    w.step(30);  // hangs still
    EXPECT_NEAR(pos().y, 5.4f, 1e-3);

    // Up climbs: locked for 3/7 s; the climb's last animation frame puts the hero on top.
    tap("w");
    EXPECT_TRUE(hero->m_ledgeClimb);
    EXPECT_FALSE(hero->m_ledgeGrab);
    w.stepSeconds(0.5f);
    EXPECT_FALSE(hero->m_ledgeClimb);
    EXPECT_NEAR(pos().x, 0.51f, 1e-3);
    EXPECT_GT(pos().y, 6.6f);
    EXPECT_FLOAT_EQ(body->gravityScale(), hero->m_gravity);
    EXPECT_GT(hero->m_wallSensorR1->m_DisableTimer, 0);  // 3/14 s after the climb
}

// Ground less than 2 units below a hanging hero must not pull it off the ledge: it hangs, climbs
// and lets go as it does high up, and is free to run afterwards.
class LowLedge : public PlayerPhysics {
protected:
    void hang() {
        const std::string ledge =
            R"({"name": "Ledge", "layer": "Ledge", "transform": {"position": [0.21, 2.2, 0]},
                "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.3], "offset": [0.2, -0.15]}},
                               {"type": "GrabableLedge", "fields": {"leftGrabPosition": [-0.3, -0.6], "topClimbPosition": [0.3, 0.66]}}]})";
        build(0, 2.05f, block("Wall", "Wall", 0.21f, 0, 2, 2.2f) + "," + ledge);
        ASSERT_TRUE(hero->m_ledgeGrab);
        ASSERT_TRUE(hero->raycastHitToGround) << "the ground is within the ray's 2 units";
        w.step(30);
        EXPECT_TRUE(hero->m_ledgeGrab);
        EXPECT_NEAR(pos().y, 1.6f, 1e-3) << "hangs still";
        EXPECT_EQ(body->gravityScale(), 0);
    }
    void leave(const char* key, float runSpeed) {
        tap(key);
        w.stepSeconds(1.0f);
        EXPECT_FALSE(hero->m_ledgeGrab);
        EXPECT_FALSE(hero->m_ledgeClimb);
        EXPECT_TRUE(hero->m_grounded);
        w.press("a");
        w.step(5);
        EXPECT_FLOAT_EQ(body->velocity().x, runSpeed) << "free to run";
    }
};

TEST_F(LowLedge, TheHeroHangsThenClimbsOnTop) {
    hang();
    leave("w", -4.5f);
    EXPECT_GT(pos().y, 2.2f);
}

TEST_F(LowLedge, TheHeroHangsThenLetsGoToTheGround) {
    hang();
    leave("s", -4.5f);
    EXPECT_LT(pos().y, 1.0f);
}

TEST_F(PlayerPhysics, LettingGoOfALedgeBlindsTheWallSensors) {
    const std::string ledge =
        R"({"name": "Ledge", "layer": "Ledge", "transform": {"position": [0.21, 6, 0]},
            "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.3], "offset": [0.2, -0.15]}},
                           {"type": "GrabableLedge", "fields": {"leftGrabPosition": [-0.3, -0.6]}}]})";
    build(0, 5.85f, block("Wall", "Wall", 0.21f, 0, 2, 6) + "," + ledge);
    ASSERT_TRUE(hero->m_ledgeGrab);
    w.press("s");
    w.step(1);
    EXPECT_FALSE(hero->m_ledgeGrab);
    EXPECT_FLOAT_EQ(body->gravityScale(), hero->m_gravity);
    EXPECT_NEAR(hero->m_wallSensorR2->m_DisableTimer, 0.8f, 0.02f);
    w.stepSeconds(0.5f);
    EXPECT_FALSE(hero->m_wallSlide);  // the wall is still there, but the sensors are blind
}

}  // namespace
}  // namespace vesper::test

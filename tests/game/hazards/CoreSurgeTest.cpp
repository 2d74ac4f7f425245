// The core's plasma surge: asleep until the hero steps into its start zone, then rising out of the
// floor and chasing at its difficulty's speed (pulled along on its leash) to its stop, where it
// holds and burns down; still outside a live run and during the hourglass, in any stage.
#include <gtest/gtest.h>

#include <string>

#include "game/hazards/CoreSurge.h"
#include "tests/game/hazards/HazardFixture.h"

namespace vesper {
namespace {

using test::TestWorld;

// A surge at x 0 with a start zone around x 20; the hero starts far from both.
std::string surgeScene(int difficulty, const std::string& fields) {
    return test::hazardScene(difficulty, -40, 0,
                             R"(
        {"name": "Zone", "layer": "Trigger", "transform": {"position": [20, 0, 0]},
         "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [2, 4]}}]},
        {"prefab": "Surge", "name": "Surge", "overrides": {"CoreSurge": {"startZone": "@Zone",
            "speed01": 3, "speed02": 4, "speed03": 5, )" +
                                 fields + "}}}");
}

Vec3 surgeAt(TestWorld& w) {
    return w.find("Surge")->transform().position();
}

TEST(CoreSurge, WakesInItsZoneThenChasesAtItsDifficultysSpeed) {
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        TestWorld w;
        w.build(surgeScene(d, R"("stopX": 100)"));
        w.step(60);
        EXPECT_EQ(surgeAt(w).x, 0) << "the hero has not reached the zone";
        EXPECT_FALSE(w.get<CoreSurge>("Surge")->surging());
        test::moveHero(w, 20, 0);
        w.step(2);  // the trigger contact, then the first step of the chase
        ASSERT_TRUE(w.get<CoreSurge>("Surge")->surging());
        test::moveHero(w, -40, 0);  // leaving the zone does not put it back to sleep
        const float x0 = surgeAt(w).x;
        w.step(60);
        EXPECT_NEAR(surgeAt(w).x - x0, 2.0f + d, 1e-3);
    }
}

TEST(CoreSurge, OnItsLeashItKeepsAtTheHeelsOfAHeroWhoOutrunsItAndClosesInOnAStop) {
    TestWorld w;
    w.build(surgeScene(3, R"("stopX": 100, "leash": 6)"));
    test::moveHero(w, 20, 0);
    w.step(2);
    test::moveHero(w, 40, 0);  // far ahead at once: pulled along to 6 behind
    w.step();
    EXPECT_NEAR(surgeAt(w).x, 34, 1e-3);
    w.step(60);  // the hero stands: the surge closes in at its own speed
    EXPECT_NEAR(surgeAt(w).x, 39, 1e-3);
    test::moveHero(w, 200, 0);  // never past its stop
    w.step();
    EXPECT_EQ(surgeAt(w).x, 100);
    EXPECT_TRUE(w.get<CoreSurge>("Surge")->halted());
}

TEST(CoreSurge, RisesOutOfTheFloorThenHaltsAtItsStopAndBurnsDown) {
    TestWorld w;
    w.build(surgeScene(3, R"("stopX": 4, "rise": 6, "riseSpeed": 12, "sinkSpeed": 3)"));
    test::moveHero(w, 20, 0);
    w.step(2);
    w.stepSeconds(0.5);
    EXPECT_NEAR(surgeAt(w).y, 6, 1e-3) << "risen in half a second";
    w.stepSeconds(1);
    EXPECT_EQ(surgeAt(w).x, 4) << "never past its stop";
    EXPECT_TRUE(w.get<CoreSurge>("Surge")->halted());
    const float y = surgeAt(w).y;
    w.stepSeconds(1);
    EXPECT_NEAR(surgeAt(w).y, y - 3, 1e-3);
    w.stepSeconds(10);
    EXPECT_NEAR(surgeAt(w).y, 6 - 18, 1e-3) << "burnt down, then it stays";
    EXPECT_EQ(surgeAt(w).x, 4);
}

TEST(CoreSurge, StandsStillOutsideALiveRunAndDuringTheHourglass) {
    for (bool hourglass : {false, true}) {
        SCOPED_TRACE(hourglass ? "hourglass" : "run over");
        TestWorld w;
        w.build(surgeScene(3, R"("stopX": 100)"));
        test::moveHero(w, 20, 0);
        w.step(2);
        if (hourglass)
            GameManager::instance->HourglassActive = true;
        else
            Player::instance->note(HeroFact::RunLive, false);
        const Vec3 at = surgeAt(w);
        w.step(60);
        EXPECT_EQ(surgeAt(w).x, at.x);
    }
}

TEST(CoreSurge, WithoutAZoneItSetsOffWithTheRunInAnyStage) {
    TestWorld w;
    w.build(test::hazardScene(2, -40, 0, R"({"prefab": "Surge", "name": "Surge",
        "overrides": {"CoreSurge": {"speed02": 4, "stopX": 100}}})"));
    GameManager::instance->currentstage = 6;
    w.step(61);
    EXPECT_NEAR(surgeAt(w).x, 4, 0.1);
}

}  // namespace
}  // namespace vesper

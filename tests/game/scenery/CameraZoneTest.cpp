// Camera zones over a climb: while the hero is inside during a live run the zone's framing
// outranks the camera that follows the hero, and the brain goes back to that one when the hero
// leaves or the run ends.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "game/scenery/CameraZone.h"
#include "tests/game/hazards/HazardFixture.h"

namespace vesper {
namespace {

using test::TestWorld;

TEST(CameraZone, RaisesItsFramingOnlyWhileTheHeroClimbsInsideALiveRun) {
    TestWorld w;
    w.build(test::hazardScene(3, -20, 0, R"(
        {"name": "Follow", "components": [{"type": "VirtualCamera", "fields": {"Priority": 1}}]},
        {"name": "Climb", "layer": "Trigger", "transform": {"position": [0, 5, 0]},
         "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [4, 10]}},
            {"type": "CameraZone", "fields": {"PlayerLayer": ["Player"]}}],
         "children": [{"name": "Framing", "components": [{"type": "VirtualCamera",
            "fields": {"Priority": 7, "Follow": "@Hero", "offset": [0, 4]}}]}]})"));
    auto* framing = w.get<VirtualCamera>("Climb/Framing");
    auto* zone = w.get<CameraZone>("Climb");
    w.step(2);
    EXPECT_EQ(framing->Priority, 0) << "rests from the start, whatever the scene gave it";

    struct Step {
        const char* what;
        float x, y;
        bool live;
        int priority;
    };
    const Step steps[] = {{"inside, live", 0, 3, true, 5},
                          {"still inside, the run over", 0, 3, false, 0},
                          {"inside, live again", 0, 8, true, 5},
                          {"left the zone", 10, 3, true, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Player::instance->note(HeroFact::RunLive, s.live);
        test::moveHero(w, s.x, s.y);
        w.step(2);
        EXPECT_EQ(framing->Priority, s.priority);
        EXPECT_EQ(zone->raised(), s.priority > 0);
    }
}

}  // namespace
}  // namespace vesper

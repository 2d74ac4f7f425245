// Bullets: what they hit, when they end the run, their lifetime and their reuse.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ObjectPool.h"
#include "game/hazards/DieParticleDestroy.h"
#include "tests/game/hazards/HazardFixture.h"

namespace vesper {
namespace {

using test::TestWorld;

// A bullet of the game's prefab already in the scene, flying right at `speed`.
std::string bulletAt(float x, float y, int type, const std::string& target = "null",
                     float speed = 10) {
    return R"({"prefab": "Bullet", "name": "B", "transform": {"position": [)" + std::to_string(x) +
           ", " + std::to_string(y) + R"(, 0]},
               "overrides": {"Bullet": {"Type": )" +
           std::to_string(type) + R"(, "TargetPoint": )" + target + R"(, "speed": )" +
           std::to_string(speed) + "}}}";
}

int impacts(TestWorld& w) {
    std::vector<DieParticleDestroy*> out;
    w->findObjectsOfType(out, false);
    return static_cast<int>(out.size());
}

TEST(Bullet, HittingTheHeroEndsALiveRunOnceAndNeverAfter) {
    struct Case {
        bool live;
        int failed;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.live ? "live run" : "run over");
        TestWorld w;
        // Two bullets a frame's flight apart: the second arrives after the run has ended.
        w.build(test::hazardScene(1, 4, 0,
                                  bulletAt(0, 0, 1) + ",\n" +
                                      R"({"prefab": "Bullet", "name": "B2", "transform":
                                          {"position": [-0.5, 0, 0]}})"));
        w.step();
        if (!c.live) Player::instance->note(HeroFact::RunLive, false);
        ASSERT_TRUE(test::stepUntil(
            w, [&] { return test::bulletsInFlight(w) == 0; }, 120));
        EXPECT_EQ(w.log().count("Failed"), c.failed);
        EXPECT_EQ(impacts(w), 2) << "each bullet bursts where it hit";
        EXPECT_FALSE(Player::instance->Gamestarted);
    }
}

TEST(Bullet, BurstsOnLevelSurfacesOnlyAndFliesThroughTheRest) {
    struct Case {
        int layer;
        bool bursts;
    };
    for (const Case c : {Case{6, true}, Case{7, true}, Case{0, false}, Case{16, false}}) {
        SCOPED_TRACE(c.layer);
        TestWorld w;
        const std::string block = R"({"name": "Block", "layer": )" + std::to_string(c.layer) +
                                  R"(, "transform": {"position": [2, 0, 0]},
            "components": [{"type": "BoxCollider2D", "fields": {"size": [0.5, 3]}}]})";
        w.build(test::hazardScene(1, 6, 0, bulletAt(0, 0, 1) + ",\n" + block));
        w.stepSeconds(0.35f);  // 3.5 units: past the block, short of the hero
        EXPECT_EQ(test::bulletsInFlight(w), c.bursts ? 0 : 1);
        EXPECT_EQ(impacts(w), c.bursts ? 1 : 0);
        EXPECT_EQ(w.log().count("Failed"), 0);
    }
}

TEST(Bullet, LifetimeAndFlightByType) {
    struct Case {
        const char* name;
        int type;
        const char* target;
        float targetX;  // the target's position, when the bullet aims at one
        float lifetime;
        bool moves;
    };
    const Case cases[] = {
        {"at the hero", 1, "null", 0, 8, true},
        {"at its target", 2, "\"@Aim\"", 0, 15, true},
        {"created on its target", 2, "\"@Aim\"", 50, 15, false},
        {"unknown type", 3, "null", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        // The hero is far below the line of fire so that nothing is hit.
        const std::string aim = R"({"name": "Aim", "transform": {"position": [)" +
                                std::to_string(c.targetX == 0 ? -400.0f : c.targetX) +
                                R"(, 0, 0]}})";
        w.build(
            test::hazardScene(1, 400, -300, aim + ",\n" + bulletAt(50, 0, c.type, c.target, 5)));
        w.step(2);
        auto* b = w.get<Bullet>("B");
        EXPECT_EQ(test::speedOf(b->rb->velocity()) > 0, c.moves);
        if (c.lifetime == 0) {
            w.stepSeconds(20);
            EXPECT_TRUE(b->gameObject().activeSelf()) << "an unknown type never ends";
            EXPECT_EQ(b->direction, Vec3{});
            continue;
        }
        w.stepSeconds(c.lifetime - 0.1f);
        EXPECT_NE(w.find("B"), nullptr);
        w.stepSeconds(0.15f);
        EXPECT_EQ(w.find("B"), nullptr) << "a bullet placed in the scene is removed for good";
        EXPECT_EQ(impacts(w), 0) << "running out of time leaves no impact";
    }
}

TEST(Bullet, ATypeOneBulletAimsAtTheHeroObjectAndPointsItsTailBack) {
    TestWorld w;
    w.build(test::hazardScene(1, 3, 4, bulletAt(0, 0, 1)));
    w.step();
    auto* b = w.get<Bullet>("B");
    EXPECT_EQ(b->direction, (Vec3{3, 4, 0}));
    EXPECT_NEAR(b->rb->velocity().x, 6, 1e-4);
    EXPECT_NEAR(b->rb->velocity().y, 8, 1e-4);
    // atan2(-4, -3): the sprite's +x points back toward where the bullet came from.
    EXPECT_NEAR(b->transform().rotationZ(), -126.869898f, 1e-3);
}

TEST(Bullet, ImpactEffectsGoAfterTwoSeconds) {
    TestWorld w;
    w.build(test::hazardScene(1, 2, 0, bulletAt(0, 0, 1)));
    ASSERT_TRUE(test::stepUntil(
        w, [&] { return impacts(w) == 1; }, 60));
    w.stepSeconds(1.9f);
    EXPECT_EQ(impacts(w), 1);
    w.stepSeconds(0.2f);
    EXPECT_EQ(impacts(w), 0);
}

// A hard targeting turret at x 0 firing every `cooldown` seconds at the hero at x 6 through a wall
// at x 3: the run goes on while the bullets burst on the wall one after another.
std::string turretBehindWall(const std::string& cooldown) {
    const std::string wall = R"({"name": "Wall", "layer": 7, "transform": {"position": [3, 1, 0]},
        "components": [{"type": "BoxCollider2D", "fields": {"size": [0.5, 6]}}]})";
    return test::hazardScene(
        3, 6, 1, test::turretAt("T", 0, 0, R"("cooldown": )" + cooldown) + ",\n" + wall);
}

TEST(Bullet, ATurretFiringAllStageLongReusesItsBullets) {
    TestWorld w;
    w.build(turretBehindWall("0.2"));
    w.stepSeconds(8);
    const size_t made = w->system<ObjectPool>()->size();
    const size_t objects = w->objectCount();
    EXPECT_GT(made, 0u);
    w.stepSeconds(16);  // about ten more bursts of four
    EXPECT_EQ(w->system<ObjectPool>()->size(), made);
    EXPECT_EQ(w->objectCount(), objects);
    EXPECT_TRUE(Player::instance->Gamestarted);
}

// A hard burst of four and its impacts come out of copies made before the run: the first
// volley copies nothing mid-run.
TEST(Bullet, TheFirstBurstUsesCopiesReservedBeforeTheRun) {
    TestWorld w;
    w.build(turretBehindWall("2"));
    w.step();
    const size_t objects = w->objectCount();
    // Four bullets out, each burst on the wall into an impact that lasts two seconds.
    ASSERT_TRUE(test::stepUntil(
        w, [&] { return impacts(w) == 4; }, 180));
    EXPECT_EQ(w->objectCount(), objects);
}

}  // namespace
}  // namespace vesper

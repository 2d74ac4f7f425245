// The hero's dust puffs as a stage shows them: placed beside the hero on its facing side,
// mirrored when it faces left, drawn outside sprite masks, gone at the end of their own
// animation, and reused rather than copied again for every puff.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/player/Dust_DestroyEvent.h"
#include "game/player/Player.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// The templates sit switched off in the scene, as the hero's effect references expect them.
constexpr const char* kStage = R"({"objects": [
  {"name": "Hero", "transform": {"position": [3, 2, 0.5]},
   "components": [{"type": "Player", "enabled": false}]},
  {"prefab": "DustRunStop", "name": "RunStopDust", "active": false},
  {"prefab": "DustJump", "name": "JumpDust", "active": false},
  {"prefab": "DustWallJump", "name": "WallJumpDust", "active": false,
   "transform": {"scale": [2, 2, 2]}}]})";

struct DustTest : ::testing::Test {
    TestWorld w;
    void SetUp() override {
        w.build(kStage);
        w.step();
    }
    Player& hero() { return *Player::instance; }
    DustPool& pool() { return DustPool::of(w.world()); }
    /// The active puffs under the pool.
    std::vector<GameObject*> puffs() {
        std::vector<GameObject*> out;
        if (!DustPool::instance) return out;
        for (Transform* t : pool().transform().children())
            if (t->gameObject().activeSelf()) out.push_back(&t->gameObject());
        return out;
    }
};

TEST_F(DustTest, APuffSitsOnTheFacingSideAndIsMirroredFacingLeft) {
    const struct {
        const char* dust;
        int facing;
        Vec3 position;
        float scaleX, scale;
    } cases[] = {
        {"RunStopDust", 1, {3.6f, 2.078125f, 0.5f}, 1, 1},
        {"RunStopDust", -1, {2.4f, 2.078125f, 0.5f}, -1, 1},
        {"WallJumpDust", -1, {2.4f, 2.078125f, 0.5f}, -2, 2},
        {"WallJumpDust", 1, {3.6f, 2.078125f, 0.5f}, 2, 2},
    };
    for (const auto& c : cases) {
        hero().m_facingDirection = c.facing;
        hero().SpawnDustEffect(w.find(c.dust), 0.6f, 0.078125f);
        const auto shown = puffs();
        ASSERT_FALSE(shown.empty());
        GameObject& puff = *shown.back();
        const std::string what = std::string(c.dust) + " facing " + std::to_string(c.facing);
        EXPECT_EQ(puff.name(), c.dust) << what;
        const Vec3 p = puff.transform().position();
        EXPECT_NEAR(p.x, c.position.x, 1e-5f) << what;
        EXPECT_NEAR(p.y, c.position.y, 1e-5f) << what;
        EXPECT_NEAR(p.z, c.position.z, 1e-5f) << what;
        const Vec3 s = puff.transform().localScale();
        EXPECT_FLOAT_EQ(s.x, c.scaleX) << what;
        EXPECT_FLOAT_EQ(s.y, c.scale) << what;
        EXPECT_FLOAT_EQ(s.z, c.scale) << what;
        EXPECT_EQ(puff.getComponent<SpriteRenderer>()->maskInteraction,
                  MaskInteraction::VisibleOutsideMask);
        w.stepSeconds(0.5f);  // the puff plays out
    }
    EXPECT_TRUE(puffs().empty());
    // The templates themselves stay as they were.
    EXPECT_FALSE(w.find("RunStopDust")->activeSelf());
    EXPECT_FLOAT_EQ(w.find("RunStopDust")->transform().localScale().x, 1);

    const size_t objects = w->objectCount();
    hero().SpawnDustEffect(nullptr, 0.6f, 0);
    EXPECT_EQ(w->objectCount(), objects);
}

// Puffs made before the run serve the first ones of the run; reserving again makes no more.
TEST_F(DustTest, ReservedPuffsServeTheFirstOnes) {
    GameObject* jump = w.find("JumpDust");
    pool().reserve(*jump, 2);
    EXPECT_EQ(pool().madeCount(), 2);
    EXPECT_EQ(pool().freeCount(), 2);
    EXPECT_TRUE(puffs().empty()) << "they wait switched off";
    hero().SpawnDustEffect(jump, 0, 0.078125f);
    hero().SpawnDustEffect(jump, 0, 0.078125f);
    EXPECT_EQ(puffs().size(), 2u);
    EXPECT_EQ(pool().madeCount(), 2);
    pool().reserve(*jump, 2);
    EXPECT_EQ(pool().madeCount(), 2);
    w.stepSeconds(0.5f);
    EXPECT_EQ(pool().freeCount(), 2);
}

TEST_F(DustTest, APuffGoesAtTheEndOfItsAnimationAndIsReused) {
    hero().SpawnDustEffect(w.find("JumpDust"), 0, 0.078125f);
    ASSERT_EQ(puffs().size(), 1u);
    GameObject* first = puffs().front();
    w.stepSeconds(0.25f);  // 5 frames of 70 ms: still playing
    EXPECT_TRUE(first->activeSelf());
    w.stepSeconds(0.15f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool().freeCount(), 1);

    // The next puff of the same template is the same object, from its first frame.
    hero().m_facingDirection = -1;
    hero().SpawnDustEffect(w.find("JumpDust"), 0, 0.078125f);
    ASSERT_EQ(puffs().size(), 1u);
    EXPECT_EQ(puffs().front(), first);
    EXPECT_EQ(first->getComponent<SpriteRenderer>()->currentSprite(),
              w.find("JumpDust")->getComponent<SpriteRenderer>()->currentSprite());
    // Two puffs at once need two objects; once both are done, both wait for reuse.
    hero().SpawnDustEffect(w.find("JumpDust"), 0, 0.078125f);
    EXPECT_EQ(puffs().size(), 2u);
    EXPECT_EQ(pool().madeCount(), 2);
    w.stepSeconds(0.5f);
    EXPECT_EQ(pool().freeCount(), 2);
    for (int i = 0; i < 20; ++i) {
        hero().SpawnDustEffect(w.find("JumpDust"), 0, 0.078125f);
        w.stepSeconds(0.4f);
    }
    EXPECT_EQ(pool().madeCount(), 2);
}

TEST(DustOutsideThePool, ARemovesItsObjectAtTheEndOfItsAnimation) {
    TestWorld w;
    w.build(R"({"objects": [{"prefab": "DustLanding", "name": "Placed"}]})");
    w.step();
    ASSERT_NE(w.find("Placed"), nullptr);
    w.stepSeconds(0.5f);
    EXPECT_EQ(w.find("Placed"), nullptr);
}

TEST(DustPrefabs, EveryPuffPlaysOutAndLeaves) {
    const char* prefabs[] = {"DustRunStop",   "DustJump",     "DustLanding", "DustDodge",
                             "DustWallSlide", "DustWallJump", "DustAirSlam", "DustParry"};
    for (const char* name : prefabs) {
        TestWorld w;
        w.build(std::string(R"({"objects": [{"prefab": ")") + name + R"(", "name": "P"}]})");
        w.step();
        ASSERT_NE(w.find("P"), nullptr) << name;
        EXPECT_NE(w.find("P")->getComponent<SpriteRenderer>()->currentSprite(), nullptr) << name;
        w.stepSeconds(0.6f);
        EXPECT_EQ(w.find("P"), nullptr) << name;
        EXPECT_EQ(w.log().count(LogLevel::Warning) + w.log().count(LogLevel::Error), 0) << name;
    }
}

// The jump's dust depends on the wall slide: the wall-jump puff at the hero's own height, the
// ground-jump puff a little above it.
TEST_F(DustTest, TheWallJumpPuffSitsAtTheHerosHeight) {
    if (!w->types().find("VesperHeroAnimEvents"))
        GTEST_SKIP() << "the hero's animation events are not in this build";
    w.build(R"({"objects": [{"name": "Events", "components": [{"type": "VesperHeroAnimEvents",
      "fields": {"m_player": "@Hero:Player", "m_JumpDust": "@JumpDust",
                 "m_WallJumpDust": "@WallJumpDust"}}]}]})");
    w.step();
    Component* events = w.find("Events")->getComponent(*w->types().find("VesperHeroAnimEvents"));
    const struct {
        bool wallSlide;
        const char* dust;
        float y;
    } cases[] = {{true, "WallJumpDust", 2}, {false, "JumpDust", 2.078125f}};
    for (const auto& c : cases) {
        if (c.wallSlide) {
            hero().note(HeroFact::Grounded, false);
            ASSERT_TRUE(hero().change(HeroEvent::TouchWall));
        } else {
            hero().change(HeroEvent::LeaveWall);
        }
        ASSERT_TRUE(events->call("AE_Jump"));
        const auto shown = puffs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->name(), c.dust);
        EXPECT_NEAR(shown.front()->transform().position().x, 3, 1e-5f);
        EXPECT_NEAR(shown.front()->transform().position().y, c.y, 1e-5f) << c.dust;
        w.stepSeconds(0.5f);
    }
}

}  // namespace
}  // namespace vesper::test

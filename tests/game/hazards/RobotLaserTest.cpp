// Turrets as a stage sees them: the charge, the burst, the range and the hourglass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/hazards/HazardFixture.h"

namespace vesper {
namespace {

using test::speedOf;
using test::TestWorld;

// A targeting turret at the origin whose range box (16 x 9 around (0, 2.5)) holds the hero at
// x = 6; bullets need 0.6 s to reach the hero, longer than any burst.
struct TargetingStage {
    TestWorld w;
    RobotLaser* laser = nullptr;
    LineRenderer* line = nullptr;
    explicit TargetingStage(int difficulty, const std::string& fields = R"("cooldown": 5)") {
        w.build(test::hazardScene(difficulty, 6, 1, test::turretAt("T", 0, 0, fields)));
        laser = w.get<RobotLaser>("T");
        line = w.get<LineRenderer>("T/AimLine");
    }
    /// Steps until the aiming line shows; the time the charge began.
    double waitForCharge() {
        EXPECT_TRUE(test::stepUntil(w, [&] { return line->enabled(); })) << "no charge began";
        return w->time().time;
    }
};

TEST(RobotLaser, BurstsByDifficultyWithTheirGaps) {
    struct Case {
        int difficulty;
        std::vector<double> shotTimes;  // seconds after the charge began
    };
    // Outside 1 to 3 the charge ends without a bullet and the cooldown restarts.
    const Case cases[] = {
        {1, {1.25}}, {2, {1.25, 1.40}}, {3, {1.25, 1.35, 1.45, 1.55}}, {0, {}}, {4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        TargetingStage s(c.difficulty);
        const double t0 = s.waitForCharge();
        std::vector<double> seen;
        while (s.w->time().time < t0 + 2.0) {
            s.w.step();
            const size_t n = test::allBullets(s.w).size();
            while (seen.size() < n) seen.push_back(s.w->time().time - t0);
        }
        ASSERT_EQ(seen.size(), c.shotTimes.size());
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.shotTimes[i], 1.0 / 60 + 1e-4) << "bullet " << i;
        EXPECT_FALSE(s.laser->shot);
        EXPECT_FALSE(s.line->enabled());
        // The cooldown restarted when the burst ended.
        const double end = c.shotTimes.empty() ? 1.25 : c.shotTimes.back();
        EXPECT_GT(s.laser->cooldownleft, 5 - 2.0f + static_cast<float>(end) - 0.1f);
    }
}

// Every attack is announced by the ready sound, and every bullet has its shot sound.
TEST(RobotLaser, OneReadySoundAChargeAndOneShotSoundABulletAtEachDifficulty) {
    // Short blips told apart by their level: ready 0.1, shot 0.4.
    const auto blip = [](const char* name, float level) {
        return AudioClip::fromSamples(name, 1, std::vector<float>(kAudioRate / 50, level));
    };
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 4}, {0, 0}, {4, 0}};
    for (const auto& [difficulty, shots] : cases) {
        SCOPED_TRACE(difficulty);
        TargetingStage s(difficulty);
        s.laser->GunReady->setClip(blip("ready", 0.1f));
        s.laser->GunShoot->setClip(blip("shot", 0.4f));
        // Heard alone: the turret's two sources on the music group, the bullets' impacts muted.
        s.laser->GunReady->output = "Music";
        s.laser->GunShoot->output = "Music";
        AudioSystem* audio = s.w->system<AudioSystem>();
        audio->setFloat("Effects", "volume", -80);
        s.w.step(1);  // the impacts the turret keeps ready make their one sound as they are made
        std::vector<float> mix;
        audio->setTap([&](const float* f, int n) {
            for (int i = 0; i < n; ++i) mix.push_back(std::fabs(f[2 * i]));
        });
        s.w.stepSeconds(2.0f);
        int ready = 0, shot = 0, quiet = 1000;
        for (size_t i = 0; i < mix.size(); ++i) {
            if (mix[i] < 0.02f) {
                ++quiet;
                continue;
            }
            if (quiet >= 100) {  // a new sound: its level says which
                float peak = 0;
                for (size_t k = i; k < std::min(mix.size(), i + 200); ++k)
                    peak = std::max(peak, mix[k]);
                (peak > 0.25f ? shot : ready) += 1;
            }
            quiet = 0;
        }
        EXPECT_EQ(ready, 1);
        EXPECT_EQ(shot, shots);
    }
}

TEST(RobotLaser, LeavingDuringTheChargeCancelsItAndReentryChargesAtOnce) {
    TargetingStage s(1);
    const double t0 = s.waitForCharge();
    s.w.stepSeconds(0.5f);
    test::moveHero(s.w, 30, 1);  // out of the range box
    while (s.w->time().time < t0 + 1.35) s.w.step();
    EXPECT_EQ(test::allBullets(s.w).size(), 0u);
    EXPECT_FALSE(s.line->enabled());
    EXPECT_FALSE(s.laser->shot);
    EXPECT_LT(s.laser->cooldownleft, 0) << "the cooldown was not restarted";

    test::moveHero(s.w, 6, 1);
    // Back in range: the next charge begins within a physics step and a frame, no cooldown.
    int frames = 0;
    while (!s.line->enabled() && frames < 5) {
        s.w.step();
        ++frames;
    }
    EXPECT_TRUE(s.line->enabled());
    EXPECT_TRUE(s.laser->shot);
}

TEST(RobotLaser, TheRestOfABurstFiresAfterTheHeroLeaves) {
    TargetingStage s(3);
    s.waitForCharge();
    ASSERT_TRUE(test::stepUntil(s.w, [&] { return !test::allBullets(s.w).empty(); }));
    test::moveHero(s.w, 40, 1);
    s.w.stepSeconds(0.5f);
    EXPECT_FALSE(s.laser->inRange);
    EXPECT_EQ(test::allBullets(s.w).size(), 4u);
}

TEST(RobotLaser, TheHourglassFreezesCooldownsAndBulletsButNotAChargeUnderWay) {
    TargetingStage s(2);
    const double t0 = s.waitForCharge();
    s.w.stepSeconds(0.3f);
    GameManager::instance->HourglassActive = true;
    while (s.w->time().time < t0 + 1.6) s.w.step();
    // The charge ended in the time-stop and still fired its burst ...
    const auto bullets = test::allBullets(s.w);
    ASSERT_EQ(bullets.size(), 2u);
    const Vec3 at = bullets[0]->transform().position();
    const float cooldown = s.laser->cooldownleft;
    s.w.stepSeconds(1.0f);
    // ... whose bullets hang still, and the cooldown waits.
    EXPECT_EQ(bullets[0]->transform().position().x, at.x);
    EXPECT_EQ(speedOf(bullets[0]->rb->velocity()), 0.0f);
    EXPECT_FLOAT_EQ(s.laser->cooldownleft, cooldown);
    EXPECT_TRUE(bullets[0]->bulletThrust->isPaused());

    GameManager::instance->HourglassActive = false;
    s.w.step(3);
    EXPECT_GT(bullets[0]->transform().position().x, at.x);
    EXPECT_NEAR(speedOf(bullets[0]->rb->velocity()), bullets[0]->speed, 1e-3);
    EXPECT_LT(s.laser->cooldownleft, cooldown);
}

TEST(RobotLaser, NoAttackStartsDuringTheHourglass) {
    TestWorld w;
    w.build(test::hazardScene(1, 6, 1, test::turretAt("T", 0, 0, R"("cooldown": 5)")));
    GameManager::instance->HourglassActive = true;
    w.stepSeconds(3);
    EXPECT_FALSE(w.get<RobotLaser>("T")->shot);
    EXPECT_FALSE(w.get<LineRenderer>("T/AimLine")->enabled());
    EXPECT_EQ(w.get<RobotLaser>("T")->cooldownleft, 0.0f);
}

TEST(RobotLaser, AStraightTurretAbandonsItsAttackWhenTheDelayEndsInTheHourglass) {
    TestWorld w;
    w.build(test::hazardScene(
        1, 6, 1,
        test::turretAt("S", 0, 0, R"("shootDelay": 0.5, "cooldown": 4)", "TurretStraight")));
    auto* laser = w.get<RobotLaser>("S");
    ASSERT_TRUE(test::stepUntil(w, [&] { return laser->shot; }));
    w.stepSeconds(0.2f);
    GameManager::instance->HourglassActive = true;
    w.stepSeconds(0.4f);
    EXPECT_FALSE(laser->shot);
    EXPECT_FALSE(w.get<LineRenderer>("S/AimLine")->enabled());
    EXPECT_FLOAT_EQ(laser->cooldownleft, 4);  // a full cooldown, held by the time-stop
    w.stepSeconds(2);
    EXPECT_EQ(test::allBullets(w).size(), 0u);
}

TEST(RobotLaser, StraightBulletSpeedsByDifficultyAndRangeRule) {
    struct Case {
        bool rangeRequired;
        int difficulty;
        float speed;
    };
    const Case cases[] = {{false, 1, 25}, {false, 2, 30}, {false, 3, 35},
                          {true, 1, 25},  {true, 2, 25},  {true, 3, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + (c.rangeRequired ? " in range" : ""));
        TestWorld w;
        // The hero stands in the range box but off the line of fire (the target is high up).
        w.build(test::hazardScene(
            c.difficulty, 4, 1,
            test::turretAt("S", 0, 0,
                           std::string(R"("shootDelay": 0.1, "InRangeRequiredStraight": )") +
                               (c.rangeRequired ? "true" : "false"),
                           "TurretStraight")));
        ASSERT_TRUE(test::stepUntil(w, [&] { return !test::allBullets(w).empty(); }));
        w.step(2);
        Bullet* b = test::allBullets(w)[0];
        EXPECT_EQ(b->Type, 2);
        EXPECT_EQ(b->TargetPoint, w.find("S/Target"));
        EXPECT_FLOAT_EQ(b->speed, c.speed);
        const Vec2 v = b->rb->velocity();
        EXPECT_NEAR(speedOf(v), c.speed, 1e-3);
        EXPECT_GT(v.x, 0);
        EXPECT_NEAR(v.y, 0, 1e-3);  // level with the muzzle, along the fixed line
    }
}

TEST(RobotLaser, AStraightTurretThatNeedsTheHeroWaitsForIt) {
    TestWorld w;
    w.build(test::hazardScene(
        1, 40, 1,
        test::turretAt("S", 0, 0, R"("shootDelay": 0.2, "InRangeRequiredStraight": true,
                                     "cooldown": 1)",
                       "TurretStraight")));
    w.stepSeconds(4);
    EXPECT_EQ(test::allBullets(w).size(), 0u);
    test::moveHero(w, 4, 1);
    w.stepSeconds(2.5f);  // at most a cooldown, the delay and the charge
    EXPECT_GE(test::allBullets(w).size(), 1u);
}

TEST(RobotLaser, AnUnknownTypeNeverAimsNorAttacks) {
    for (const char* type : {"targeting", "Straight ", ""}) {
        SCOPED_TRACE(type);
        TestWorld w;
        w.build(test::hazardScene(
            3, 6, 1,
            test::turretAt("T", 0, 0, std::string(R"("Type": ")") + type + R"(", "cooldown": 1)")));
        auto* line = w.get<LineRenderer>("T/AimLine");
        w.stepSeconds(4);
        EXPECT_FALSE(line->enabled());
        EXPECT_FALSE(w.get<RobotLaser>("T")->shot);
        EXPECT_FALSE(w.get<RobotLaser>("T")->inRange);
        EXPECT_EQ(line->getPosition(0), Vec3{});  // the line was never moved
        EXPECT_EQ(test::allBullets(w).size(), 0u);
    }
}

TEST(RobotLaser, TheAimingLineFollowsTheHeroAndTheFixedTarget) {
    TestWorld w;
    w.build(
        test::hazardScene(1, 6, 1,
                          test::turretAt("T", 0, 0, R"("cooldown": 5)") + ",\n" +
                              test::turretAt("S", 0, 5, R"("shootDelay": 5)", "TurretStraight")));
    w.step(2);
    test::moveHero(w, 5, 2);
    w.step();
    const Vec3 muzzle = w.find("T/Muzzle")->transform().position();
    EXPECT_EQ(w.get<LineRenderer>("T/AimLine")->getPosition(0), muzzle);
    EXPECT_EQ(w.get<LineRenderer>("T/AimLine")->getPosition(1), (Vec3{5, 2, 0}));
    EXPECT_EQ(w.get<LineRenderer>("S/AimLine")->getPosition(1),
              w.find("S/Target")->transform().position());
    // The dark halo under the line follows it.
    EXPECT_EQ(w.get<LineRenderer>("T/AimLine/Halo")->getPosition(1), (Vec3{5, 2, 0}));
    EXPECT_EQ(w.get<LineRenderer>("T/AimLine/Halo")->enabled(),
              w.get<LineRenderer>("T/AimLine")->enabled());
}

}  // namespace
}  // namespace vesper

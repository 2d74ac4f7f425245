/*
 * Builds a one-effect world from JSON for a test and advances the particle system by hand through
 * simulate, so time moves by exactly the steps given. The checks then read live counts, playback
 * state or the particles themselves. The component pointer comes from the world, which therefore
 * has to outlive it.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

ParticleSystem* makeEffect(test::TestWorld& w, const std::string& fields) {
    // The fields argument is a whole JSON object, braces included; the closing text ends the
    // component, its array, the object, the object array and the root.
    w.build(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": )" +
            fields + "}]}]}");
    return w.get<ParticleSystem>("Fx");
}

TEST(ParticleSystem, RateAndLifetimeGiveASteadyCount) {
    test::TestWorld w;
    auto* fx = makeEffect(w, R"({"rateOverTime": 10, "lifetime": [1, 1], "duration": 5})");
    ASSERT_TRUE(fx->isPlaying());
    // 10 particles a second living 1 s level off at 10 alive; at 0.5 s just 5 are born and none
    // has died.
    const std::pair<float, int> checkpoints[] = {{0.5f, 5}, {1.0f, 10}, {2.0f, 10}, {3.5f, 10}};
    float t = 0;
    for (auto [at, expected] : checkpoints) {
        // The small margin absorbs rounding in the summed 0.05 steps, which could otherwise add a
        // step before a checkpoint.
        while (t + 1e-4f < at) {
            fx->simulate(0.05f);
            t += 0.05f;
        }
        EXPECT_NEAR(fx->particleCount(), expected, 1) << "at " << at << " s";
    }
}

TEST(ParticleSystem, BurstsStopPauseAndTheCap) {
    test::TestWorld w;
    auto* fx = makeEffect(
        w, R"({"rateOverTime": 0, "lifetime": [0.5, 0.5], "maxParticles": 30, "duration": 1,
                                  "bursts": [{"time": 0, "count": 20}, {"time": 0.25, "count": 20}]})");
    EXPECT_EQ(fx->particleCount(), 20);  // the burst at 0 goes off on Play
    fx->simulate(0.3f);
    EXPECT_EQ(fx->particleCount(), 30);  // the second burst fills the pool to its cap
    fx->Pause();
    fx->simulate(5.0f);
    EXPECT_EQ(fx->particleCount(), 30);  // paused: nothing ages
    EXPECT_TRUE(fx->isPaused());
    fx->Play();
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    // Ages add up across the pause: the first 20 reach 0.6 s, past their 0.5 s life, while the 10
    // born at 0.25 s are about 0.35 s old.
    fx->simulate(0.3f);
    EXPECT_EQ(fx->particleCount(), 10);  // the first burst dies; stopped, no new ones
    fx->simulate(1.0f);
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST(ParticleSystem, OneShotEndsAndLoopRepeatsItsBursts) {
    test::TestWorld w;
    auto* once = makeEffect(
        w, R"({"rateOverTime": 0, "looping": false, "duration": 0.5, "lifetime": [0.2, 0.2],
                                    "bursts": [{"time": 0, "count": 5}]})");
    for (int i = 0; i < 60; ++i) once->simulate(1.0f / 60.0f);
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->isPlaying());

    test::TestWorld w2;
    auto* loop = makeEffect(w2, R"({"rateOverTime": 0, "duration": 0.5, "lifetime": [0.1, 0.1],
                                     "bursts": [{"time": 0, "count": 5}]})");
    // A burst lives 0.1 s and the next comes 0.5 s later, so the count falls to 0 between them and
    // a rise marks one burst.
    int bursts = 0, last = loop->particleCount();
    // 70 steps make about 1.17 s, past the loops at 0.5 and 1.0 s but short of 1.5 s.
    for (int i = 0; i < 70; ++i) {
        loop->simulate(1.0f / 60.0f);
        if (loop->particleCount() > last) ++bursts;
        last = loop->particleCount();
    }
    EXPECT_EQ(bursts, 2);  // at 0.5 s and 1.0 s (the one at 0 came with Play)
}

TEST(ParticleSystem, HalfTurnAboutYMirrorsTheEmission) {
    const float turns[] = {0, 180};
    float vx[2] = {};
    for (int k = 0; k < 2; ++k) {
        test::TestWorld w;
        auto* fx =
            makeEffect(w, R"({"rateOverTime": 0, "direction": 0, "coneAngle": 0, "speed": [3, 3],
                                      "simulationSpace": 1, "playOnAwake": false})");
        w.find("Fx")->transform().setLocalEulerAngles({0, turns[k], 0});
        // The turn is set before emitting because the velocity is read straight after Emit, with
        // no simulate between.
        fx->Play();
        fx->Emit(1);
        ASSERT_EQ(fx->particleCount(), 1);
        vx[k] = fx->particles()[0].velocity.x;
    }
    EXPECT_NEAR(vx[0], 3, 1e-4f);
    EXPECT_NEAR(vx[1], -3, 1e-4f);
}

TEST(ParticleSystem, ColourAndSizeRunOverLife) {
    test::TestWorld w;
    auto* fx =
        makeEffect(w, R"({"rateOverTime": 0, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0],
                                  "size": [1, 1], "sizeOverLife": [1, 0], "lifetime": [2, 2], "playOnAwake": false})");
    fx->Play();
    fx->Emit(1);
    // 1 s of a 2 s life is the midpoint, so red, blue, alpha and size all stand at 0.5.
    fx->simulate(1.0f);
    const Particle& p = fx->particles()[0];
    const Color c = fx->colorAt(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(fx->sizeAt(p), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace vesper

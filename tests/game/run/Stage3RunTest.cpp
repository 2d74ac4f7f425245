// Stage 3, the Floodgate, played by the shipped binary: left alone on hard the hero is caught by
// the wave, and a run that misses the open drain's jump falls in; each ends the run once. The
// two runs go side by side. The sluice gate's wave bites at expert pace: the committed hard and
// intermediate clears pass within 4 units of its front, and a run that stands still in the
// spillway is caught within 3 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "engine/scene/World.h"
#include "game/hazards/WaveComing.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::countLines;
using test::dumpedActive;
using test::dumpedObject;

constexpr int kEnd = 1200;

float x(const Json& dump, const char* path) {
    const Json* o = dumpedObject(dump, path);
    return o ? (*o)["position"][0].get<float>() : -1000.0f;
}

TEST(Stage3, TheWaveAndTheDrainEachEndARunOnce) {
    const std::string frames = " --frames " + std::to_string(kEnd) + " --dump-at 200 --dump-at " +
                               std::to_string(kEnd - 1);
    test::TempDir data[2];  // side by side, each run keeps its own save files
    auto idle =
        test::runGameAsync("--scene Stage3 --difficulty 3 --data-dir " + data[0].path() + frames);
    auto drain = test::runGameAsync("--scene Stage3 --difficulty 3 --data-dir " + data[1].path() +
                                    " --input " + test::fixturePath("stage3_drain.txt") + frames);
    for (auto* f : {&idle, &drain}) {
        const test::GameRun run = f->get();
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_TRUE(run.dumps.count(200) && run.dumps.count(kEnd - 1)) << run.log;
        const Json& end = run.dumps.at(kEnd - 1);
        test::expectLostOnce(run, end);
        // The fail board says what it was.
        EXPECT_EQ(test::dumpedField(end, "FailBoard/Panel/Cause", "Text", "text"),
                  f == &idle ? "CAUGHT BY THE WAVE" : "FELL");
        // The wave set off behind the hero when the countdown ended.
        EXPECT_GT(x(run.dumps.at(200), "Wave"), 2.0f);
        EXPECT_LT(x(run.dumps.at(200), "Wave"), x(run.dumps.at(200), "Hero") - 3.0f);
        if (f == &idle) {
            // Caught where it stood: the wave's crest reached the hero and stopped with the run.
            EXPECT_NEAR(x(end, "Hero"), 6.5f, 0.01f);
            EXPECT_GT(x(end, "Wave"), 4.0f);
        } else {
            EXPECT_GT(x(end, "Hero"), 56.0f);
            EXPECT_LT(x(end, "Hero"), 59.0f);
        }
    }
}

std::string readFixture(const std::string& name) {
    std::ifstream in(test::fixturePath(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The wave's crest: its reach ends half a unit ahead of its position.
constexpr float kCrest = 0.5f;

struct GateRun {
    bool cleared = false, lost = false;
    int releasedAt = -1, endedAt = -1;
    float closest = 1e9f;  // hero x - the gate wave's crest, while it is up and chasing
};

GateRun playGate(const std::string& fixture, int difficulty) {
    Options options;
    options.difficulty = difficulty;
    test::TestWorld w(options);
    GateRun r;
    if (!w.loadScene("Stage3")) return r;
    w.script(readFixture(fixture));
    GameObject* wave = w.find("GateWave");
    WaveComing* gate = wave ? wave->getComponent<WaveComing>() : nullptr;
    GameObject* hero = w.find("Hero");
    if (!gate || !hero) return r;
    const float sunkY = wave->transform().position().y;
    for (int frame = 0; frame < 6000; ++frame) {
        w.step();
        GameManager* run = GameManager::instance;
        if (!run) break;
        if (gate->released() && r.releasedAt < 0) r.releasedAt = frame;
        // Up: risen far enough that its reach stands over the channel floor.
        const bool up = gate->released() && wave->transform().position().y >= sunkY + 8.0f;
        if (up && Player::instance && Player::instance->Gamestarted)
            r.closest = std::min(r.closest, hero->transform().position().x -
                                                (wave->transform().position().x + kCrest));
        if (w.log().count("Clear") || w.log().count("Failed")) {
            r.cleared = w.log().count("Clear") > 0;
            r.lost = w.log().count("Failed") > 0;
            r.endedAt = frame;
            break;
        }
    }
    return r;
}

TEST(Stage3, TheSluiceGatesWaveRunsCloseBehindTheClearsAndCatchesARunThatStops) {
    for (const int d : {2, 3}) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        const GateRun clear = playGate("stage3_d" + std::to_string(d) + ".txt", d);
        EXPECT_TRUE(clear.cleared);
        EXPECT_GE(clear.releasedAt, 0) << "the gate let its wave go";
        EXPECT_LT(clear.closest, 4.0f) << "the clear passes within 4 units of the wave's crest";
        EXPECT_GT(clear.closest, 0.0f);
        // Standing still from the drop into the spillway (frame 1426) is caught within 3 s.
        const GateRun stop = playGate("stage3_gate.txt", d);
        EXPECT_TRUE(stop.lost);
        EXPECT_FALSE(stop.cleared);
        EXPECT_LT(stop.endedAt, 1426 + 180);
    }
}

}  // namespace
}  // namespace vesper

// Cost of one physics step. BM_PhysicsStepStage/<stage>: the real stage worlds, stepped as their
// committed clears play them (the step's own time, measured inside the physics system). And a
// synthetic heavy world, about ten times a stage's moving bodies: 300 static rectangles, 20 zone
// triggers and 40 movers with three sensor triggers each, driven and cast from every step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using namespace vesper;

BoxCollider2D* addBox(GameObject& o, Vec2 size, Vec2 offset = {}, bool trigger = false) {
    auto* c = o.addComponent<BoxCollider2D>();
    c->setSize(size);
    c->setOffset(offset);
    c->setTrigger(trigger);
    return c;
}

struct Stage {
    std::unique_ptr<World> world;
    std::vector<Rigidbody2D*> movers;
    PhysicsWorld* physics = nullptr;
};

Stage buildStage() {
    Stage s;
    s.world = makeWorld(bench::benchOptions());
    World& w = *s.world;
    // 300 static rectangles along a 600-unit stage: ground runs, walls and one-way platforms.
    for (int i = 0; i < 300; ++i) {
        GameObject& g = w.createObject("Solid" + std::to_string(i));
        const float x = static_cast<float>(i) * 2.0f;
        const int kind = i % 3;
        g.setLayer(kind == 1 ? 7 : 6);
        g.transform().setPosition({x, kind == 0 ? -0.5f : kind == 1 ? 3.0f : 2.0f, 0});
        BoxCollider2D* c = addBox(g, kind == 0   ? Vec2{2, 1}
                                     : kind == 1 ? Vec2{0.5f, 2}
                                                 : Vec2{1.5f, 0.25f});
        if (kind == 2) c->setOneWay(true);
    }
    // 20 zone triggers (tutorial zones, turret ranges, the portal).
    for (int i = 0; i < 20; ++i) {
        GameObject& z = w.createObject("Zone" + std::to_string(i));
        z.setLayer(16);
        z.transform().setPosition({static_cast<float>(i) * 30.0f + 5, 1.5f, 0});
        addBox(z, {4, 3}, {}, true);
    }
    // 40 movers, each with a body box and three sensor triggers on child objects (as the hero).
    for (int i = 0; i < 40; ++i) {
        GameObject& m = w.createObject("Mover" + std::to_string(i));
        m.setLayer(8);
        m.transform().setPosition({static_cast<float>(i) * 15.0f + 1, 1.0f, 0});
        auto* rb = m.addComponent<Rigidbody2D>();
        rb->setFixedRotation(true);
        rb->setGravityScale(2);
        addBox(m, {0.4f, 1.2f}, {0, -0.035f});
        const Vec2 sensors[3] = {{0, -0.65f}, {0.25f, 0}, {-0.25f, 0}};
        for (int k = 0; k < 3; ++k) {
            GameObject& child = w.createObject("Sensor" + std::to_string(k), &m.transform());
            child.setLayer(17);
            child.transform().setLocalPosition(sensors[k]);
            addBox(child, {0.3f, 0.1f}, {}, true);
        }
        s.movers.push_back(rb);
    }
    s.physics = w.system<PhysicsWorld>();
    return s;
}

/// What the game does to its bodies every physics step: drive, jump now and then, cast down.
int driveMovers(Stage& s, int step) {
    int hits = 0;
    for (size_t i = 0; i < s.movers.size(); ++i) {
        Rigidbody2D* rb = s.movers[i];
        const float dir = ((step / 150 + static_cast<int>(i)) % 2) ? 1.0f : -1.0f;
        Vec2 v = rb->velocity();
        v.x = 4.5f * dir;
        if ((step + static_cast<int>(i) * 7) % 90 == 0) v.y = 12;
        rb->setVelocity(v);
        const Vec2 p = rb->position();
        if (s.physics->raycast(p, {0, -1}, 2, LayerMask::of(6))) ++hits;
        if (s.physics->boxcast(p, {0.4f, 1.2f}, 0, {0, -1}, 0.5f, LayerMask::of(6))) ++hits;
    }
    return hits;
}

void BM_PhysicsStepSyntheticHeavy(benchmark::State& state) {
    log::setQuiet(true);
    Stage s = buildStage();
    int step = 0;
    for (; step < 300; ++step) {  // warm up: contacts, pairs and Box2D's pools reach their size
        driveMovers(s, step);
        s.physics->fixedStep(0.02f);
    }
    const uint64_t before = bench::allocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(driveMovers(s, step++));
        s.physics->fixedStep(0.02f);
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(steps);
    state.counters["bodies"] = static_cast<double>(s.physics->bodyCount());
    state.counters["colliders"] = static_cast<double>(s.physics->colliderCount());
}
BENCHMARK(BM_PhysicsStepSyntheticHeavy);

void stageSteps(benchmark::State& state, const bench::StageClear& clear) {
    for (auto _ : state) {
        bench::StageRun run;
        std::string err;
        if (!run.start(clear, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        PhysicsWorld* physics = run.world->system<PhysicsWorld>();
        while (run.frame() < 200) run.world->step(1.0f / 60.0f);  // the countdown
        const double seconds = physics->stepSeconds();
        const int64_t steps = physics->stepCount();
        while (!run.won() && run.frame() < 6000) run.world->step(1.0f / 60.0f);
        if (!run.won()) {
            state.SkipWithError("the clear did not reach the win");
            return;
        }
        state.SetIterationTime((physics->stepSeconds() - seconds) /
                               static_cast<double>(physics->stepCount() - steps));
        state.counters["steps"] = static_cast<double>(physics->stepCount() - steps);
        state.counters["bodies"] = static_cast<double>(physics->bodyCount());
        state.counters["colliders"] = static_cast<double>(physics->colliderCount());
    }
}

const bool registered = [] {
    for (const bench::StageClear& c : bench::stageClears())
        benchmark::RegisterBenchmark(("BM_PhysicsStepStage/" + c.scene).c_str(),
                                     [c](benchmark::State& s) { stageSteps(s, c); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

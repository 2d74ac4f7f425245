// Cost and allocations of a frame of the game's own scenes, with the hero running.
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {

void runScene(benchmark::State& state, const char* scene) {
    vesper::log::setQuiet(true);
    vesper::Options o;
    o.headless = true;
    auto world = vesper::makeWorld(o);
    if (!world->scenes().loadNow(scene)) {
        state.SkipWithError("scene did not load");
        return;
    }
    world->input().queueKey(vesper::Input::keyCode("d"), true);
    for (int i = 0; i < 240; ++i) world->step(1.0f / 60.0f);  // warm up: pools fill, the run starts
    const uint64_t before = vesper::bench::allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        world->step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) /
        static_cast<double>(frames);
}

void BM_HeroLabFrame(benchmark::State& state) {
    runScene(state, "HeroLab");
}
BENCHMARK(BM_HeroLabFrame)->Iterations(600);
void BM_Stage1Frame(benchmark::State& state) {
    runScene(state, "Stage1");
}
BENCHMARK(BM_Stage1Frame)->Iterations(600);
// The overpass with its traffic and turrets; 200 frames, before the hero runs off the first deck.
void BM_Stage4Frame(benchmark::State& state) {
    runScene(state, "Stage4");
}
BENCHMARK(BM_Stage4Frame)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

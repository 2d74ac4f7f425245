// Cost and allocations of a frame of the game's own scenes, with the hero running.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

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

// A whole scripted run of stage 4 at intermediate, from the end of the countdown to the portal:
// oncoming cars and their horns, both turrets firing, the booster, the ledge, the stones.
void BM_Stage4ClearRun(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::Options o;
    o.headless = true;
    o.difficulty = 2;
    auto world = vesper::makeWorld(o);
    std::ifstream in(std::string(VESPER_SOURCE_DIR) + "/tests/fixtures/stage4_d2.txt");
    std::stringstream script;
    script << in.rdbuf();
    std::string error;
    if (!world->scenes().loadNow("Stage4") ||
        !world->input().loadScript(script.str(), "stage4_d2.txt", error)) {
        state.SkipWithError("stage 4 or its script did not load");
        return;
    }
    for (int i = 0; i < 200; ++i) world->step(1.0f / 60.0f);  // the countdown
    const uint64_t before = vesper::bench::allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        world->step(1.0f / 60.0f);
        ++frames;
    }
    const auto made = static_cast<double>(vesper::bench::allocationCount() - before);
    state.counters["allocs/frame"] = made / static_cast<double>(frames);
    state.counters["allocs"] = made;
}
BENCHMARK(BM_Stage4ClearRun)->Iterations(2440);

}  // namespace

BENCHMARK_MAIN();

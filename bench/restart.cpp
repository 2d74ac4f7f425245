// An instant restart: the frame in which the restart key is pressed mid-run, with the reload of
// the stage it asks for, and the frame after it (the new scene's starts). Players restart dozens
// of times a session; it must stay well under 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "app/App.h"
#include "bench/support/BenchWorld.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {

void restartStage(benchmark::State& state, const char* scene) {
    vesper::log::setQuiet(true);
    // Saves into the benchmarks' temporary folder, never the player's.
    vesper::Options o = vesper::bench::benchOptions();
    auto world = vesper::makeWorld(o);
    if (!world->scenes().loadNow(scene)) {
        state.SkipWithError("scene did not load");
        return;
    }
    vesper::Input& in = world->input();
    const int restart = vesper::Input::keyCode("r");
    for (int i = 0; i < 240; ++i) world->step(1.0f / 60.0f);  // into the run
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 30; ++i) world->step(1.0f / 60.0f);
        in.queueKey(restart, true);
        state.ResumeTiming();
        world->step(1.0f / 60.0f);  // the press and the reload
        world->step(1.0f / 60.0f);  // the reloaded stage's first frame
        state.PauseTiming();
        if (world->time().timeSinceLevelLoad > 0.05f) {
            state.SkipWithError("the restart key did not reload the stage");
            break;
        }
        in.queueKey(restart, false);
        world->step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}

void BM_Stage1Restart(benchmark::State& state) {
    restartStage(state, "Stage1");
}
BENCHMARK(BM_Stage1Restart)->Iterations(20)->Unit(benchmark::kMillisecond);
void BM_Stage4Restart(benchmark::State& state) {
    restartStage(state, "Stage4");
}
BENCHMARK(BM_Stage4Restart)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

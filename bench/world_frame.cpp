// Cost of an empty-ish frame of the engine core: components updating, a routine waiting.
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace {

void BM_CoreFrame(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::Options o = vesper::bench::benchOptions();
    auto world = vesper::makeWorld(o);
    for (int i = 0; i < 200; ++i) world->createObject("Object" + std::to_string(i));
    for (int i = 0; i < 120; ++i) world->step(1.0f / 60.0f);  // warm up
    const uint64_t before = vesper::bench::allocationCount();
    for (auto _ : state) world->step(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoreFrame);

}  // namespace

BENCHMARK_MAIN();

// A stage played for the first time in a fresh world, as a player's first visit plays it: the
// stage loaded, its music read from the cache on the music thread, then the committed clear from
// the first frame on. Per frame: wall time and heap allocations (every thread's). The first frame
// (where the stage's components start, the end of its load) is set against the median frame; no
// frame after it may allocate (the main thread's allocations; the game service's worker's file
// work is counted apart), so pools and buffers must be filled when the stage loads.
//
// BM_HeadlessFrame: the same clear's frames headless, once heard (a tap takes the frame-stepped
// mix, as --audio-out does and as every headless run did before) and once unheard (nothing is
// mixed, the sources only move on).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace {

using vesper::bench::StageClear;
using vesper::bench::StageRun;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int64_t kLimit = 6000;

/// The calling thread's CPU time.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Waits until every score the loaded scene plays (its sources play when they wake, at the load)
/// is in memory (read from the cache, or rendered into it the first time), so its reading is not
/// counted as a frame's work.
void waitForMusic(vesper::World& world) {
    std::vector<vesper::AudioSource*> sources;
    world.findObjectsOfType(sources, true);
    for (vesper::AudioSource* s : sources)
        if (s->clip && s->clip->isScore() && s->isPlaying()) s->clip.asset->prepare();
}

void firstPlay(benchmark::State& state, const StageClear& clear) {
    for (auto _ : state) {
        {
            // Once with a throwaway world, so the music cache holds this stage's track.
            StageRun warm;
            std::string err;
            if (!warm.start(clear, err)) {
                state.SkipWithError(err.c_str());
                return;
            }
            waitForMusic(*warm.world);
        }
        StageRun run;
        std::string err;
        if (!run.start(clear, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        waitForMusic(*run.world);
        std::vector<double> times, cpuTimes;
        times.reserve(kLimit);
        cpuTimes.reserve(kLimit);
        int64_t allocatingFrames = 0;
        uint64_t allocs = 0, startAllocs = 0, winAllocs = 0;
        int64_t firstAllocating = -1;
        const bool tracing = std::getenv("VESPER_ALLOC_TRACE") != nullptr;
        vesper::bench::traceAllocations(true);
        const uint64_t allBefore = vesper::bench::allocationCount();
        uint64_t mainAllocs = 0;
        while (!run.won() && run.frame() < kLimit) {
            if (tracing) std::fprintf(stderr, "frame %zu\n", times.size());
            const uint64_t a = vesper::bench::threadAllocationCount();
            const auto t0 = Clock::now();
            const double c0 = threadCpuSeconds();
            run.world->step(kDt);
            times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            cpuTimes.push_back(threadCpuSeconds() - c0);
            const uint64_t n = vesper::bench::threadAllocationCount() - a;
            mainAllocs += n;
            // The first frame runs the stage's starts: part of its load, counted apart.
            if (times.size() == 1) {
                startAllocs = n;
                continue;
            }
            // The frame the win board shows in (the full save, the banner) is counted apart.
            if (run.won()) {
                winAllocs = n;
                break;
            }
            if (n > 0 && firstAllocating < 0) firstAllocating = run.frame();
            allocs += n;
            allocatingFrames += n > 0;
        }
        vesper::bench::traceAllocations(false);
        const uint64_t otherAllocs = vesper::bench::allocationCount() - allBefore - mainAllocs;
        if (!run.won()) {
            state.SkipWithError("the first play did not clear the stage");
            return;
        }
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        state.SetIterationTime(times.front());
        state.counters["first frame ms"] = times.front() * 1000;
        state.counters["median frame ms"] = median * 1000;
        state.counters["first / median"] = times.front() / median;
        // The same in the main thread's CPU time, which a loaded machine's waits do not inflate.
        std::vector<double> cpuSorted = cpuTimes;
        std::sort(cpuSorted.begin(), cpuSorted.end());
        const double cpuMedian = cpuSorted[cpuSorted.size() / 2];
        state.counters["first cpu ms"] = cpuTimes.front() * 1000;
        state.counters["median cpu ms"] = cpuMedian * 1000;
        state.counters["first / median cpu"] = cpuMedian > 0 ? cpuTimes.front() / cpuMedian : 0;
        state.counters["worst / median"] = sorted.back() / median;
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["allocs"] = static_cast<double>(allocs);
        state.counters["start allocs"] = static_cast<double>(startAllocs);
        state.counters["win allocs"] = static_cast<double>(winAllocs);
        // The game service's worker (the saved values' load and saves) and the music thread.
        state.counters["other threads' allocs"] = static_cast<double>(otherAllocs);
        state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
        state.counters["first allocating frame"] = static_cast<double>(firstAllocating);
    }
}

void headlessFrame(benchmark::State& state, bool heard) {
    const StageClear clear = vesper::bench::stageClears().front();
    for (auto _ : state) {
        StageRun run;
        std::string err;
        if (!run.start(clear, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        if (heard) run.world->system<vesper::AudioSystem>()->setTap([](const float*, int) {});
        waitForMusic(*run.world);
        double total = 0;
        int64_t frames = 0;
        uint64_t allocs = 0;
        while (!run.won() && run.frame() < kLimit) {
            const uint64_t a = vesper::bench::allocationCount();
            const auto t0 = Clock::now();
            run.world->step(kDt);
            total += std::chrono::duration<double>(Clock::now() - t0).count();
            // The music decoded as it plays (heard) must not allocate either.
            if (run.frame() > 1) allocs += vesper::bench::allocationCount() - a;
            ++frames;
        }
        state.SetIterationTime(total / static_cast<double>(frames));
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["allocs"] = static_cast<double>(allocs);
    }
}

const bool registered = [] {
    for (const StageClear& c : vesper::bench::stageClears())
        benchmark::RegisterBenchmark(("BM_StageFirstPlay/" + c.scene).c_str(),
                                     [c](benchmark::State& s) { firstPlay(s, c); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    for (const bool heard : {true, false})
        benchmark::RegisterBenchmark(heard ? "BM_HeadlessFrame/heard" : "BM_HeadlessFrame/unheard",
                                     [heard](benchmark::State& s) { headlessFrame(s, heard); })
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

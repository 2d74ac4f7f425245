// Every stage with a committed scripted clear, played as a player plays it: one warm-up pass of
// the whole clear, then the stage loaded again (as its replay button does) and the clear again,
// measured from the end of the countdown to the win board. Per frame: wall time of the simulation
// and of the draw-list build (Renderer::buildFrame, what a window's frame adds before the GPU),
// heap allocations counted at the allocator; the worst frame, and the worst around the win (the
// full save, in real time from the portal on). The benchmark fails unless the hero runs the stage
// and wins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "services/gameservices/LocalGameServices.h"

namespace {

using vesper::bench::StageClear;
using vesper::bench::StageRun;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int64_t kCountdownEnd = 200;  // the hero is freed near frame 180
constexpr int64_t kLimit = 6000;        // frames a clear may take
constexpr int64_t kAfterWin = 60;       // frames measured after the board shows (callbacks)

void stageClear(benchmark::State& state, const StageClear& clear) {
    for (auto _ : state) {
        StageRun run;
        std::string err;
        if (!run.start(clear, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        auto* renderer = run.world->system<vesper::Renderer>();
        auto frame = [&] {
            run.world->step(kDt);
            renderer->buildFrame();
        };
        while (!run.won() && run.frame() < kLimit) frame();
        if (!run.won()) {
            state.SkipWithError("the warm-up pass did not clear the stage");
            return;
        }
        for (int i = 0; i < kAfterWin; ++i) frame();
        // The warm pass's full save is still being written by the game service's worker: let it
        // finish at a player's pace (the board stays up meanwhile), so the measured pass counts
        // its own frames' allocations, not the worker's leftover file work.
        auto* service = run.world->system<vesper::LocalGameServices>();
        for (int i = 0; service && service->pendingCount() > 0 && i < 600; ++i) {
            const auto t0 = Clock::now();
            frame();
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        }

        if (!run.start(clear, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        while (run.frame() < kCountdownEnd) frame();
        const float startX = run.heroX();
        const uint64_t allocsBefore = vesper::bench::allocationCount();
        vesper::bench::traceAllocations(true);
        int64_t frames = 0, allocatingFrames = 0, wonAt = -1;
        uint64_t runningAllocs = 0;
        double total = 0, worst = 0, worstAtWin = 0;
        while (run.frame() < kLimit && (wonAt < 0 || frames < wonAt + kAfterWin)) {
            const uint64_t a = vesper::bench::allocationCount();
            const auto t0 = Clock::now();
            frame();
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            // From the portal on, frames keep a player's pace, 1/60 s of wall time each, so the
            // save's file work has the time it has in play before its callbacks fall due.
            if (run.ended()) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
            total += s;
            ++frames;
            if (wonAt < 0 && run.won()) wonAt = frames;
            if (wonAt < 0) {
                runningAllocs += vesper::bench::allocationCount() - a;
                allocatingFrames += vesper::bench::allocationCount() != a;
            }
            if (wonAt >= 0)
                worstAtWin = std::max(worstAtWin, s);
            else
                worst = std::max(worst, s);
        }
        vesper::bench::traceAllocations(false);
        const double allocs = static_cast<double>(vesper::bench::allocationCount() - allocsBefore);
        const float moved = run.heroX() - startX;
        if (wonAt < 0 || moved < 20) {
            state.SkipWithError("the measured pass did not run the stage to its win");
            return;
        }
        state.SetIterationTime(total / static_cast<double>(frames));
        state.counters["frames"] = static_cast<double>(wonAt);
        state.counters["hero moved"] = moved;
        // Running: the countdown's end to the board; the board's frame and the second after it
        // (the full save, the banner) are counted apart.
        state.counters["allocs/frame"] =
            static_cast<double>(runningAllocs) / static_cast<double>(wonAt);
        state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
        state.counters["win allocs"] = allocs - static_cast<double>(runningAllocs);
        state.counters["worst frame ms"] = worst * 1000;
        state.counters["win frame ms"] = worstAtWin * 1000;
    }
}

const bool registered = [] {
    for (const StageClear& c : vesper::bench::stageClears())
        benchmark::RegisterBenchmark(("BM_StageClear/" + c.scene).c_str(),
                                     [c](benchmark::State& s) { stageClear(s, c); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

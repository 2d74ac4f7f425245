// A board's check of a submitted run: the whole replay of a hard clear, from a fresh world to
// its verdict, as vesper-server makes it for every run it is sent. A run must be checked in well
// under 1/500 of the time it took to play (stage 1's clear: 26 s of play, so under 52 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/RunCheck.h"
#include "bench/support/BenchWorld.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace {

/// The recording the game saves for a hard clear of `stage` played from its committed script.
std::string hardClear(int stage) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("vesper-bench-runs-" + std::to_string(stage)))
            .string();
    std::filesystem::remove_all(dir);
    const std::string s = std::to_string(stage);
    const std::string cmd = "XDG_CONFIG_HOME=" + dir + "/cfg XDG_STATE_HOME=" + dir +
                            "/state XDG_CACHE_HOME=" + dir +
                            "/cache " VESPER_BINARY_DIR "/vesper --headless --scene Stage" + s +
                            " --difficulty 3 --input " +
                            vesper::bench::sourcePath("tests/fixtures/stage" + s + "_d3.txt") +
                            " --data-dir " + dir + "/game --player p1 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return {};
    char name[16];
    std::snprintf(name, sizeof name, "BestRun%02d", stage);
    std::string text = vesper::bench::readFile(dir + "/game/p1/" + name);
    std::filesystem::remove_all(dir);
    return text;
}

void checkClear(benchmark::State& state, int stage) {
    vesper::log::setQuiet(true);
    // As the server's replay threads do.
    vesper::shareDecodedAssets(true);
    const std::string run = hardClear(stage);
    if (run.empty()) {
        state.SkipWithError("the hard clear saved no recording");
        return;
    }
    const vesper::RunCheckSetup setup{vesper::bench::sourcePath("assets"),
                                      vesper::bench::benchMusicCacheDir()};
    double played = 0;
    for (auto _ : state) {
        const vesper::RunCheck check = vesper::checkRun(run, setup);
        if (!check.asRecorded) {
            state.SkipWithError("the replay did not clear as recorded");
            break;
        }
        played = check.recorded.frames / 60.0;
    }
    // Seconds of play checked a second of CPU time: the goal is over 500.
    state.counters["played_s"] = played;
    state.counters["played_per_s"] = benchmark::Counter(
        played * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CheckStage1Clear(benchmark::State& state) {
    checkClear(state, 1);
}
BENCHMARK(BM_CheckStage1Clear)->Iterations(20)->Unit(benchmark::kMillisecond);
void BM_CheckStage4Clear(benchmark::State& state) {
    checkClear(state, 4);
}
BENCHMARK(BM_CheckStage4Clear)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

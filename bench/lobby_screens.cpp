// Cost and allocations of a frame of the lobby's mastery and shop screens, both shown: every
// text refreshed each frame (levels, totals, descriptions, prices, counts), the owned colours
// and the selected skill checked, everything drawn into a painter that only counts.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/CountingPainter.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace {

using vesper::bench::CountingPainter;

constexpr const char* kScreens = R"({"objects": [
    {"name": "Store", "components": [{"type": "DataSaver", "fields": {
        "Gold": 1250, "Crystal": 75, "Mastery01": 3, "Mastery03": 2, "DashColorGPurchased": 1}}]},
    {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
    {"prefab": "MasteryScreen"},
    {"prefab": "ShopScreen"}]})";

void BM_LobbyScreensFrame(benchmark::State& state) {
    vesper::log::setQuiet(true);
    // Saves into the benchmarks' temporary folder, never the player's.
    vesper::Options o = vesper::bench::benchOptions();
    auto world = vesper::makeWorld(o);
    vesper::SceneFile file;
    std::string error;
    std::vector<vesper::GameObject*> roots;
    if (!file.parse(kScreens, "lobby screens", error) || !file.build(*world, roots, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (vesper::GameObject* r : roots) world->wake(*r);
    for (const char* screen : {"MasteryUI", "ShopUI"})
        world->findObject(screen)->getComponent<vesper::Canvas>()->setEnabled(true);
    CountingPainter painter;
    auto* layers = world->system<vesper::ScreenLayers>();
    auto step = [&] {
        world->step(1.0f / 60.0f);
        layers->drawAll(painter);
    };
    for (int i = 0; i < 120; ++i) step();  // warm up: the cloud load comes back, buffers grow
    const uint64_t before = vesper::bench::allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) /
        static_cast<double>(frames);
}
BENCHMARK(BM_LobbyScreensFrame)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

// Ten minutes of a camera panning right at a run's pace (6 units a second, 36000 frames of
// 1/60 s) over stage 1's four-layer background, and over the login background that clears:
// time per frame (background step plus building the frame's batches on the CPU), live sprites
// and scene objects at 1 and at 10 minutes, and heap allocations per frame. Both backgrounds
// recycle the sprites far beside the view: neither grows with the distance panned.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/scenery/BackgroundParalax.h"

namespace {

constexpr int kFrames = 36000;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 6.0f;  // world units a second

void pan(benchmark::State& state, const std::string& prefab, const std::string& type) {
    vesper::log::setQuiet(true);
    vesper::Options o = vesper::bench::benchOptions();
    auto world = vesper::makeWorld(o);
    const std::string scene = R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 3, -10]},
         "components": [{"type": "Camera"}]})" +
                              (prefab.empty() ? std::string()
                                              : R"(, {"prefab": ")" + prefab +
                                                    R"(", "transform": {"position": [0, 3, 0]},
         "overrides": {")" + type + R"(": {"playerCam": "@Cam"}}})") +
                              "]}";
    vesper::SceneFile file;
    std::string err;
    std::vector<vesper::GameObject*> roots;
    if (!file.parse(scene, "bench", err) || !file.build(*world, roots, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (vesper::GameObject* r : roots) world->wake(*r);
    vesper::GameObject* cam = world->findObject("Cam");
    auto* bg = world->findObjectOfType<vesper::BackgroundParalax>();
    auto* renderer = world->system<vesper::Renderer>();
    auto sprites = [&] {
        size_t n = 0;
        if (!bg) return n;
        for (const vesper::SpriteRow& row : bg->layers()) n += row.size();
        return n;
    };
    for (int i = 0; i < 60; ++i) {  // warm up: the renderer's font, the rows' first sprites
        world->step(kDt);
        renderer->buildFrame();
    }
    const uint64_t before = vesper::bench::allocationCount();
    vesper::bench::traceAllocations(true);
    int frame = 0;
    double sprites1 = 0, objects1 = 0;
    for (auto _ : state) {
        cam->transform().translate({kSpeed * kDt, 0, 0});
        world->step(kDt);
        renderer->buildFrame();
        ++frame;
        if (frame == kFrames / 10) {
            sprites1 = static_cast<double>(sprites());
            objects1 = static_cast<double>(world->objectCount());
        }
    }
    vesper::bench::traceAllocations(false);
    const auto allocs = static_cast<double>(vesper::bench::allocationCount() - before);
    state.counters["sprites at 1 min"] = sprites1;
    state.counters["objects at 1 min"] = objects1;
    state.counters["sprites at 10 min"] = static_cast<double>(sprites());
    state.counters["objects at 10 min"] = static_cast<double>(world->objectCount());
    state.counters["allocs/frame"] = allocs / static_cast<double>(state.iterations());
}

void BM_StageBackgroundPan(benchmark::State& state) {
    pan(state, "Background", "BackgroundParalax");
}
void BM_LoginBackgroundPan(benchmark::State& state) {
    pan(state, "LoginBackground", "LoginBackground");
}
// The same pan with no background: what the frame costs and allocates without it.
void BM_NoBackgroundPan(benchmark::State& state) {
    pan(state, "", "");
}
BENCHMARK(BM_NoBackgroundPan)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageBackgroundPan)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoginBackgroundPan)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

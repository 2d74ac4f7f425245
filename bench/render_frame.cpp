// Drawing frames. BM_RenderStage/<stage>: a real stage, as its committed clear plays it, drawn into
// a 1920 x 1080 window (under Xvfb, Mesa's llvmpipe) with the canvas upscaled into it and swapped:
// the time of the frame's drawing (draw-list build, GPU work, upscale, swap; the simulation is not
// timed), the draw calls it really makes, allocations per frame (ours, and all with the GL
// driver's). Needs a display; the timing includes walking the stack of each allocation.
// BM_RenderGallery200Sprites: the gallery map with 200 sprites drawn off screen, no window.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledMap.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

void BM_RenderGallery200Sprites(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::HeadlessGl gl;
    std::string err;
    if (!gl.create(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    {
        vesper::Options o = vesper::bench::benchOptions();
        auto world = vesper::makeWorld(o);
        auto* renderer = world->system<vesper::Renderer>();
        if (!renderer->initGpu(vesper::HeadlessGl::loader(), gl.isGles(), err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        vesper::GameObject& cam = world->createObject("Camera");
        cam.transform().setPosition({15, 8.5f, -10});
        cam.addComponent<vesper::Camera>();
        vesper::GameObject& map = world->createObject("Map");
        auto* tm = map.addComponent<vesper::TiledMap>();
        tm->map.asset = world->assets().load<vesper::TiledMapData>("map:Gallery", err);
        std::vector<vesper::SpriteRenderer*> sprites;
        const char* refs[3] = {"sprite:gallery#idle/0", "sprite:gallery#orb", "sprite:tiles#39"};
        for (int i = 0; i < 200; ++i) {
            vesper::GameObject& o = world->createObject("Sprite" + std::to_string(i));
            o.transform().setPosition(
                {1.0f + static_cast<float>(i % 28), 1.0f + static_cast<float>(i / 28) * 2, 0});
            auto* r = o.addComponent<vesper::SpriteRenderer>();
            r->sprite.asset = world->assets().load<vesper::Sprite>(refs[i % 3], err);
            r->sortingOrder = i % 4;
            r->flipX = i % 2 == 0;
            if (i % 10 == 0) r->outlineColor = vesper::Color::white();
            sprites.push_back(r);
        }
        for (int i = 0; i < 30; ++i) world->step(1.0f / 60.0f);  // warm up: uploads, buffers
        const uint64_t before = vesper::bench::allocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            // Everything moves a little, as in play.
            for (size_t i = 0; i < sprites.size(); ++i)
                sprites[i]->transform().translate(
                    {(frames + static_cast<int64_t>(i)) % 2 ? 0.0625f : -0.0625f, 0, 0});
            world->step(1.0f / 60.0f);
            vesper::gl::Finish();
            ++frames;
        }
        const auto& stats = renderer->stats();
        state.counters["draw calls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
        state.counters["allocs/frame"] =
            static_cast<double>(vesper::bench::allocationCount() - before) /
            static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_RenderGallery200Sprites)->Unit(benchmark::kMillisecond);

// The same frame built on the CPU only (sorting, culling, batching), without drawing.
void BM_BuildFrameGallery200Sprites(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::Options o = vesper::bench::benchOptions();
    auto world = vesper::makeWorld(o);
    std::string err;
    vesper::GameObject& cam = world->createObject("Camera");
    cam.transform().setPosition({15, 8.5f, -10});
    cam.addComponent<vesper::Camera>();
    vesper::GameObject& map = world->createObject("Map");
    map.addComponent<vesper::TiledMap>()->map.asset =
        world->assets().load<vesper::TiledMapData>("map:Gallery", err);
    for (int i = 0; i < 200; ++i) {
        vesper::GameObject& o = world->createObject("Sprite" + std::to_string(i));
        o.transform().setPosition(
            {1.0f + static_cast<float>(i % 28), 1.0f + static_cast<float>(i / 28) * 2, 0});
        auto* r = o.addComponent<vesper::SpriteRenderer>();
        r->sprite.asset = world->assets().load<vesper::Sprite>(
            i % 2 ? "sprite:gallery#orb" : "sprite:tiles#39", err);
        r->sortingOrder = i % 4;
    }
    auto* renderer = world->system<vesper::Renderer>();
    for (int i = 0; i < 10; ++i) renderer->buildFrame();
    const uint64_t before = vesper::bench::allocationCount();
    for (auto _ : state) renderer->buildFrame();
    state.counters["draw calls"] = renderer->stats().drawCalls;
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildFrameGallery200Sprites)->Unit(benchmark::kMicrosecond);

void renderStage(benchmark::State& state, const vesper::bench::StageClear& clear) {
    vesper::log::setQuiet(true);
    vesper::Window window;
    std::string err;
    if (!window.open("vesper bench", 1920, 1080, false, err)) {
        state.SkipWithError(("no window: " + err).c_str());
        return;
    }
    vesper::bench::StageRun run;
    if (!run.start(clear, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    auto* renderer = run.world->system<vesper::Renderer>();
    if (!renderer->initGpu(vesper::Window::loader(), window.isGles(), err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    int dw = 0, dh = 0;
    window.drawableSize(dw, dh);
    renderer->setWindow(dw, dh, window.width(), window.height());
    // Into the run (past the countdown, the first hazards), drawing as a window does.
    while (run.frame() < 600) {
        run.world->step(1.0f / 60.0f);
        window.swap();
    }
    const uint64_t before = vesper::bench::allocationCount();
    const uint64_t ownBefore = vesper::bench::ownAllocationCount();
    vesper::bench::traceAllocations(true);
    vesper::bench::attributeAllocations(true);
    double drawCalls = 0;
    int most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        renderer->setDrawing(false);
        run.world->step(1.0f / 60.0f);
        renderer->setDrawing(true);
        state.ResumeTiming();
        renderer->render();
        window.swap();
        vesper::gl::Finish();
        drawCalls += renderer->stats().drawCalls;
        most = std::max(most, renderer->stats().drawCalls);
    }
    vesper::bench::traceAllocations(false);
    vesper::bench::attributeAllocations(false);
    const auto n = static_cast<double>(state.iterations());
    state.counters["draw calls"] = drawCalls / n;
    state.counters["most draw calls"] = most;
    state.counters["drawable w"] = dw;
    state.counters["drawable h"] = dh;
    // The GL driver and the X client allocate on their own at every frame; ours are apart.
    state.counters["all allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) / n;
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::ownAllocationCount() - ownBefore) / n;
}

const bool registered = [] {
    for (const vesper::bench::StageClear& c : vesper::bench::stageClears())
        benchmark::RegisterBenchmark(("BM_RenderStage/" + c.scene).c_str(),
                                     [c](benchmark::State& s) { renderStage(s, c); })
            ->Iterations(1200)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

// One drawn frame of a full stage map with 200 sprites on screen: time per frame (the GPU is
// Mesa's llvmpipe when headless), draw calls, triangles and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::HeadlessGl gl;
    std::string err;
    if (!gl.create(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    {
        vesper::Options o;
        o.headless = true;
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
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The same frame built on the CPU only (sorting, culling, batching), without drawing.
void BM_BuildFrame(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::Options o;
    o.headless = true;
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
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

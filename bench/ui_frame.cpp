// Cost of a frame of the UI gallery while a finger drags the joystick and another the slider:
// layout, pointer routing, bound operations, looks and drawing (into a painter that only counts).
// And a frame of the login screen waiting on a sign-in that failed: the status line rewritten,
// the hero walking and wrapping, the fade (covering, in its first second).
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/CountingPainter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/frontend/LobbyUIManager.h"

namespace {

using vesper::bench::CountingPainter;

void BM_UIGalleryFrame(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::Options o = vesper::bench::benchOptions();
    auto world = vesper::makeWorld(o);
    if (!world->scenes().loadNow("UIGallery")) {
        state.SkipWithError("UIGallery did not load");
        return;
    }
    CountingPainter painter;
    auto* layers = world->system<vesper::ScreenLayers>();
    vesper::Input& in = world->input();
    using Phase = vesper::PointerEvent::Phase;
    in.queuePointer(1, Phase::Down, {48, 222});  // the joystick
    in.queuePointer(2, Phase::Down, {20, 114});  // the slider
    int frame = 0;
    auto step = [&] {
        const float t = static_cast<float>(frame++ % 60) / 60.0f;
        in.queuePointer(1, Phase::Move, {48 + 30 * t, 222});
        in.queuePointer(2, Phase::Move, {12 + 136 * t, 114});
        world->step(1.0f / 60.0f);
        layers->drawAll(painter);
    };
    for (int i = 0; i < 120; ++i) step();  // warm up
    const uint64_t before = vesper::bench::allocationCount();
    for (auto _ : state) step();
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) /
        static_cast<double>(state.iterations());
    state.counters["triangles/frame"] =
        static_cast<double>(painter.triangles) / static_cast<double>(frame);
}
BENCHMARK(BM_UIGalleryFrame);

void BM_LoginFrame(benchmark::State& state) {
    vesper::log::setQuiet(true);
    vesper::Options o = vesper::bench::benchOptions();
    o.serviceFaults.signInFails = true;  // the screen stays
    auto world = vesper::makeWorld(o);
    if (!world->scenes().loadNow("Login")) {
        state.SkipWithError("Login did not load");
        return;
    }
    CountingPainter painter;
    auto* layers = world->system<vesper::ScreenLayers>();
    auto step = [&] {
        world->step(1.0f / 60.0f);
        layers->drawAll(painter);
    };
    for (int i = 0; i < 10; ++i) step();  // warm up, the fade still covering
    uint64_t before = vesper::bench::allocationCount();
    int fadeFrames = 0;
    for (auto _ : state) {
        step();
        if (++fadeFrames == 40) {
            state.counters["allocs/frame while fading"] =
                static_cast<double>(vesper::bench::allocationCount() - before) / 40.0;
            for (int i = 0; i < 600; ++i) step();  // the sign-in fails, the cloud load ends
            before = vesper::bench::allocationCount();
        }
    }
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) /
        static_cast<double>(std::max<int64_t>(1, state.iterations() - 40));
}
BENCHMARK(BM_LoginFrame)->Iterations(2000);

// The lobby hub: the hero walking, the stage selection screen open and its texts refreshed every
// frame, the keyboard focus moving between its buttons.
void BM_LobbyFrame(benchmark::State& state) {
    vesper::log::setQuiet(true);
    auto world = vesper::makeWorld(vesper::bench::benchOptions());
    if (!world->scenes().loadNow("Lobby")) {
        state.SkipWithError("Lobby did not load");
        return;
    }
    CountingPainter painter;
    auto* layers = world->system<vesper::ScreenLayers>();
    vesper::Input& in = world->input();
    auto step = [&] {
        world->step(1.0f / 60.0f);
        layers->drawAll(painter);
    };
    in.queueKey(vesper::Input::keyCode("d"), true);
    for (int i = 0; i < 600; ++i) step();  // the data gate opens
    vesper::LobbyUIManager::instance->OpenGameStartPortalUI();
    vesper::LobbyUIManager::instance->ClickedStageChoose();
    for (int i = 0; i < 30; ++i) step();
    const uint64_t before = vesper::bench::allocationCount();
    int64_t frames = 0;
    const int arrows[] = {vesper::Input::keyCode("right"), vesper::Input::keyCode("down")};
    for (auto _ : state) {
        in.queueKey(arrows[frames % 2], frames % 4 < 2);
        step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(vesper::bench::allocationCount() - before) /
        static_cast<double>(std::max<int64_t>(1, frames));
}
BENCHMARK(BM_LobbyFrame)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

#include "app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/FrameLimiter.h"
#include "app/InstallPaths.h"
#include "app/RunLog.h"
#include "app/StartTrace.h"
#include "app/WindowMemory.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicCache.h"
#include "engine/core/FileOut.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/PageStorage.h"
#include "engine/data/Assets.h"
#include "engine/data/StateDump.h"
#include "engine/input/Input.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "game/data/ClockText.h"
#include "game/data/DesignRecords.h"
#include "game/frontend/AppLifecycle.h"
#include "game/frontend/DisplayOptions.h"
#include "game/run/RunRecorder.h"
#include "game/settings/DeviceSettings.h"
#include "services/Services.h"
#include "services/gameservices/AtomicFile.h"
#include "services/gameservices/GameServices.h"
#include "services/online/OnlineSync.h"

namespace vesper {

namespace {
constexpr float kHeadlessDt = 1.0f / 60.0f;
constexpr double kHeadlessLimit = 600.0;  // seconds of game time a headless run may take
constexpr float kMaxFrameDt = 1.0f / 3.0f;
}  // namespace

std::unique_ptr<World> makeWorld(const Options& o) {
    WorldConfig cfg;
    cfg.headless = o.headless;
    cfg.seed = o.seed;
    cfg.assetsDir = o.assetsDir;
    auto world = std::make_unique<World>(cfg);
    registerEngineTypes(world->types());
    registerServiceTypes(world->types());
    registerGameTypes(world->types());
    installEngine(*world, EngineSetup{o.headless, o.cacheDir});
    // A replay neither reads nor writes progress: it runs without the game service.
    installServices(*world,
                    ServiceSetup{o.dataDir, o.player, o.replayFile.empty(), o.serviceDiskThread});
    installGame(*world, GameSetup{o.difficulty, o.settingsPath});
    // vesper-server, from the command line or the device settings; without it everything stays
    // on this device.
    const std::string& service = o.service.empty() ? deviceSettings(*world).service : o.service;
    if (!service.empty()) {
        std::string error;
        if (!connectOnlineService(*world, service, error)) log::error(error);
    }
    applyServiceFaults(*world, o.serviceFaults);
    world->input().pinOnScreenControls(o.touch);
    return world;
}

namespace {
/// Once the replayed run has ended (or has run past its recording), says how it compares with
/// the recorded one: 0 when it ended the same way at the same lap time to the millisecond.
int reportReplay(const RunRecorder& recorder, const RunRecording& recorded, bool& reported) {
    const RunRecording& now = recorder.current();
    const bool overrun = recorder.frame() > recorded.frames + 60;
    if (!recorder.playbackEnded() && !overrun) return 0;
    reported = true;
    auto describe = [](bool ended, bool won, float lap) {
        char text[64];
        if (!ended)
            std::snprintf(text, sizeof text, "no end");
        else
            std::snprintf(text, sizeof text, "%s at %.3f s", won ? "clear" : "failed",
                          static_cast<double>(lap));
        return std::string(text);
    };
    const auto ms = [](float lap) { return leaderboardScore(lap); };
    const bool same = recorder.playbackEnded() && now.won == recorded.won &&
                      ms(now.lapTime) == ms(recorded.lapTime);
    const std::string mine = describe(recorder.playbackEnded(), now.won, now.lapTime);
    if (same) {
        log::info("replay: " + mine + ", as recorded");
        return 0;
    }
    log::error("replay: " + mine + ", recorded " + describe(true, recorded.won, recorded.lapTime));
    return 1;
}
}  // namespace

/// Everything one run of the game holds between its set-up, its frames and its end.
struct App::State {
    /// Closes the run's log after everything else is gone.
    struct RunLogCloser {
        bool open = false;
        ~RunLogCloser() {
            if (open) closeRunLog();
        }
    } runLog;
    Options o;
    bool pageHidden = false;
    // The GL contexts outlive the world, whose renderer frees its GPU objects in them.
    Window window;
    HeadlessGl offscreen;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    RunRecorder* recorder = nullptr;
    AudioSystem* audio = nullptr;
    RunRecording replay;
    bool replaying = false;
    bool replayReported = false;
    bool quit = false;
    bool screenshot = false;
    std::optional<WindowMemory> windowMemory;
    // The frame clock.
    bool fixedTime = true;
    float fixedDt = kHeadlessDt;
    uint64_t last = 0;
    double freq = 1.0;
    int64_t lastFrame = -1;  ///< a headless screenshot run's last frame; -1 for none
    int64_t frame = 0;
    int exitCode = 0;
    FrameLimiter limiter;
};

App::App(const Options& options) : s_(std::make_unique<State>()) {
    s_->o = options;
}

App::~App() = default;

int App::start() {
    State& s = *s_;
    Options& o = s.o;
    if (o.cacheDir.empty()) o.cacheDir = defaultMusicCacheDir();
    if (o.settingsPath.empty()) o.settingsPath = DeviceSettings::defaultPath();
    // An installed game reads the assets installed beside it, from any working folder.
    if (o.assetsDir.empty()) o.assetsDir = installedAssetsDir();
    std::string logPath, logError;
    if (!openRunLog(logPath, logError)) log::warning(logError);
    s.runLog.open = true;
    // The player name becomes a folder of the game service: refuse what could leave it.
    if (!o.player.empty() && !isValidServiceName(o.player)) {
        log::error("--player '" + o.player + "': a player name is 1 to 64 letters, digits, _ or -");
        return 2;
    }
    if (!o.service.empty()) {
        std::string error;
        if (!OnlineSync::checkUrl(o.service, error)) {
            log::error(error);
            return 2;
        }
    }
    // A replay starts the recorded stage at the recorded difficulty.
    RunRecording& replay = s.replay;
    if (!o.replayFile.empty()) {
        std::string text, err;
        if (files::readWhole(o.replayFile, text, err, RunRecording::kMaxBytes) !=
            files::ReadStatus::Ok) {
            log::error("--replay " + o.replayFile + ": " + (err.empty() ? "no such file" : err));
            return 2;
        }
        if (!RunRecording::parse(text, replay, err)) {
            log::error("--replay " + o.replayFile + ": " + err);
            return 2;
        }
        o.scene = "Stage" + std::to_string(replay.stage);
        o.difficulty = replay.difficulty;
    }
    // Output files are checked before the run, not found wrong at its end.
    if (!o.screenshot.empty()) {
        std::string err;
        if (!files::checkOutputTarget(o.screenshot, err)) {
            log::error("--screenshot " + err);
            return 2;
        }
    }
    s.world = makeWorld(o);
    World* world = s.world.get();
    startMark("world");
    // On-screen numbers follow the device's culture; saved values never do.
    world->culture() = NumberCulture::fromSystemLocale();
    s.renderer = world->system<Renderer>();
    s.recorder = world->system<RunRecorder>();
    Renderer* renderer = s.renderer;
    s.replaying = !o.replayFile.empty();
    if (s.replaying) {
        // Levels no skill can reach would make the hero run at any speed: not a run of ours.
        if (std::string err; !checkMasteryLevels(world->assets(), s.replay.mastery, err)) {
            log::error("--replay " + o.replayFile + ": " + err);
            return 2;
        }
        // The run is played as it was: forgiving jumps as they were then (for this run only).
        if (auto* settings = world->system<SettingsStore>())
            settings->edit().toggles[DisplayOptions::kForgivingJumps] = replay.forgivingJumps;
        s.recorder->play(replay);
    }

    if (!o.inputFile.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(o.inputFile, ec) &&
            !std::filesystem::is_regular_file(o.inputFile, ec)) {
            log::error("--input " + o.inputFile + " is not a file");
            return 2;
        }
        std::ifstream in(o.inputFile);
        if (!in) {
            log::error("cannot read the input script " + o.inputFile);
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        if (!world->input().loadScript(ss.str(), o.inputFile, err)) {
            log::error(err);
            return 2;
        }
    }

    s.audio = world->system<AudioSystem>();
    if (!o.audioOut.empty()) {
        std::string err;
        if (!o.headless) {
            log::error(
                "--audio-out needs --headless (the mix is recorded in step with the frames)");
            return 2;
        }
        if (!s.audio || !s.audio->recordTo(o.audioOut, err)) {
            log::error(err.empty() ? "--audio-out: no audio in this build" : err);
            return 2;
        }
    }

    s.screenshot = o.screenshotAt.has_value();
    if (!o.headless) {
        std::string err;
        Window& window = s.window;
        // --window wins over the size and fullscreen the settings file remembers, for this run.
        const DeviceSettings& device = deviceSettings(*world);
        const bool sized = o.windowWidth > 0;
        const int width = sized ? o.windowWidth : device.windowWidth;
        const int height = sized ? o.windowHeight : device.windowHeight;
        if (!window.open("Vesper", width, height, !sized && device.fullscreen, err, o.gl)) {
            log::error(err + " (run with --headless for no window)");
            return 1;
        }
        startMark("window");
        std::string icon;
        if (!world->assets().resolve("sprites/icon.png", icon, err) || !window.setIcon(icon, err))
            log::warning(err);
        if (!renderer->initGpu(Window::loader(), window.isGles(), err)) {
            log::error(err);
            return 1;
        }
        startMark("gpu");
        // The window's pictures are read back from the GPU: no second copy of the sprite sheets.
        renderer->setReleaseUploadedPixels(true);
        // A desktop without a touch screen shows the on-screen controls only after a touch.
        world->input().setTouchDevice(SDL_GetNumTouchDevices() > 0);
        world->mutableTime().refreshRate = window.refreshRate();
        s.windowMemory.emplace(world->system<SettingsStore>(), window.fullscreen(),
                               window.resizeCount());
        world->onPollInput = [&s] {
            // The options menu's FULLSCREEN asks through the renderer; F11 and Alt+Enter go on
            // in the window itself. Either way the toggle shows what the window is.
            if (const int wanted = s.renderer->takeFullscreenRequest(); wanted >= 0)
                s.window.setFullscreen(wanted == 1);
            s.renderer->setFullscreenShown(s.window.fullscreen());
            s.windowMemory->frame(static_cast<double>(SDL_GetPerformanceCounter()) /
                                      static_cast<double>(SDL_GetPerformanceFrequency()),
                                  s.window.fullscreen(), s.window.resizeCount(),
                                  s.window.windowedWidth(), s.window.windowedHeight());
            int dw = 0, dh = 0;
            s.window.drawableSize(dw, dh);
            s.renderer->setWindow(dw, dh, s.window.width(), s.window.height());
        };
    } else if (s.screenshot) {
        // Headless runs draw only for a screenshot, off screen, and only its frame.
        std::string err;
        if (!s.offscreen.create(err, o.gl) ||
            !renderer->initGpu(HeadlessGl::loader(), s.offscreen.isGles(), err)) {
            log::error("--screenshot " + o.screenshot + ": " + err);
            return 1;
        }
        renderer->setDrawing(false);
    }

    std::string start = o.scene;
    if (auto idx = parseInt(o.scene)) {
        const auto& table = world->scenes().buildTable();
        if (*idx < 0 || *idx >= static_cast<int>(table.size())) {
            log::error("--scene " + o.scene + ": no such build index" +
                       (table.empty() ? std::string(" (the build table is empty)")
                                      : " (0.." + std::to_string(table.size() - 1) + ")"));
            return 2;
        }
        start = table[static_cast<size_t>(*idx)];
    } else if (!world->assets().exists("scenes/" + start + ".json")) {
        log::error("--scene " + start + ": scene '" + start +
                   "' does not exist (no assets/scenes/" + start + ".json)");
        return 2;
    }
    if (!world->scenes().loadNow(start)) return 1;
    startMark("scene");

    // A recording replays only in the frames it was made in: fixed ones, in a window too.
    s.fixedTime = o.headless || o.dt.has_value() || world->input().hasScript() || s.replaying;
    s.fixedDt = o.dt.value_or(kHeadlessDt);
    s.last = SDL_GetPerformanceCounter();
    s.freq = static_cast<double>(SDL_GetPerformanceFrequency());

    // A headless screenshot run without --frames ends once the picture (and every dump) is out.
    if (o.headless && !o.frames && s.screenshot) {
        s.lastFrame = *o.screenshotAt;
        for (int64_t at : o.dumpAt) s.lastFrame = std::max(s.lastFrame, at);
    }
    return 0;
}

bool App::frame() {
    State& s = *s_;
    const Options& o = s.o;
    World* world = s.world.get();
    Renderer* renderer = s.renderer;
    const int64_t frame = s.frame;
    if (o.frames && frame >= *o.frames) return false;
    if (s.lastFrame >= 0 && frame > s.lastFrame) return false;
    if (o.headless && !o.frames && world->time().realTime >= kHeadlessLimit) return false;
    if (o.headless && s.screenshot) renderer->setDrawing(frame == *o.screenshotAt);
    // The platform's events come before the frame's time is taken: a return from the
    // background (or a regained focus) starts the clock afresh.
    bool clockReset = false;
    if (!o.headless) {
        s.window.pollEvents(world->input(), s.quit);
        if (world->input().appEventsQueued()) {
            clockReset = true;
            // Whatever the window remembers is written before the app may be ended.
            s.windowMemory->flush();
        }
    }
    float dt = s.fixedDt;
    if (!s.fixedTime) {
        const uint64_t now = SDL_GetPerformanceCounter();
        dt = frameTime(static_cast<double>(now - s.last) / s.freq, clockReset || frame == 0,
                       world->time().targetFrameRate, kMaxFrameDt);
        s.last = now;
    }
    world->step(dt);
    if (frame == 0) startMark("frame");
    if (s.screenshot && frame == *o.screenshotAt) {
        std::string err;
        if (!renderer->saveScreenshot(o.screenshot, err)) {
            log::error(err);
            s.exitCode = 1;
        }
    }
    for (int64_t at : o.dumpAt)
        if (at == frame) std::printf("%s\n", dumpStateLine(*world).c_str());
    std::fflush(stdout);
    if (s.replaying && !s.replayReported) {
        const int code = reportReplay(*s.recorder, s.replay, s.replayReported);
        if (code != 0) s.exitCode = code;
        // A headless replay ends with its run; a window stays on the board to be looked at.
        if (s.replayReported && o.headless && !o.frames && !s.screenshot) return false;
    }
    if (s.quit || world->quitRequested()) {
        // Said once, so a run that ends before its frames can tell a quit from a crash.
        log::info("quit at frame " + std::to_string(frame) +
                  (s.quit ? " (the window was closed)" : " (the game asked to quit)"));
        return false;
    }
    if (!o.headless) {
        s.window.swap();
        if (frame == 0) startMark("shown");
            // Vsync paces the frames where it works; elsewhere the limiter sleeps. A browser paces
            // them with its animation frames, and a sleep there would only spin.
#ifndef __EMSCRIPTEN__
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / s.freq;
        const double wait = s.limiter.frameShown(now, world->time().targetFrameRate);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
    }
    ++s.frame;
    return true;
}

int App::finish() {
    State& s = *s_;
    // Whatever ended the game (QUIT, the window's close box, the last frame), changes not saved
    // yet are saved now, before the settings and the game service finish their writes.
    s.world->applicationQuit();
    if (s.windowMemory) {
        s.windowMemory->flush();
        if (auto* store = s.world->system<SettingsStore>()) {
            store->finishWrites();
            store->logWriteErrors();
        }
    }
    if (s.audio) {
        std::string err;
        if (!s.audio->finishRecording(err)) {
            log::error(err);
            return 1;
        }
    }
    return s.exitCode;
}

int64_t App::framesRun() const {
    return s_->frame;
}

std::string App::dumpLine() const {
    return s_->world ? dumpStateLine(*s_->world) : std::string();
}

void App::pageHidden() {
    State& s = *s_;
    if (!s.world || s.pageHidden) return;
    s.pageHidden = true;
    // Keys and fingers down as the page went are up when it comes back.
    s.world->input().releaseAll();
    if (auto* lifecycle = s.world->system<AppLifecycle>()) lifecycle->goneAway();
    if (s.windowMemory) s.windowMemory->flush();
    page::storageChanged();
}

void App::pageShown() {
    State& s = *s_;
    if (!s.world || !s.pageHidden) return;
    s.pageHidden = false;
    s.world->input().queueAppEvent(AppEvent::Foreground);
}

int runApp(const Options& options) {
    App app(options);
    if (const int code = app.start(); code != 0) return code;
    while (app.frame()) {
    }
    return app.finish();
}

}  // namespace vesper

// vesper: the game. See README.md for the command line.
// SDL_main.h renames main where the platform starts the program itself (SDL_main on Android,
// called by SDL's Java activity; WinMain's wrapper on Windows); on Linux it changes nothing.
#include <SDL2/SDL_main.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/ui/UISystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

extern "C" void vesper_web_start();  // app/web/library.js

namespace {
vesper::App* pageApp = nullptr;  // the page's run, for window.vesper (app/web/library.js)
}  // namespace

extern "C" {
/// Frames the page's run has stepped.
EMSCRIPTEN_KEEPALIVE double vesper_frames() {
    return pageApp ? static_cast<double>(pageApp->framesRun()) : 0.0;
}
/// The state dump of the frame run last; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vesper_dump() {
    static std::string line;
    line = pageApp ? pageApp->dumpLine() : std::string();
    return line.c_str();
}
/// The page went out of sight or is being left (visibilitychange, pagehide).
EMSCRIPTEN_KEEPALIVE void vesper_page_hidden() {
    if (pageApp) pageApp->pageHidden();
}
/// The page is seen again.
EMSCRIPTEN_KEEPALIVE void vesper_page_shown() {
    if (pageApp) pageApp->pageShown();
}
}

// The page's safe area (page.js keeps it in window.vesperPage): left, bottom, right, top in CSS
// pixels, then the canvas's CSS width and height. 0 before the page has measured.
EM_JS(int, vesper_page_safe_area, (float* out), {
    var p = window.vesperPage;
    if (!p || !(p.width > 0) || !(p.height > 0)) return 0;
    for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = p.insets[i];
    HEAPF32[(out >> 2) + 4] = p.width;
    HEAPF32[(out >> 2) + 5] = p.height;
    return 1;
});

namespace {
/// The cut-outs of the phone's screen as the browser gives them (CSS env(safe-area-inset-*)),
/// in the canvas's logical pixels.
class PageSafeArea : public vesper::SafeAreaSource {
public:
    std::optional<vesper::Insets> insets(vesper::Vec2 canvas) override {
        float v[6];
        if (!vesper_page_safe_area(v) || (v[0] <= 0 && v[1] <= 0 && v[2] <= 0 && v[3] <= 0))
            return std::nullopt;
        const float sx = canvas.x / v[4], sy = canvas.y / v[5];
        return vesper::Insets{v[0] * sx, v[1] * sy, v[2] * sx, v[3] * sy};
    }
};

bool unpaced = false;  // fixed=1: the frames run as fast as the page can take them

/// The browser calls this once per animation frame; the page's run ends with the game's.
void browserFrame(void* arg) {
    auto* app = static_cast<vesper::App*>(arg);
    if (unpaced) {
        // A replay of fixed frames needs no clock: it steps again as soon as the browser has
        // had its turn (a message per frame, not an animation frame).
        unpaced = false;
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
    if (app->frame()) return;
    const int code = app->finish();
    emscripten_cancel_main_loop();
    pageApp = nullptr;
    delete app;
    emscripten_force_exit(code);
}
}  // namespace
#endif

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vesper::Options options;
    std::string error;
    if (!vesper::parseCommandLine(args, options, error)) {
        vesper::log::error(error + " (vesper --help lists the options)");
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", vesper::usageText());
        return 0;
    }
    if (options.version) {
        std::printf("vesper %s (commit %s)\n", vesper::buildVersion(), vesper::buildCommit());
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // A headless run (under node) keeps the plain loop; a page hands each frame back to the
    // browser, which calls the next one from its animation frames.
    if (!options.headless) {
        vesper_web_start();
        vesper::setPlatformSafeAreaSource([]() -> std::unique_ptr<vesper::SafeAreaSource> {
            return std::make_unique<PageSafeArea>();
        });
        unpaced = options.dt.has_value();
        // The canvas fills the page: the window is the page's size (in CSS pixels; SDL makes the
        // drawable the device's pixels), not the desktop's remembered one.
        double cssW = 0, cssH = 0;
        if (options.windowWidth <= 0 &&
            emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS &&
            cssW >= 1 && cssH >= 1) {
            options.windowWidth = static_cast<int>(cssW);
            options.windowHeight = static_cast<int>(cssH);
        }
        auto* app = new vesper::App(options);
        if (const int code = app->start(); code != 0) {
            delete app;
            return code;
        }
        pageApp = app;
        emscripten_set_main_loop_arg(browserFrame, app, 0, true);
        return 0;  // not reached: the main loop above never returns
    }
#endif
    return vesper::runApp(options);
}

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

namespace {
/// The browser calls this once per animation frame; the page's run ends with the game's.
void browserFrame(void* arg) {
    auto* app = static_cast<vesper::App*>(arg);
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

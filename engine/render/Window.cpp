#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL_image.h>
#endif

#include "engine/input/Input.h"

namespace vesper {

namespace {
void* sdlProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}
}  // namespace

gl::ProcLoader Window::loader() {
    return &sdlProc;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::applyPlatformHints() {
    // Android: the Back key arrives as a key ("AC Back", which Input reads as Escape) instead of
    // finishing the activity, and the game turns only between the two landscapes.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}

bool Window::open(const std::string& title, int width, int height, bool fullscreen,
                  std::string& error, GlApi api) {
    applyPlatformHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    // Desktop GL 3.3 core first, then GLES 3.0 (phones, some embedded drivers); --gl picks one.
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
#ifdef __EMSCRIPTEN__
    // A page has WebGL 2 only, which is OpenGL ES 3.0.
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#else
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#endif
    std::string lastError = "no OpenGL asked for";
    const GlAttempts wanted = glAttempts(api);
    for (const Attempt& a : attempts) {
        if (!(a.gles ? wanted.es : wanted.desktop)) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window_ = SDL_CreateWindow(
            title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
        if (!window_) {
            lastError = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = a.gles;
            break;
        }
        lastError = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        error = std::string("cannot open a window with ") +
                (!wanted.es        ? "OpenGL 3.3"
                 : !wanted.desktop ? "OpenGL ES 3.0"
                                   : "OpenGL 3.3 or OpenGL ES 3.0") +
                ": " + lastError;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Adaptive vsync where the driver has it, else plain vsync.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // As small as --window allows; the settings file refuses less.
    SDL_SetWindowMinimumSize(window_, 320, 180);
    windowedW_ = width;
    windowedH_ = height;
    if (fullscreen) setFullscreen(true);
    return true;
}

bool Window::setIcon(const std::string& pngPath, std::string& error) {
#ifdef __EMSCRIPTEN__
    return true;  // a page's icon is its own (index.html), not the canvas's
#else
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        error = "window icon " + pngPath + ": " + IMG_GetError();
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
#endif
}

void Window::showCursor(bool shown) {
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void Window::pollEvents(Input& input, bool& quit) {
    // The fullscreen keys of the frame just played, read through Input so that a scripted run
    // (--input) toggles it the same way.
    const bool alt = input.getKey("left alt") || input.getKey("right alt");
    if (input.getKeyDown("f11") || (alt && input.getKeyDown("return"))) toggleFullscreen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_CONTROLLERBUTTONDOWN:
                showCursor(false);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // A resting stick drifts a little; only a real push counts as play.
                if (e.caxis.value > 8000 || e.caxis.value < -8000) showCursor(false);
                break;
            // Touch screens raise mouse events too; those are not the mouse.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) showCursor(true);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID) showCursor(true);
                break;
            default:
                break;
        }
        if (e.type == SDL_QUIT) {
            quit = true;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.releaseAll();
            input.queueAppEvent(AppEvent::FocusLost);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            input.queueAppEvent(AppEvent::FocusGained);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            // A minimised window is a phone app in the background: the same way out and back.
            input.queueAppEvent(AppEvent::Background);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED) {
            input.queueAppEvent(AppEvent::Foreground);
        } else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
            input.queueAppEvent(AppEvent::Background);
        } else if (e.type == SDL_APP_WILLENTERFOREGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) {
            input.queueAppEvent(AppEvent::Foreground);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            sizeChanged();
        } else {
            input.handleEvent(e);
        }
    }
}

void Window::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    // Some window managers hand back the desktop's size on the way out: ask for ours again.
    if (!on) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

void Window::sizeChanged() {
    // The size fullscreen gives, and any event still in the queue from before a toggle, is not
    // the player's: only a windowed window at a new size is.
    if (fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0 || (w == windowedW_ && h == windowedH_)) return;
    windowedW_ = w;
    windowedH_ = h;
    ++resizeCount_;
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

int Window::refreshRate() const {
    if (!window_) return 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

}  // namespace vesper

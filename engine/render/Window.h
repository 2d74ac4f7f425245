#pragma once
// The desktop window: SDL video with an OpenGL 3.3 core context (OpenGL ES 3.0 where desktop GL
// is missing), vsync, events into Input, fullscreen toggles (F11, Alt+Enter).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

struct SDL_Window;

namespace vesper {

class Input;

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its GL context current; false with a one-line reason.
    bool open(const std::string& title, int width, int height, std::string& error);
    /// Reads pending platform events into `input`; sets `quit` when the window closes.
    void pollEvents(Input& input, bool& quit);
    void toggleFullscreen();
    /// Shows the frame the renderer drew.
    void swap();
    SDL_Window* handle() const { return window_; }
    bool isGles() const { return gles_; }
    static gl::ProcLoader loader();
    /// Refresh rate in Hz of the current display mode of the window's display; 0 when unknown
    /// (no window, or a display that reports none, as virtual ones do).
    int refreshRate() const;
    /// Window size in screen coordinates (what pointer events use).
    int width() const;
    int height() const;
    /// Size of the GL drawable in pixels (differs from width/height on high-DPI screens).
    void drawableSize(int& w, int& h) const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
};

}  // namespace vesper

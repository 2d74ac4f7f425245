#pragma once
// The desktop window: SDL video with an OpenGL 3.3 core context (OpenGL ES 3.0 where desktop GL
// is missing), vsync, events into Input, fullscreen toggles (F11, Alt+Enter), the icon, and the
// mouse cursor hidden while the keyboard or a gamepad plays.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/GlApi.h"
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

    /// Opens the window (`width` x `height` when windowed, desktop fullscreen when `fullscreen`)
    /// and makes its GL context current; false with a one-line reason.
    bool open(const std::string& title, int width, int height, bool fullscreen, std::string& error,
              GlApi api = GlApi::Automatic);
    /// Reads pending platform events into `input`; sets `quit` when the window closes.
    void pollEvents(Input& input, bool& quit);
    /// Desktop fullscreen on or off; leaving it brings the windowed size back.
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    /// The size the window has when not fullscreen (the last one the player gave it).
    int windowedWidth() const { return windowedW_; }
    int windowedHeight() const { return windowedH_; }
    /// Counts the player's resizes of the windowed window (not fullscreen's own size changes).
    uint32_t resizeCount() const { return resizeCount_; }
    /// Sets the window's icon from a PNG; false with a one-line reason.
    bool setIcon(const std::string& pngPath, std::string& error);
    /// The mouse cursor shows only while the mouse is what the player uses: keys and gamepad
    /// hide it, moving or clicking the mouse shows it again.
    bool cursorShown() const { return cursorShown_; }
    /// Shows the frame the renderer drew.
    void swap();
    SDL_Window* handle() const { return window_; }
    bool isGles() const { return gles_; }
    static gl::ProcLoader loader();
    /// The phone's hints, set before video starts: the Back key trapped (never quits the app),
    /// landscape only. open() sets them.
    static void applyPlatformHints();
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
    int windowedW_ = 0;
    int windowedH_ = 0;
    uint32_t resizeCount_ = 0;
    bool cursorShown_ = true;
    void showCursor(bool shown);
    void sizeChanged();
};

}  // namespace vesper

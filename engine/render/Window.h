#pragma once
// The desktop window: SDL video, events into Input, fullscreen toggles (F11, Alt+Enter).
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace vesper {

class Input;

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open(const std::string& title, int width, int height, std::string& error);
    /// Reads pending platform events into `input`; sets `quit` when the window closes.
    void pollEvents(Input& input, bool& quit);
    void toggleFullscreen();
    /// Shows the frame (until the renderer draws, a clear colour).
    void present(Color clear);
    SDL_Window* handle() const { return window_; }
    int width() const;
    int height() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace vesper

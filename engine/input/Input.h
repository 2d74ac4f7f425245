#pragma once
// Keyboard state by the names SDL gives keys, lower case ("a", "space", "left shift"), and
// scripted input for replays (--input FILE). Held, pressed-this-frame and released-this-frame.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace vesper {

/// One line of an input script.
struct ScriptEvent {
    enum class Kind { Key, Stick, Tap, Touch };
    int64_t frame = 0;
    Kind kind = Kind::Key;
    std::string name;   ///< key name (Key) or object path (Tap)
    std::string phase;  ///< "down" / "up" (Key), "down" / "move" / "up" (Touch)
    float x = 0, y = 0; ///< stick deflection or touch position in logical pixels
    int line = 0;
};

class Input {
public:
    static constexpr int kKeyCount = 512;

    /// Key code of an SDL key name (any case); -1 if SDL knows no such key.
    static int keyCode(std::string_view name);

    bool getKey(std::string_view name) const { return held(cachedCode(name)); }
    bool getKeyDown(std::string_view name) const { return pressed(cachedCode(name)); }
    bool getKeyUp(std::string_view name) const { return released(cachedCode(name)); }
    bool held(int code) const { return code >= 0 && code < kKeyCount && held_[static_cast<size_t>(code)]; }
    bool pressed(int code) const {
        return code >= 0 && code < kKeyCount && pressedFrame_[static_cast<size_t>(code)] == frame_;
    }
    bool released(int code) const {
        return code >= 0 && code < kKeyCount && releasedFrame_[static_cast<size_t>(code)] == frame_;
    }
    /// True if any key changed this frame (the on-screen controls hide for keyboard play).
    bool anyKeyPressed() const { return anyPressed_; }

    /// Takes a platform event (keys; pointers and gamepads as the input layer grows). Returns
    /// true if it was used.
    bool handleEvent(const SDL_Event& event);
    /// How window pixels map to logical canvas pixels: logical = (window - offset) / scale.
    void setScreenMapping(float scale, Vec2 offset) {
        screenScale_ = scale > 0 ? scale : 1;
        screenOffset_ = offset;
    }
    Vec2 toLogical(Vec2 windowPixels) const { return (windowPixels - screenOffset_) / screenScale_; }

    /// A key went down or up (from the platform); counts from the next beginFrame.
    void queueKey(int code, bool down);
    /// Releases every held key (the window lost focus).
    void releaseAll();

    /// Parses a script: "@FRAME key NAME down|up", "@FRAME stick X Y", "@FRAME tap PATH",
    /// "@FRAME touch X Y down|move|up"; '#' starts a comment. Errors name `label` and the line.
    bool loadScript(const std::string& text, const std::string& label, std::string& error);
    bool hasScript() const { return scripted_; }
    /// Non-key events of this frame's script lines (stick, tap, touch), for the UI layer.
    const std::vector<ScriptEvent>& frameEvents() const { return frameEvents_; }

    /// Applies queued keys and this frame's script lines.
    void beginFrame(int64_t frame);
    int64_t frame() const { return frame_; }

private:
    int cachedCode(std::string_view name) const;

    std::array<bool, kKeyCount> held_{};
    std::array<int64_t, kKeyCount> pressedFrame_;
    std::array<int64_t, kKeyCount> releasedFrame_;
    std::vector<std::pair<int, bool>> queued_;
    std::vector<ScriptEvent> script_;
    size_t scriptPos_ = 0;
    bool scripted_ = false;
    std::vector<ScriptEvent> frameEvents_;
    int64_t frame_ = -1;
    bool anyPressed_ = false;
    mutable std::vector<std::pair<std::string, int>> nameCache_;
    float screenScale_ = 1;
    Vec2 screenOffset_{};

public:
    Input() {
        pressedFrame_.fill(-2);
        releasedFrame_.fill(-2);
        queued_.reserve(32);
        frameEvents_.reserve(16);
    }
};

}  // namespace vesper

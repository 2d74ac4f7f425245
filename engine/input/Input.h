#pragma once
// Everything the player does, gathered once per frame: keyboard keys by the names SDL gives them,
// lower case ("a", "space", "left shift"); mouse and touch pointers in logical canvas pixels; SDL
// game controllers (left stick, d-pad and buttons); and scripted input for replays (--input FILE).
// Platform events are queued as they arrive and take effect at the next beginFrame, so a frame
// sees one consistent state: held, pressed-this-frame and released-this-frame.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace vesper {

/// One line of an input script.
struct ScriptEvent {
    enum class Kind { Key, Button, Stick, Tap, Touch, Gamepad, App };
    int64_t frame = 0;
    Kind kind = Kind::Key;
    std::string name;    ///< key name (Key), gamepad button (Button) or object path (Tap)
    std::string phase;   ///< "down" / "up" (Key, Button), "down" / "move" / "up" (Touch), "plug" /
                         ///< "unplug" (Gamepad)
    float x = 0, y = 0;  ///< stick deflection or touch position in logical pixels
    int finger = 0;      ///< Touch: the script's finger (0 when the line names none)
    int line = 0;
};

/// The application's life on its platform: the window lost or regained the focus, the app went
/// to the background (a phone's home button, a minimised window) or came back.
enum class AppEvent { FocusLost, FocusGained, Background, Foreground };

/// A pointer (mouse button, finger or scripted touch) went down, moved while down, went up, or
/// was taken away without a release (the window lost focus).
struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    int64_t id = 0;  ///< kMousePointer, kScriptPointer or the platform's finger id
    Phase phase = Phase::Down;
    Vec2 pos;  ///< logical canvas pixels, origin top-left, y down
};

class Input {
public:
    static constexpr int kKeyCount = 512;
    static constexpr int kGamepadButtonCount = 21;  ///< SDL_CONTROLLER_BUTTON_MAX of SDL 2.26
    static constexpr int64_t kMousePointer = -1;
    static constexpr int64_t kScriptPointer = -2;  ///< scripted finger 0; finger N is -2 - N
    static constexpr int kMaxScriptFinger = 9;
    static constexpr int64_t scriptPointer(int finger) { return kScriptPointer - finger; }
    static constexpr bool isScriptPointer(int64_t id) {
        return id <= kScriptPointer && id >= kScriptPointer - kMaxScriptFinger;
    }
    /// Stick deflections below this (0..1 of full travel) count as centred.
    static constexpr float kGamepadDeadZone = 0.25f;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Keyboard ---------------------------------------------------------------------------------
    /// Key code of an SDL key name (any case); -1 if SDL knows no such key.
    static int keyCode(std::string_view name);
    /// The lower-case name of key `code` ("space", "left shift"); empty for no key.
    static std::string keyName(int code);
    /// The first key pressed in this frame, or -1.
    int firstPressedKey() const;

    bool getKey(std::string_view name) const { return held(cachedCode(name)); }
    bool getKeyDown(std::string_view name) const { return pressed(cachedCode(name)); }
    bool getKeyUp(std::string_view name) const { return released(cachedCode(name)); }
    bool held(int code) const {
        return code >= 0 && code < kKeyCount && held_[static_cast<size_t>(code)];
    }
    bool pressed(int code) const {
        return code >= 0 && code < kKeyCount && pressedFrame_[static_cast<size_t>(code)] == frame_;
    }
    bool released(int code) const {
        return code >= 0 && code < kKeyCount && releasedFrame_[static_cast<size_t>(code)] == frame_;
    }
    /// True if any key went down this frame.
    bool anyKeyPressed() const { return anyPressed_; }

    /// A key went down or up (from the platform); counts from the next beginFrame.
    void queueKey(int code, bool down);
    /// Releases every held key, cancels every pointer and lets go of the gamepad (the window
    /// lost focus).
    void releaseAll();

    // Pointers ---------------------------------------------------------------------------------
    /// This frame's pointer events in the order they happened (platform first, then script).
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    /// A pointer event in logical pixels; counts from the next beginFrame.
    void queuePointer(int64_t id, PointerEvent::Phase phase, Vec2 logicalPos);

    /// How window pixels map to logical canvas pixels: logical = (window - offset) / scale. The
    /// window coordinates are those SDL reports for the mouse.
    void setScreenMapping(float scale, Vec2 offset) {
        screenScale_ = scale > 0 ? scale : 1;
        screenOffset_ = offset;
    }
    Vec2 toLogical(Vec2 windowPixels) const {
        return (windowPixels - screenOffset_) / screenScale_;
    }
    /// Window size for touch positions (SDL reports fingers as 0..1 of the window) when the event
    /// does not name a window SDL still knows.
    void setWindowSize(Vec2 size) { windowSize_ = size; }

    // Gamepad ----------------------------------------------------------------------------------
    /// Opens SDL's game controller subsystem and every controller plugged in now or later
    /// (windowed runs; headless runs never touch devices).
    void enableGamepads();
    /// Button index of an SDL controller button name ("a", "b", "x", "y", "start", "dpup" ...);
    /// -1 for an unknown name.
    static int gamepadButtonCode(std::string_view name);
    /// SDL's name of gamepad button `button` ("a", "leftshoulder"); empty for no button.
    static std::string gamepadButtonName(int button);
    /// The first gamepad button pressed in this frame, or -1.
    int firstPressedGamepadButton() const;
    bool gamepadHeld(int button) const;
    bool gamepadPressed(int button) const;
    bool gamepadReleased(int button) const;
    /// Left stick and d-pad as one deflection, each axis -1..1, y up; the d-pad wins while held;
    /// exactly (0, 0) when centred.
    Vec2 gamepadStick() const { return stick_; }
    /// The player is playing with a gamepad: set by its buttons and stick, cleared by any touch
    /// or click (the on-screen controls hide in between).
    bool gamepadInUse() const { return gamepadInUse_; }
    /// Whether on-screen touch controls should show: on a touch device from the start, after
    /// any finger touch (or scripted touch, tap or stick); not while the keyboard or a gamepad
    /// plays (a key press or gamepad use hides them until the next touch).
    bool onScreenControlsShown() const { return onScreenControls_; }
    /// Windowed runs say whether the machine has a touch screen; headless runs play as a phone.
    void setTouchDevice(bool touch) { onScreenControls_ = touch || controlsPinned_; }
    /// Keeps the on-screen controls shown whatever plays (`--touch`): a phone's layout for
    /// screenshots and checks of what the controls cover, with key and gamepad scripts.
    void pinOnScreenControls(bool on) {
        controlsPinned_ = on;
        if (on) onScreenControls_ = true;
    }
    /// A button or axis event from the platform (tests feed SDL events the same way).
    void queueGamepadButton(int button, bool down);
    /// Axis 0 left x, 1 left y (SDL's: y grows downwards), value -32768..32767.
    void queueGamepadAxis(int axis, int value);
    /// Gamepads plugged in or pulled out: the serial counts the changes, the notice says the
    /// latest ("GAMEPAD CONNECTED: name", "GAMEPAD DISCONNECTED"); the device toast shows it.
    uint32_t gamepadNoticeSerial() const { return gamepadNoticeSerial_; }
    const std::string& gamepadNotice() const { return gamepadNotice_; }

    // The application's life ------------------------------------------------------------------
    /// A focus or background change from the platform; counts from the next beginFrame.
    void queueAppEvent(AppEvent e) { queuedApp_.push_back(e); }
    /// Changes queued for the next frame (the frame loop resets its clock on a return).
    bool appEventsQueued() const { return !queuedApp_.empty(); }
    /// This frame's focus and background changes, in order (platform first, then script).
    const std::vector<AppEvent>& appEvents() const { return appEvents_; }
    /// The app is away: between a focus loss or a move to the background and the return.
    bool appAway() const { return appAway_; }

    // Platform and script ----------------------------------------------------------------------
    /// Takes a platform event (keys, mouse, touch, game controllers). Returns true if it was used.
    bool handleEvent(const SDL_Event& event);

    /// Parses a script: "@FRAME key NAME down|up", "@FRAME stick X Y", "@FRAME tap PATH",
    /// "@FRAME touch [ID] X Y down|move|up" (fingers 0 to 9, each its own pointer; without an ID
    /// finger 0), "@FRAME gamepad plug|unplug" (a virtual SDL controller, seen only where gamepads
    /// are on: windowed runs), "@FRAME focus lost|gained", "@FRAME app background|foreground";
    /// '#' starts a comment. Errors name `label` and the line.
    bool loadScript(const std::string& text, const std::string& label, std::string& error);
    bool hasScript() const { return scripted_; }
    /// Non-key events of this frame's script lines (stick, tap, touch), for the UI layer. Touch
    /// lines also arrive as pointer events (id scriptPointer(finger)).
    const std::vector<ScriptEvent>& frameEvents() const { return frameEvents_; }

    /// Applies queued events and this frame's script lines.
    void beginFrame(int64_t frame);
    int64_t frame() const { return frame_; }

private:
    int cachedCode(std::string_view name) const;
    void updateStick();

    std::array<bool, kKeyCount> held_{};
    std::array<int64_t, kKeyCount> pressedFrame_;
    std::array<int64_t, kKeyCount> releasedFrame_;
    std::vector<std::pair<int, bool>> queued_;
    std::vector<AppEvent> queuedApp_;
    std::vector<AppEvent> appEvents_;
    bool appAway_ = false;
    std::vector<ScriptEvent> script_;
    size_t scriptPos_ = 0;
    bool scripted_ = false;
    std::vector<ScriptEvent> frameEvents_;
    int scriptPad_ = -1;  // device index of the script's virtual controller while plugged in
    int64_t frame_ = -1;
    bool anyPressed_ = false;
    mutable std::vector<std::pair<std::string, int>> nameCache_;
    float screenScale_ = 1;
    Vec2 screenOffset_{};
    Vec2 windowSize_{480, 270};

    struct DownPointer {
        int64_t id;
        Vec2 pos;
    };
    std::vector<PointerEvent> queuedPointers_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<DownPointer> downPointers_;  // platform pointers held now (to cancel on focus loss)

    struct GamepadEvent {
        bool isAxis;
        int index;
        int value;
    };
    std::vector<GamepadEvent> queuedGamepad_;
    std::array<bool, kGamepadButtonCount> padHeld_{};
    std::array<int64_t, kGamepadButtonCount> padPressedFrame_;
    std::array<int64_t, kGamepadButtonCount> padReleasedFrame_;
    float axisX_ = 0, axisY_ = 0;  // left stick, -1..1, SDL's y direction
    Vec2 stick_{};
    bool gamepadInUse_ = false;
    bool onScreenControls_ = true;
    bool controlsPinned_ = false;
    bool gamepadsEnabled_ = false;
    std::vector<std::pair<int32_t, _SDL_GameController*>> controllers_;  // instance id, handle
    uint32_t gamepadNoticeSerial_ = 0;
    std::string gamepadNotice_;
    void noticeGamepad(const char* what, const char* name);
};

}  // namespace vesper

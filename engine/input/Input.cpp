/*
 * Gathers keyboard, mouse, touch, gamepad and scripted input and turns it into state that holds
 * still for a whole frame. handleEvent, the queue methods and releaseAll append to queues as
 * events arrive; beginFrame drains them, updates what is held and stamps presses and releases with
 * the frame number. Scripted events from loadScript are released inside beginFrame before the key
 * and gamepad queues are applied, so they take effect in the very frame they name. The same pass
 * decides whether the gamepad is in use and whether the on-screen controls show.
 */
#include "engine/input/Input.h"

#include <cctype>

#include <SDL2/SDL.h>

#include <algorithm>
#include <sstream>

#include "engine/core/NumberText.h"

namespace vesper {

namespace {
constexpr int kAxisLeftX = SDL_CONTROLLER_AXIS_LEFTX;
constexpr int kAxisLeftY = SDL_CONTROLLER_AXIS_LEFTY;
// SDL's button numbers serve as indices, and queueGamepadButton drops numbers from
// kGamepadButtonCount on. A smaller count would silently lose buttons.
static_assert(SDL_CONTROLLER_BUTTON_MAX <= Input::kGamepadButtonCount);

// SDL's range is lopsided: -32768 / 32767 lies slightly below -1, hence the clamp.
float axisValue(int raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}
}  // namespace

Input::Input() {
    // A press test compares the stamp with frame_, so the start value must match no frame counted
    // from 0. Zero would make every key look pressed in frame 0.
    pressedFrame_.fill(-2);
    releasedFrame_.fill(-2);
    padPressedFrame_.fill(-2);
    padReleasedFrame_.fill(-2);
    // clear() keeps a vector's capacity, so frames with no more events than reserved here do not
    // allocate.
    queued_.reserve(32);
    frameEvents_.reserve(16);
    queuedPointers_.reserve(32);
    pointerEvents_.reserve(32);
    downPointers_.reserve(8);
    queuedApp_.reserve(8);
    appEvents_.reserve(8);
    queuedGamepad_.reserve(64);
}

// The order matters: handles are closed and the virtual device is detached while the subsystem is
// still up. SDL counts subsystem starts, so the quit runs only if enableGamepads succeeded, to
// balance that one start.
Input::~Input() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    if (scriptPad_ >= 0) SDL_JoystickDetachVirtual(scriptPad_);
    if (gamepadsEnabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Copies the name because SDL wants a terminated string, which a string_view does not promise. SDL
// ignores case here, so the lower-case text from keyName finds its key again.
int Input::keyCode(std::string_view name) {
    std::string n(name);
    SDL_Scancode sc = SDL_GetScancodeFromName(n.c_str());
    return sc == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(sc);
}

std::string Input::keyName(int code) {
    // 0 is SDL's unknown key and gets an empty name, as do codes out of range.
    if (code <= 0 || code >= kKeyCount) return {};
    std::string n = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII letters;
    // hence the detour through unsigned char.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// Several keys pressed in one frame yield the lowest code, not the first one struck. anyPressed_
// spares the scan in frames without a new press.
int Input::firstPressedKey() const {
    if (!anyPressed_) return -1;
    for (int c = 0; c < kKeyCount; ++c)
        if (pressed(c)) return c;
    return -1;
}

// A linear search over the names asked for so far; a hit needs neither a string copy nor SDL.
// Unknown names are stored too, with -1, so they are looked up in SDL just once.
int Input::cachedCode(std::string_view name) const {
    for (const auto& [n, c] : nameCache_)
        if (n == name) return c;
    const int c = keyCode(name);
    nameCache_.emplace_back(std::string(name), c);
    return c;
}

bool Input::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is swallowed but still reported as handled.
            if (!e.key.repeat) queueKey(static_cast<int>(e.key.keysym.scancode), true);
            return true;
        case SDL_KEYUP:
            queueKey(static_cast<int>(e.key.keysym.scancode), false);
            return true;

        // Touches also arrive as synthesised mouse events; those are dropped so a finger counts
        // once.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            queuePointer(
                kMousePointer,
                e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                toLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            return true;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is down, so hovering produces no Move
            // events.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                return false;
            queuePointer(
                kMousePointer, PointerEvent::Phase::Move,
                toLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            return true;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled to its
            // size first: 0.5 across a window 1280 wide is 640, which toLogical then converts.
            // windowSize_ serves when the event names no window that can be found.
            Vec2 size = windowSize_;
            if (SDL_Window* w =
                    e.tfinger.windowID ? SDL_GetWindowFromID(e.tfinger.windowID) : nullptr) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(w, &ww, &wh);
                size = {static_cast<float>(ww), static_cast<float>(wh)};
            }
            const auto phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                               : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                        : PointerEvent::Phase::Move;
            queuePointer(static_cast<int64_t>(e.tfinger.fingerId), phase,
                         toLogical({e.tfinger.x * size.x, e.tfinger.y * size.y}));
            return true;
        }

        case SDL_CONTROLLERDEVICEADDED:
            if (gamepadsEnabled_) {
                // On arrival `which` is a device index, but on removal it is an instance id. The
                // instance id is therefore what gets stored, and the removal case compares against
                // it.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    bool known = false;
                    for (auto& [i, p] : controllers_) known = known || i == id;
                    if (known) {
                        // Opening a controller that is already open returns the same handle with
                        // one more reference. This close gives back that extra reference and
                        // leaves the stored handle open.
                        SDL_GameControllerClose(pad);
                    } else {
                        controllers_.emplace_back(id, pad);
                        noticeGamepad("GAMEPAD CONNECTED", SDL_GameControllerName(pad));
                    }
                }
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            for (size_t i = 0; i < controllers_.size(); ++i) {
                if (controllers_[i].first != e.cdevice.which) continue;
                SDL_GameControllerClose(controllers_[i].second);
                noticeGamepad("GAMEPAD DISCONNECTED", nullptr);
                controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            // A pulled gamepad must not leave buttons held or the stick deflected.
            for (int b = 0; b < kGamepadButtonCount; ++b)
                if (padHeld_[static_cast<size_t>(b)]) queuedGamepad_.push_back({false, b, 0});
            // Queued like the button releases above, so the change goes through beginFrame, which
            // stamps the releases with a frame and recomputes the stick.
            queuedGamepad_.push_back({true, kAxisLeftX, 0});
            queuedGamepad_.push_back({true, kAxisLeftY, 0});
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            queueGamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis != kAxisLeftX && e.caxis.axis != kAxisLeftY) return false;
            queueGamepadAxis(e.caxis.axis, e.caxis.value);
            return true;
        default:
            return false;
    }
}

// Codes out of range, including the -1 of an unknown name, are dropped here because beginFrame
// uses the code as an index without another check.
void Input::queueKey(int code, bool down) {
    if (code < 0 || code >= kKeyCount) return;
    // Android's Back key (SDL's "AC Back") is Escape everywhere: back on a screen, the options
    // menu in a stage and in the lobby. The window traps it, so it never closes the app.
    if (code == SDL_SCANCODE_AC_BACK) code = SDL_SCANCODE_ESCAPE;
    queued_.emplace_back(code, down);
}

void Input::queuePointer(int64_t id, PointerEvent::Phase phase, Vec2 logicalPos) {
    queuedPointers_.push_back({id, phase, logicalPos});
}

// Lets go of everything held, for example when the player can no longer send the matching
// releases. It merely queues, so the keys still read as held until the next beginFrame. Pointers
// end with Cancel instead of Up, at their last known position, so a reader can tell this from a
// real lift.
void Input::releaseAll() {
    for (int i = 0; i < kKeyCount; ++i)
        if (held_[static_cast<size_t>(i)]) queueKey(i, false);
    for (const DownPointer& p : downPointers_)
        queuePointer(p.id, PointerEvent::Phase::Cancel, p.pos);
    for (int b = 0; b < kGamepadButtonCount; ++b)
        if (padHeld_[static_cast<size_t>(b)]) queueGamepadButton(b, false);
    queueGamepadAxis(kAxisLeftX, 0);
    queueGamepadAxis(kAxisLeftY, 0);
}

// May be called repeatedly. If SDL fails to start the subsystem the flag stays false, so a later
// call tries again and the destructor has nothing to undo.
void Input::enableGamepads() {
    if (gamepadsEnabled_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no controllers on this platform
    gamepadsEnabled_ = true;
    // Controllers already plugged in also raise SDL_CONTROLLERDEVICEADDED; they open then.
}

void Input::noticeGamepad(const char* what, const char* name) {
    gamepadNotice_ = what;
    if (name && name[0]) {
        // Device names can be long ("Xbox Series X Controller ..."): the toast keeps one line.
        constexpr size_t kMaxName = 32;
        std::string n(name);
        // The dots count towards the limit: a name of 40 bytes keeps its first 29 and ends at 32.
        if (n.size() > kMaxName) n = n.substr(0, kMaxName - 3) + "...";
        gamepadNotice_ += ": " + n;
    }
    // The count lets a reader notice a new notice even when its text equals the last one.
    ++gamepadNoticeSerial_;
}

int Input::gamepadButtonCode(std::string_view name) {
    const std::string n(name);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
    return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}

std::string Input::gamepadButtonName(int button) {
    if (button < 0 || button >= kGamepadButtonCount) return {};
    const char* n =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    // SDL returns null for a number it has no name for, and a std::string must not be built from
    // null.
    return n ? n : "";
}

int Input::firstPressedGamepadButton() const {
    for (int b = 0; b < kGamepadButtonCount; ++b)
        if (gamepadPressed(b)) return b;
    return -1;
}

bool Input::gamepadHeld(int b) const {
    return b >= 0 && b < kGamepadButtonCount && padHeld_[static_cast<size_t>(b)];
}
// The stamp goes stale by itself when frame_ moves on, so nothing has to be reset. A button that
// goes down and up between two frames reads as pressed and released in that frame, yet not as
// held.
bool Input::gamepadPressed(int b) const {
    return b >= 0 && b < kGamepadButtonCount && padPressedFrame_[static_cast<size_t>(b)] == frame_;
}
bool Input::gamepadReleased(int b) const {
    return b >= 0 && b < kGamepadButtonCount && padReleasedFrame_[static_cast<size_t>(b)] == frame_;
}

void Input::queueGamepadButton(int button, bool down) {
    if (button < 0 || button >= kGamepadButtonCount) return;
    queuedGamepad_.push_back({false, button, down ? 1 : 0});
}

// beginFrame treats an axis that is not the left X as the left Y, so other axes must be stopped
// here.
void Input::queueGamepadAxis(int axis, int value) {
    if (axis != kAxisLeftX && axis != kAxisLeftY) return;
    queuedGamepad_.push_back({true, axis, value});
}

// The D-pad takes precedence over the analogue stick. Opposite directions cancel out, and if
// nothing remains the stick is used. A D-pad diagonal gives (1, 1), whose length is above 1.
void Input::updateStick() {
    const auto held = [&](int b) { return padHeld_[static_cast<size_t>(b)] ? 1.0f : 0.0f; };
    const Vec2 pad{held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                   held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
    if (pad.x != 0 || pad.y != 0) {
        stick_ = pad;
        return;
    }
    // SDL's Y axis grows downwards while stick_ points up for positive y, hence the minus.
    Vec2 s{axisX_, -axisY_};
    const float len = s.length();
    if (len < kGamepadDeadZone) {
        stick_ = {};
        return;
    }
    // Rescaled past the dead zone so the deflection still starts near 0 and reaches 1.
    const float out = std::min(1.0f, (len - kGamepadDeadZone) / (1 - kGamepadDeadZone));
    // Dividing by len leaves the direction, and `out` sets the new length. If the dead zone were
    // 0.2, a deflection of 0.6 would give (0.6 - 0.2) / 0.8 = 0.5. The cap matters in the corners,
    // where both axes together can be longer than 1.
    stick_ = s * (out / len);
}

// Parses into a local list and replaces the script at the end, so a script with an error leaves
// the previous one running. Names are resolved here just to reject unknown ones with their line;
// beginFrame looks them up again.
bool Input::loadScript(const std::string& text, const std::string& label, std::string& error) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Reads lineNo when called, so the message points at the line being parsed.
    auto fail = [&](const std::string& why) {
        error = label + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A # starts a comment anywhere on a line; what is left may be blank and is then skipped.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::vector<std::string> tok;
        for (std::string t; ls >> t;) tok.push_back(t);
        if (tok.empty()) continue;
        if (tok[0].size() < 2 || tok[0][0] != '@') return fail("a line starts with @FRAME");
        auto frame = parseInt(std::string_view(tok[0]).substr(1));
        if (!frame || *frame < 0) return fail("bad frame number '" + tok[0] + "'");
        if (tok.size() < 2) return fail("missing event after " + tok[0]);
        ScriptEvent e;
        e.frame = *frame;
        e.line = lineNo;
        const std::string& kind = tok[1];
        if (kind == "key") {
            if (tok.size() < 4) return fail("expected: @FRAME key NAME down|up");
            e.kind = ScriptEvent::Kind::Key;
            e.phase = tok.back();
            if (e.phase != "down" && e.phase != "up")
                return fail("key events end in down or up, not '" + e.phase + "'");
            // Key names may contain spaces, so the tokens between "key" and the phase are joined
            // again: "@10 key Left Shift down" gives "Left Shift".
            for (size_t i = 2; i + 1 < tok.size(); ++i) e.name += (i > 2 ? " " : "") + tok[i];
            if (keyCode(e.name) < 0) return fail("unknown key '" + e.name + "'");
        } else if (kind == "button") {
            if (tok.size() != 4) return fail("expected: @FRAME button NAME down|up");
            e.kind = ScriptEvent::Kind::Button;
            e.name = tok[2];
            e.phase = tok[3];
            if (e.phase != "down" && e.phase != "up")
                return fail("button events end in down or up, not '" + e.phase + "'");
            if (gamepadButtonCode(e.name) < 0)
                return fail("unknown gamepad button '" + e.name + "'");
        } else if (kind == "stick") {
            if (tok.size() != 4) return fail("expected: @FRAME stick X Y");
            auto x = parseFloat(tok[2]), y = parseFloat(tok[3]);
            if (!x || !y || *x < -1 || *x > 1 || *y < -1 || *y > 1)
                return fail("stick deflections are numbers from -1 to 1");
            e.kind = ScriptEvent::Kind::Stick;
            e.x = *x;
            e.y = *y;
        } else if (kind == "tap") {
            if (tok.size() != 3) return fail("expected: @FRAME tap PATH");
            e.kind = ScriptEvent::Kind::Tap;
            e.name = tok[2];
        } else if (kind == "touch") {
            // "touch X Y PHASE" is finger 0; "touch ID X Y PHASE" names one of several fingers.
            if (tok.size() == 6) {
                const auto id = parseInt(tok[2]);
                if (!id || *id < 0 || *id > kMaxScriptFinger)
                    return fail("touch finger ids are whole numbers from 0 to " +
                                std::to_string(kMaxScriptFinger));
                e.finger = *id;
                // Removing the id leaves the five-token form, so both spellings share the checks
                // below: "@5 touch 2 100 50 down" goes on as "@5 touch 100 50 down" with finger 2.
                tok.erase(tok.begin() + 2);
            }
            if (tok.size() != 5) return fail("expected: @FRAME touch [ID] X Y down|move|up");
            auto x = parseFloat(tok[2]), y = parseFloat(tok[3]);
            if (!x || !y) return fail("touch positions are numbers (logical pixels)");
            e.kind = ScriptEvent::Kind::Touch;
            e.x = *x;
            e.y = *y;
            e.phase = tok[4];
            if (e.phase != "down" && e.phase != "move" && e.phase != "up")
                return fail("touch phase is down, move or up");
        } else if (kind == "focus" || kind == "app") {
            const bool focus = kind == "focus";
            const char* usage = focus ? "expected: @FRAME focus lost|gained"
                                      : "expected: @FRAME app background|foreground";
            if (tok.size() != 3) return fail(usage);
            e.kind = ScriptEvent::Kind::App;
            e.phase = tok[2];
            if (focus ? (e.phase != "lost" && e.phase != "gained")
                      : (e.phase != "background" && e.phase != "foreground"))
                return fail(usage);
            e.name = kind;
        } else if (kind == "gamepad") {
            if (tok.size() != 3 || (tok[2] != "plug" && tok[2] != "unplug"))
                return fail("expected: @FRAME gamepad plug|unplug");
            e.kind = ScriptEvent::Kind::Gamepad;
            e.phase = tok[2];
        } else {
            return fail("unknown event '" + kind +
                        "' (key, button, stick, tap, touch, gamepad, focus, app)");
        }
        events.push_back(std::move(e));
    }
    // Lines need not be in frame order, but beginFrame walks the list once from the front and
    // needs it sorted. The sort must be stable: a down and an up on the same frame have to keep
    // their order in the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    script_ = std::move(events);
    scriptPos_ = 0;
    scripted_ = true;
    return true;
}

// Call once per frame, before anything reads input. The script runs first because it feeds the key
// and gamepad queues drained further down; the stick follows the gamepad queue, and the choice of
// controls comes last because it depends on all of them.
void Input::beginFrame(int64_t frame) {
    frame_ = frame;
    anyPressed_ = false;
    frameEvents_.clear();
    pointerEvents_.clear();
    appEvents_.clear();
    for (AppEvent a : queuedApp_) appEvents_.push_back(a);
    queuedApp_.clear();
    for (const PointerEvent& p : queuedPointers_) pointerEvents_.push_back(p);
    queuedPointers_.clear();
    // The comparison with <= lets events of skipped frames fire late instead of blocking the list.
    while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= frame) {
        const ScriptEvent& e = script_[scriptPos_++];
        if (e.kind == ScriptEvent::Kind::Key) {
            // Goes through the queue, so a scripted key gets the same Back mapping and stamping as
            // a real one, still within this frame.
            queueKey(keyCode(e.name), e.phase == "down");
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Gamepad) {
            // A virtual controller goes the way a USB one does: SDL reports it on the next poll.
            if (!gamepadsEnabled_) continue;
            if (e.phase == "plug" && scriptPad_ < 0) {
                // Asks for 6 axes, 15 buttons and no hat. SDL returns the device index needed for
                // detaching, or -1 on failure, which leaves scriptPad_ free for another plug
                // event.
                scriptPad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
            } else if (e.phase == "unplug" && scriptPad_ >= 0) {
                SDL_JoystickDetachVirtual(scriptPad_);
                scriptPad_ = -1;
            }
            continue;
        }
        if (e.kind == ScriptEvent::Kind::App) {
            appEvents_.push_back(e.phase == "lost"         ? AppEvent::FocusLost
                                 : e.phase == "gained"     ? AppEvent::FocusGained
                                 : e.phase == "background" ? AppEvent::Background
                                                           : AppEvent::Foreground);
            continue;
        }
        if (e.kind == ScriptEvent::Kind::Button) {
            queueGamepadButton(gamepadButtonCode(e.name), e.phase == "down");
            continue;
        }
        // Sticks, taps and touches get this far. They are left in frameEvents_ for others to read,
        // and a touch also becomes a pointer event below.
        frameEvents_.push_back(e);
        onScreenControls_ = true;  // taps, touches and stick moves play the on-screen controls
        if (e.kind == ScriptEvent::Kind::Touch) {
            const auto phase = e.phase == "down" ? PointerEvent::Phase::Down
                               : e.phase == "up" ? PointerEvent::Phase::Up
                                                 : PointerEvent::Phase::Move;
            pointerEvents_.push_back({scriptPointer(e.finger), phase, {e.x, e.y}});
        }
    }
    // The last event decides: background followed by foreground in one frame ends as not away.
    // Without events the flag keeps its value.
    for (AppEvent a : appEvents_) appAway_ = a == AppEvent::FocusLost || a == AppEvent::Background;
    // Applied in order of arrival. A down for a key already held, or an up for one that is not,
    // changes nothing, so a press is stamped once until the key is released.
    for (auto [code, down] : queued_) {
        auto i = static_cast<size_t>(code);
        if (down) {
            if (!held_[i]) {
                held_[i] = true;
                pressedFrame_[i] = frame;
                anyPressed_ = true;
                onScreenControls_ = false;
            }
        } else if (held_[i]) {
            held_[i] = false;
            releasedFrame_[i] = frame;
        }
    }
    queued_.clear();

    // Tracks which real pointers are down so that releaseAll can cancel them; script pointers are
    // left out and get no Cancel there.
    for (const PointerEvent& p : pointerEvents_) {
        if (isScriptPointer(p.id)) continue;
        auto it = std::find_if(downPointers_.begin(), downPointers_.end(),
                               [&](const DownPointer& d) { return d.id == p.id; });
        // A second Down for a known pointer just updates its position, and a Move without a Down
        // before it is ignored.
        if (p.phase == PointerEvent::Phase::Down || p.phase == PointerEvent::Phase::Move) {
            if (it != downPointers_.end())
                it->pos = p.pos;
            else if (p.phase == PointerEvent::Phase::Down)
                downPointers_.push_back({p.id, p.pos});
        } else if (it != downPointers_.end()) {
            downPointers_.erase(it);
        }
    }

    for (const GamepadEvent& g : queuedGamepad_) {
        // If several values for one axis arrive in a frame, the last one stands; the stick is
        // computed once, after the loop.
        if (g.isAxis) {
            (g.index == kAxisLeftX ? axisX_ : axisY_) = axisValue(g.value);
            continue;
        }
        auto i = static_cast<size_t>(g.index);
        if (g.value && !padHeld_[i]) {
            padHeld_[i] = true;
            padPressedFrame_[i] = frame;
            gamepadInUse_ = true;
            onScreenControls_ = false;
        } else if (!g.value && padHeld_[i]) {
            padHeld_[i] = false;
            padReleasedFrame_[i] = frame;
        }
    }
    queuedGamepad_.clear();
    // Only leaving the centre counts as taking up the gamepad. Otherwise a stick held over would
    // claim play again in each frame after a touch had ended it.
    const bool wasCentred = stick_.x == 0 && stick_.y == 0;
    updateStick();
    if (wasCentred && (stick_.x != 0 || stick_.y != 0)) {
        gamepadInUse_ = true;
        onScreenControls_ = false;
    }
    // A touch or a click ends gamepad play; a finger brings the on-screen controls back.
    for (const PointerEvent& p : pointerEvents_) {
        // Runs after the gamepad part, so a touch wins over a button pressed in the same frame. A
        // mouse click ends gamepad play but leaves onScreenControls_ as it was.
        if (p.phase != PointerEvent::Phase::Down) continue;
        gamepadInUse_ = false;
        if (p.id != kMousePointer) onScreenControls_ = true;
    }
    // Comes last so that pinning overrides the key and gamepad presses that hid the controls
    // above.
    if (controlsPinned_) onScreenControls_ = true;
}

}  // namespace vesper

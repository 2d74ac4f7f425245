#pragma once
// What the player asks of the hero in one frame, gathered in one place: the keys and gamepad
// buttons of the player's bindings, the on-screen joystick (which the gamepad's left stick and
// d-pad drive too) and the touch-button operations. The hero reads only this.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vesper {

class Input;
class Joystick;

/// The actions a key can be bound to. Restart is not the hero's: the stage run reads it. The
/// hourglass presses its on-screen button (`Ability` binds its keys and button to it).
enum class HeroAction {
    Right,
    Left,
    Crouch,
    Climb,
    Jump,
    Slide,
    Dash,
    Walk,
    Restart,
    Hourglass,
    Count
};
inline constexpr size_t kHeroActionCount = static_cast<size_t>(HeroAction::Count);

/// Keys (SDL key names, lower case) and gamepad buttons (SDL controller button names) per action.
/// An empty name binds nothing.
struct HeroBindings {
    std::array<std::string, kHeroActionCount> keys;
    /// A second key per action, or none: the arrow keys by default for running, crouching and
    /// climbing.
    std::array<std::string, kHeroActionCount> keys2;
    std::array<std::string, kHeroActionCount> buttons;

    /// The keyboard map the game ships with: A / D (or the arrows) run, S (down) crouch, W (up)
    /// climb, Space jump, Left Shift slide, E dash, Left Control walk, R restart, Q hourglass;
    /// gamepad A jump, B slide, X dash, Back restart, Y hourglass.
    static HeroBindings defaults();
    /// "right", "left", "crouch", "climb", "jump", "slide", "dash", "walk", "restart",
    /// "hourglass".
    static const char* actionName(HeroAction a);
    /// The action named `name`, or Count.
    static HeroAction actionNamed(std::string_view name);

    const std::string& key(HeroAction a) const { return keys[static_cast<size_t>(a)]; }
    const std::string& key2(HeroAction a) const { return keys2[static_cast<size_t>(a)]; }
    const std::string& button(HeroAction a) const { return buttons[static_cast<size_t>(a)]; }
    /// Another action already bound to `key` (any case, either of its keys), or Count.
    HeroAction keyConflict(std::string_view key, HeroAction except) const;
    /// Binds `key` to `a` unless SDL knows no such key, another action has it, or the menus use
    /// it (Escape, Enter, F11); `error` says which in one line.
    bool bindKey(HeroAction a, std::string_view key, std::string& error);
    /// As the CONTROLS screen binds: `key` becomes the first key of `a` and the old first its
    /// second (the old second goes), so two presses of a row set both. Refused as bindKey is.
    bool addKey(HeroAction a, std::string_view key, std::string& error);
    /// Drops second keys that a first key of any action has (after a file set the first keys).
    void dropTakenSecondKeys();
    /// Another action already bound to gamepad button `button`, or Count when none is.
    HeroAction buttonConflict(std::string_view button, HeroAction except) const;
    /// Binds gamepad button `button` (SDL's name: "a", "leftshoulder" ...) to `a` unless SDL
    /// knows no such button, another action has it, or the menus and the run use it (Start, the
    /// d-pad, Guide); `error` says which in one line.
    bool bindButton(HeroAction a, std::string_view button, std::string& error);
};

/// Key codes of a set of bindings, looked up once (-1 for an unbound action).
struct HeroKeys {
    std::array<int, kHeroActionCount> codes{};
    std::array<int, kHeroActionCount> codes2{};
    std::array<int, kHeroActionCount> buttons{};
    static HeroKeys of(const HeroBindings& b);
    int key(HeroAction a) const { return codes[static_cast<size_t>(a)]; }
    int key2(HeroAction a) const { return codes2[static_cast<size_t>(a)]; }
    int button(HeroAction a) const { return buttons[static_cast<size_t>(a)]; }
};

struct HeroCommand {
    float horizontal = 0;  ///< joystick deflection, -1..1, right positive
    float vertical = 0;    ///< joystick deflection, -1..1, up positive
    bool right = false;    ///< run-right key held
    bool left = false;     ///< run-left key held
    bool crouchHeld = false;
    bool crouchPressed = false;
    bool crouchReleased = false;
    bool climbPressed = false;
    bool jumpPressed = false;
    bool slidePressed = false;
    bool dashHeld = false;
    bool walkHeld = false;
    // Touch-button operations used in this frame (they act at once; the command keeps them).
    bool jumpTapped = false;
    bool slideTapped = false;
    bool dashTapped = false;
    bool hourglassTapped = false;
};

/// This frame's command from the keys and the joystick (null: no joystick).
HeroCommand readHeroCommand(const Input& in, const Joystick* joystick, const HeroKeys& keys);

}  // namespace vesper

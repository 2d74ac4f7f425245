/*
 * Turns raw input into the hero's command for a frame. Bindings hold key and button names as text,
 * HeroKeys::of resolves them to numeric codes, and readHeroCommand polls the input with those
 * codes. The action's number is the index into the names, the keys, the buttons and the codes
 * alike, so their order must agree. After a rebind the codes have to be resolved again, since
 * HeroKeys keeps no link to the bindings.
 */
#include "game/player/HeroCommand.h"

#include <cctype>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"

namespace vesper {

namespace {
// Indexed by HeroAction, so the order here must follow the enum. actionNamed matches these strings
// exactly, and bindKey puts them into its error text.
constexpr std::array<const char*, kHeroActionCount> kNames{
    "right", "left", "crouch", "climb", "jump", "slide", "dash", "walk", "restart"};

// Compares without regard to case. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

HeroBindings HeroBindings::defaults() {
    HeroBindings b;
    // Same order as kNames: index 4 is "jump", with "space" and button "a". An empty string leaves
    // that action without a key or button.
    b.keys = {"d", "a", "s", "w", "space", "left shift", "e", "left ctrl", "r"};
    b.buttons = {"", "", "", "", "a", "b", "x", "", "back"};
    return b;
}

const char* HeroBindings::actionName(HeroAction a) {
    const auto i = static_cast<size_t>(a);
    return i < kHeroActionCount ? kNames[i] : "";
}

HeroAction HeroBindings::actionNamed(std::string_view name) {
    for (size_t i = 0; i < kHeroActionCount; ++i)
        if (name == kNames[i]) return static_cast<HeroAction>(i);
    return HeroAction::Count;
}

// Finds another action that already uses the key; Count means there is none. An empty key never
// conflicts, so several actions may be unbound at once. With the defaults, "A" checked for jump
// finds left.
HeroAction HeroBindings::keyConflict(std::string_view key, HeroAction except) const {
    if (key.empty()) return HeroAction::Count;
    for (size_t i = 0; i < kHeroActionCount; ++i)
        if (static_cast<HeroAction>(i) != except && sameKey(keys[i], key))
            return static_cast<HeroAction>(i);
    return HeroAction::Count;
}

// Checks everything before writing, so a refused key leaves the old binding in place and only sets
// error. An empty key passes all the checks and unbinds the action.
bool HeroBindings::bindKey(HeroAction a, std::string_view key, std::string& error) {
    if (a == HeroAction::Count) {
        error = "no such action";
        return false;
    }
    if (!key.empty() && Input::keyCode(key) < 0) {
        error = "unknown key '" + std::string(key) + "'";
        return false;
    }
    // The menus' own keys stay theirs, or a binding could lock the player out of the options.
    for (const char* reserved : {"escape", "return", "keypad enter", "f11"})
        if (sameKey(key, reserved)) {
            error = "'" + std::string(key) + "' is kept for the menus";
            return false;
        }
    // The action's own present key is excepted, so binding it to the same key again succeeds.
    if (const HeroAction other = keyConflict(key, a); other != HeroAction::Count) {
        error = "'" + std::string(key) + "' is already " + actionName(other);
        return false;
    }
    std::string lower(key);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    keys[static_cast<size_t>(a)] = lower;
    return true;
}

HeroKeys HeroKeys::of(const HeroBindings& b) {
    HeroKeys k;
    for (size_t i = 0; i < kHeroActionCount; ++i) {
        // An unbound action gets -1 without a lookup, the same negative range bindKey takes to
        // mean an unknown key.
        k.codes[i] = b.keys[i].empty() ? -1 : Input::keyCode(b.keys[i]);
        k.buttons[i] = b.buttons[i].empty() ? -1 : Input::gamepadButtonCode(b.buttons[i]);
    }
    return k;
}

// Without a joystick the axes keep the command's initial values. Right and left are reported
// independently, so both can be true at once. Dash and walk are read as held, while jump, slide
// and climb report the press.
HeroCommand readHeroCommand(const Input& in, const Joystick* joystick, const HeroKeys& keys) {
    HeroCommand c;
    if (joystick) {
        c.horizontal = joystick->horizontal();
        c.vertical = joystick->vertical();
    }
    c.right = in.held(keys.key(HeroAction::Right));
    c.left = in.held(keys.key(HeroAction::Left));
    const int crouch = keys.key(HeroAction::Crouch);
    c.crouchHeld = in.held(crouch);
    c.crouchPressed = in.pressed(crouch);
    c.crouchReleased = in.released(crouch);
    c.climbPressed = in.pressed(keys.key(HeroAction::Climb));
    c.jumpPressed = in.pressed(keys.key(HeroAction::Jump));
    c.slidePressed = in.pressed(keys.key(HeroAction::Slide));
    c.dashHeld = in.held(keys.key(HeroAction::Dash));
    c.walkHeld = in.held(keys.key(HeroAction::Walk));
    return c;
}

}  // namespace vesper

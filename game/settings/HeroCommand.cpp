/*
 * Checks and stores the hero's key and gamepad bindings by name, turns the names into input codes,
 * and reads those codes into a HeroCommand. A rebinding passes through bindKey, addKey or
 * bindButton, which refuse unknown, reserved or already used names. HeroKeys::of then resolves the
 * names once, and readHeroCommand polls only the resulting codes, so a changed binding has no
 * effect until HeroKeys::of runs again. Every table here is indexed by the numeric value of
 * HeroAction.
 */
#include "game/settings/HeroCommand.h"

#include <cctype>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"

namespace vesper {

namespace {
// Must stay in the order of HeroAction. The names are also the keys of the settings file, so
// renaming one makes DeviceSettings::parse reject files that hold the old name.
constexpr std::array<const char*, kHeroActionCount> kNames{
    "right", "left", "crouch", "climb", "jump", "slide", "dash", "walk", "restart", "hourglass"};

bool sameKey(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below. Two empty names count as the same, so the conflict
    // searches test for empty first.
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
    // Slots follow kNames: index 5, "left shift", is slide, and its button is "b". An empty string
    // leaves the slot unbound.
    b.keys = {"d", "a", "s", "w", "space", "left shift", "e", "left ctrl", "r", "q"};
    b.keys2 = {"right", "left", "down", "up", "", "", "", "", "", ""};
    b.buttons = {"", "", "", "", "a", "b", "x", "", "back", "y"};
    return b;
}

const char* HeroBindings::actionName(HeroAction a) {
    const auto i = static_cast<size_t>(a);
    // Count, or a value beyond it, gives an empty name instead of reading past the table.
    return i < kHeroActionCount ? kNames[i] : "";
}

HeroAction HeroBindings::actionNamed(std::string_view name) {
    // Case matters here, unlike in key names; Count means no match.
    for (size_t i = 0; i < kHeroActionCount; ++i)
        if (name == kNames[i]) return static_cast<HeroAction>(i);
    return HeroAction::Count;
}

HeroAction HeroBindings::keyConflict(std::string_view key, HeroAction except) const {
    // An unbound slot never conflicts, so several actions may go without a key.
    if (key.empty()) return HeroAction::Count;
    for (size_t i = 0; i < kHeroActionCount; ++i)
        if (static_cast<HeroAction>(i) != except &&
            (sameKey(keys[i], key) || sameKey(keys2[i], key)))
            return static_cast<HeroAction>(i);
    return HeroAction::Count;
}

// With jump on "space", adding "x" makes "x" the first key and "space" the second; an earlier
// second key is dropped. Adding an action's own second key swaps the two.
bool HeroBindings::addKey(HeroAction a, std::string_view key, std::string& error) {
    if (a == HeroAction::Count) {
        error = "no such action";
        return false;
    }
    const auto i = static_cast<size_t>(a);
    // Copied because bindKey overwrites the slot; if it refuses, both slots stay as they were.
    const std::string first = keys[i];
    if (!bindKey(a, key, error)) return false;
    // The key it had first stays as its second, unless it is the key just bound.
    if (!sameKey(first, keys[i])) keys2[i] = first;
    if (sameKey(keys2[i], keys[i])) keys2[i].clear();
    return true;
}

// First keys win over second keys across all actions: if a settings file puts jump on "up", climb
// loses its default second key "up".
void HeroBindings::dropTakenSecondKeys() {
    for (auto& second : keys2)
        for (size_t i = 0; i < kHeroActionCount && !second.empty(); ++i)
            if (sameKey(keys[i], second)) second.clear();
}

// All checks come before the write, so a refusal changes nothing. An empty key passes them and
// unbinds the first key. A key held by another action is refused, not moved, which is why
// DeviceSettings::parse clears the slots before rebinding.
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
    // The action itself is exempt, so it may be given a key it already has, in either slot.
    if (const HeroAction other = keyConflict(key, a); other != HeroAction::Count) {
        error = "'" + std::string(key) + "' is already " + actionName(other);
        return false;
    }
    // Stored in lower case, so "Space" is kept and saved as "space".
    std::string lower(key);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    keys[static_cast<size_t>(a)] = lower;
    return true;
}

HeroAction HeroBindings::buttonConflict(std::string_view button, HeroAction except) const {
    if (button.empty()) return HeroAction::Count;
    for (size_t i = 0; i < kHeroActionCount; ++i)
        if (static_cast<HeroAction>(i) != except && sameKey(buttons[i], button))
            return static_cast<HeroAction>(i);
    return HeroAction::Count;
}

// Follows the same order as bindKey, but an action has a single button, so the new one replaces
// the old.
bool HeroBindings::bindButton(HeroAction a, std::string_view button, std::string& error) {
    if (a == HeroAction::Count) {
        error = "no such action";
        return false;
    }
    if (!button.empty() && Input::gamepadButtonCode(button) < 0) {
        error = "unknown gamepad button '" + std::string(button) + "'";
        return false;
    }
    // Start opens the options menu and the d-pad runs and moves the menus' focus.
    for (const char* reserved : {"start", "guide", "dpup", "dpdown", "dpleft", "dpright"})
        if (sameKey(button, reserved)) {
            error = "'" + std::string(button) + "' is kept for the menus";
            return false;
        }
    if (const HeroAction other = buttonConflict(button, a); other != HeroAction::Count) {
        error = "'" + std::string(button) + "' is already " + actionName(other);
        return false;
    }
    std::string lower(button);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    buttons[static_cast<size_t>(a)] = lower;
    return true;
}

HeroKeys HeroKeys::of(const HeroBindings& b) {
    HeroKeys k;
    for (size_t i = 0; i < kHeroActionCount; ++i) {
        // Unbound slots become -1 without a name lookup.
        k.codes[i] = b.keys[i].empty() ? -1 : Input::keyCode(b.keys[i]);
        k.codes2[i] = b.keys2[i].empty() ? -1 : Input::keyCode(b.keys2[i]);
        k.buttons[i] = b.buttons[i].empty() ? -1 : Input::gamepadButtonCode(b.buttons[i]);
    }
    return k;
}

HeroCommand readHeroCommand(const Input& in, const Joystick* joystick, const HeroKeys& keys) {
    HeroCommand c;
    // Without a joystick the two axes keep HeroCommand's initial values; keys never write to them.
    if (joystick) {
        c.horizontal = joystick->horizontal();
        c.vertical = joystick->vertical();
    }
    // An action's key or its gamepad button, whichever the player uses.
    const auto held = [&](HeroAction a) {
        return in.held(keys.key(a)) || in.held(keys.key2(a)) || in.gamepadHeld(keys.button(a));
    };
    // Each source is tested on its own, so one action can report a press from its second key while
    // its first is still down.
    const auto pressed = [&](HeroAction a) {
        return in.pressed(keys.key(a)) || in.pressed(keys.key2(a)) ||
               in.gamepadPressed(keys.button(a));
    };
    const auto released = [&](HeroAction a) {
        return in.released(keys.key(a)) || in.released(keys.key2(a)) ||
               in.gamepadReleased(keys.button(a));
    };
    c.right = held(HeroAction::Right);
    c.left = held(HeroAction::Left);
    c.crouchHeld = held(HeroAction::Crouch);
    c.crouchPressed = pressed(HeroAction::Crouch);
    c.crouchReleased = released(HeroAction::Crouch);
    c.climbPressed = pressed(HeroAction::Climb);
    c.jumpPressed = pressed(HeroAction::Jump);
    c.slidePressed = pressed(HeroAction::Slide);
    c.dashHeld = held(HeroAction::Dash);
    c.walkHeld = held(HeroAction::Walk);
    return c;
}

}  // namespace vesper

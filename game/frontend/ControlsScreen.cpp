/*
 * Runs the rebinding of the hero's actions as a small state machine around `waiting`. Select arms
 * a row, update passes later presses to bindPressed, and an accepted binding goes into the
 * SettingsStore and is saved. The focus group's keysHeld has to follow `waiting`, which is why
 * holdKeys is called after a row is armed or released. The rows are rewritten from the store in
 * each update, so no other method has to refresh them.
 */
#include "game/frontend/ControlsScreen.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Text.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

namespace {
constexpr Color kRefusedColor = Color::rgba8(246, 84, 64, 255);
constexpr Color kDoneColor = Color::rgba8(136, 225, 120, 255);
constexpr Color kAskColor = Color::rgba8(255, 214, 120, 255);

/// An upper-case copy of `name` into `out` ("left shift" -> "LEFT SHIFT"); "-" for none.
void upper(const std::string& name, char* out, size_t size) {
    if (name.empty()) {
        std::snprintf(out, size, "-");
        return;
    }
    size_t i = 0;
    // Testing i + 1 leaves room for the terminator, so a name that is too long is cut. The cast
    // matters because toupper is undefined for negative char values.
    for (; i + 1 < size && i < name.size(); ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    out[i] = '\0';
}
}  // namespace

void ControlsScreen::reflect(TypeBuilder<ControlsScreen>& t) {
    t.field("keyTexts", &ControlsScreen::keyTexts)
        .field("padTexts", &ControlsScreen::padTexts)
        .field("status", &ControlsScreen::status)
        .field("optionsPanel", &ControlsScreen::optionsPanel)
        .field("waiting", &ControlsScreen::waiting)
        .op("Select", &ControlsScreen::Select)
        .op("ResetToDefaults", &ControlsScreen::ResetToDefaults)
        .op("Open", &ControlsScreen::Open)
        .op("Back", &ControlsScreen::Back);
}

void ControlsScreen::Open() {
    if (optionsPanel) optionsPanel->setActive(false);
    gameObject().setActive(true);
    waiting = -1;
    if (status) status->setText("");
}

// Nothing is saved here: an accepted binding went to the store, and to save, at the moment it was
// made.
void ControlsScreen::Back() {
    waiting = -1;
    if (status) status->setText("");
    holdKeys();
    gameObject().setActive(false);
    if (optionsPanel) optionsPanel->setActive(true);
}

// Covers a screen that is switched off by other means than Back. Without it a row could still be
// waiting, and the focus group's keys still held, when the screen comes up again.
void ControlsScreen::onDisable() {
    waiting = -1;  // a closed menu waits for nothing
    holdKeys();
}

void ControlsScreen::holdKeys() {
    // While a row waits, the arrows, Enter and Escape are the row's to take, not the focus's.
    if (auto* group = getComponent<FocusGroup>()) group->keysHeld = waiting >= 0;
}

void ControlsScreen::Select(int action) {
    // Pressing the waiting row again is the new binding itself (Enter, the gamepad's A), not a
    // new choice; another row (a tap) changes which action waits.
    if (waiting == action || action < 0 || action >= static_cast<int>(kHeroActionCount)) return;
    // The range check above is what lets bindPressed cast this number to a HeroAction and showRows
    // match it to a row.
    waiting = action;
    armedFrame_ = time().frameCount;
    holdKeys();
    if (status) {
        status->setText("PRESS A KEY OR A BUTTON (ESCAPE: KEEP IT)");
        status->color = kAskColor;
    }
}

// Drops a waiting row first, so that the next key press is not bound on top of the restored map.
// Only the bindings are replaced; the window size and the toggles stay as they are.
void ControlsScreen::ResetToDefaults() {
    waiting = -1;
    holdKeys();
    if (SettingsStore* store = world().system<SettingsStore>()) {
        store->edit().bindings = HeroBindings::defaults();
        save();
    }
}

// Reports the result of the write in the status line. A failure does not undo the edit: the store
// already holds the new bindings and looks up their key codes before it writes, so they work until
// the game ends.
void ControlsScreen::save() {
    SettingsStore* store = world().system<SettingsStore>();
    if (!store) return;
    std::string error;
    if (store->save(error)) {
        if (status) {
            status->setText("SAVED");
            status->color = kDoneColor;
        }
        return;
    }
    log::warning("settings: " + error + "; the controls last this session");
    if (status) {
        status->setText("NOT SAVED: KEPT FOR THIS SESSION");
        status->color = kRefusedColor;
    }
}

// Expects a waiting row, which update checks before the call. A frame without a new press changes
// nothing, so the row can wait for any length of time.
void ControlsScreen::bindPressed() {
    const Input& in = world().input();
    const int key = in.firstPressedKey();
    const int button = in.firstPressedGamepadButton();
    if (key < 0 && button < 0) return;
    const auto action = static_cast<HeroAction>(waiting);
    static const int escape = Input::keyCode("escape");
    // Escape keeps the binding as it was (on a gamepad, press the button it has); a refused key
    // or button says why and keeps waiting.
    if (key == escape) {
        waiting = -1;
        holdKeys();
        if (status) status->setText("");
        return;
    }
    SettingsStore* store = world().system<SettingsStore>();
    if (!store) return;
    // Works on a copy, so a refused key or button leaves the store's bindings untouched.
    HeroBindings b = store->settings().bindings;
    std::string error;
    // If a key and a gamepad button are pressed in the same frame, the key is taken and the button
    // ignored.
    const bool ok = key >= 0 ? b.addKey(action, Input::keyName(key), error)
                             : b.bindButton(action, Input::gamepadButtonName(button), error);
    if (!ok) {
        if (status) {
            char text[96];
            upper(error, text, sizeof text);
            status->setText(text);
            status->color = kRefusedColor;
        }
        return;
    }
    store->edit().bindings = b;
    waiting = -1;
    holdKeys();
    // Comes last because it puts the outcome of the write in the status line, in place of the
    // request to press a key.
    save();
}

void ControlsScreen::showRows() {
    const HeroBindings& b = deviceSettings(world()).bindings;
    for (size_t i = 0; i < kHeroActionCount; ++i) {
        const bool asking = waiting == static_cast<int>(i);
        if (i < keyTexts.size() && keyTexts[i]) {
            // Both keys: "D / RIGHT".
            upper(b.keys[i], line_, sizeof line_);
            if (!b.keys2[i].empty()) {
                // For the keys "d" and "right", n is 1, the separator fills positions 1 to 3 and
                // the second name starts at 4, with 28 of the 32 bytes left for it.
                const size_t n = std::strlen(line_);
                std::snprintf(line_ + n, sizeof line_ - n, " / ");
                upper(b.keys2[i], line_ + n + 3, sizeof line_ - n - 3);
            }
            keyTexts[i]->setText(asking ? "..." : line_);
        }
        if (i < padTexts.size() && padTexts[i]) {
            upper(b.buttons[i], line_, sizeof line_);
            padTexts[i]->setText(asking ? "..." : line_);
        }
    }
}

void ControlsScreen::update() {
    // The strict comparison skips the frame of the choice: a row chosen in frame 100 takes a key
    // from frame 101 on. Binding before showRows makes the new name appear in the same frame.
    if (waiting >= 0 && time().frameCount > armedFrame_) bindPressed();
    showRows();
}

}  // namespace vesper

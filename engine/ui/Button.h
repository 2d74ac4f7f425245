#pragma once
// A push button: its bound operations run when a pointer that pressed it is released over it
// (the player can slide off to change their mind), or at once on the press for the on-screen
// action buttons (jump, dash, slide, hourglass) that must not wait for the finger to lift. A
// gamepad button, and keys the game binds, can press it too.
#include <array>
#include <string>

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace vesper {

class Button : public Selectable {
public:
    static void reflect(TypeBuilder<Button>& t);

    Bindings<ArgKind::None> onClick;
    /// Acts when pressed instead of when released.
    bool actOnPress = false;
    /// SDL name of the gamepad button that presses it ("a", "b", "x", "y", "start" ...); empty
    /// for none.
    std::string gamepadButton;

    /// Runs the bound operations (the player's click; also for code and scene bindings).
    void Click() { onClick.invoke(); }
    int gamepadCode() const { return gamepadCode_; }

    /// Keys and a gamepad button the game binds to the button from the player's bindings (key
    /// codes of Input, -1 for none). Unlike `gamepadButton` they do nothing while a focus group
    /// of a canvas above the button's is open: a menu over the play takes the keys.
    void setShortcuts(int key, int key2, int pad) { shortcuts_ = {key, key2, pad}; }
    int shortcutKey(int i) const { return shortcuts_[static_cast<size_t>(i)]; }
    int shortcutPad() const { return shortcuts_[2]; }
    bool hasShortcuts() const {
        return shortcuts_[0] >= 0 || shortcuts_[1] >= 0 || shortcuts_[2] >= 0;
    }

    void awake() override;
    void pointerDown(Vec2 pos, const Rect& area) override;
    void pointerUp(Vec2 pos, const Rect& area, bool over) override;

private:
    int gamepadCode_ = -1;
    std::array<int, 3> shortcuts_{-1, -1, -1};
};

}  // namespace vesper

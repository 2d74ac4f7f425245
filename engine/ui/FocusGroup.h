#pragma once
// Keyboard and gamepad use of a screen. Put a FocusGroup on a screen's canvas (or on a panel
// inside one, such as a dialog that opens over its canvas): while it is open and the topmost
// open group, the arrow keys and the d-pad move a visible focus between its interactable
// controls, Enter or gamepad A presses the focused one, and Escape or gamepad B presses its
// back control. The first control (or `firstSelected`) takes the focus when the group opens.
// The UI system does the work; see UISystem.
#include "engine/scene/Component.h"

namespace vesper {

class Button;
class Selectable;

class FocusGroup : public Component {
public:
    static void reflect(TypeBuilder<FocusGroup>& t);

    /// Pressed by Escape / B; none: those keys do nothing here.
    Button* backButton = nullptr;
    /// Focused when the group opens; the first usable control in the tree when not set.
    Selectable* firstSelected = nullptr;
    /// The gamepad's d-pad, A and B work here too; off on a screen where the gamepad plays the
    /// game (the hero walks with the d-pad and jumps with A), leaving the keys alone.
    bool gamepad = true;
    /// A control of the group waits for a key or button of its own (a row of a key map): the
    /// group keeps the focus and its frame, but arrows, Enter and Escape are left to that control.
    bool keysHeld = false;

    /// Open: the object active, the component enabled and its canvas shown.
    bool isOpen() const;
    /// Sort order of the canvas it is in, for picking the topmost group.
    int canvasOrder() const;

    void awake() override;
    void onDestroy() override;
};

}  // namespace vesper

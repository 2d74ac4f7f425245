#pragma once
// The options menu's "CONTROLS" screen: one row per action with its key and gamepad button.
// Pressing a row waits for the new key or button; the next one pressed is bound unless it is
// refused (another action has it, the menus keep it: the reason shows in the status line and
// nothing changes). "RESET TO DEFAULTS" puts the shipped map back. Every change is saved to the
// device settings file at once. Escape or B while waiting leaves the binding as it was.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/settings/HeroCommand.h"

namespace vesper {

class Text;

class ControlsScreen : public Component {
public:
    static void reflect(TypeBuilder<ControlsScreen>& t);

    /// Each row's key and gamepad button texts, in the order of HeroAction (right ... restart).
    std::vector<Text*> keyTexts;
    std::vector<Text*> padTexts;
    Text* status = nullptr;
    GameObject* optionsPanel = nullptr;  ///< the options menu's own panel, hidden meanwhile
    int waiting = -1;                    ///< the action waiting for its new key or button; -1: none

    /// A row was pressed: its action waits for a key or a button.
    void Select(int action);
    void ResetToDefaults();
    /// Opens this screen over the options menu's panel.
    void Open();
    /// Back to the options menu's panel.
    void Back();

    void update() override;
    void onDisable() override;

private:
    void bindPressed();
    void holdKeys();
    void save();
    void showRows();
    int64_t armedFrame_ =
        -1;               // the frame the row was pressed: its own press is not the new binding
    char line_[32] = {};  // reused row text
};

}  // namespace vesper

#pragma once
// Shows one of two parts of a control by whether the player may use it: `whenEnabled` while the
// control is interactable, `whenDisabled` while it is not (a shop item's price gives way to
// "OWNED"). Checked every frame, after the screens have set their controls.
#include "engine/scene/Component.h"

namespace vesper {

class Selectable;

class StateSwap : public Component {
public:
    static void reflect(TypeBuilder<StateSwap>& t);

    Selectable* control = nullptr;  ///< the control on the same object when not set
    GameObject* whenEnabled = nullptr;
    GameObject* whenDisabled = nullptr;

    void start() override;
    void lateUpdate() override;
};

}  // namespace vesper

#pragma once
// The keyboard and gamepad player's view of the abilities: while the on-screen controls are hidden
// (keys or a gamepad play), a small corner of the HUD shows the dash's bound key or button with
// its cooldown, and the hourglass's key or button while it is there to use. The touch buttons hide
// then.
#include "engine/scene/Component.h"

namespace vesper {

class Ability;
class Text;

class AbilityKeys : public Component {
public:
    static void reflect(TypeBuilder<AbilityKeys>& t);

    Ability* ability = nullptr;          ///< the cooldown and the hourglass button it reads
    GameObject* panel = nullptr;         ///< the corner, shown while the touch controls are hidden
    Text* dashText = nullptr;            ///< "DASH  E  1.4" / "DASH  E  READY"
    GameObject* hourglassRow = nullptr;  ///< shown while the hourglass can be used
    Text* hourglassText = nullptr;       ///< "HOURGLASS  Q" / "HOURGLASS  Y"

    void lateUpdate() override;

private:
    char line_[48] = {};
    char hourglassLine_[48] = {};
};

}  // namespace vesper

#pragma once
// An on/off switch: a click flips it and runs its bound operations with the new state. Setting
// it from code (SetIsOn, or a screen switching the other toggles of a group off) changes the
// state and its checkmark only; no handler runs.
#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace vesper {

class Image;

class Toggle : public Selectable {
public:
    static void reflect(TypeBuilder<Toggle>& t);

    bool isOn = false;
    /// The checkmark, shown while on.
    Image* graphic = nullptr;
    Bindings<ArgKind::Bool> onValueChanged;

    /// From code: no handler runs.
    void SetIsOn(bool on) { isOn = on; }

    void pointerUp(Vec2 pos, const Rect& area, bool over) override;
    void refreshLooks() override;
};

}  // namespace vesper

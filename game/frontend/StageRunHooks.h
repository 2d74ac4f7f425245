#pragma once
// What the options menu asks of the running stage: back to the lobby, or this stage again. The
// stage run implements it and registers itself in `instance` while its scene runs; outside a
// stage nobody does, and the menu's requests are refused with a warning.
#include "engine/scene/Component.h"

namespace vesper {

class StageRunHooks {
public:
    static inline InstanceSlot<StageRunHooks> instance;

    /// The menu's back-to-lobby button.
    virtual void LobbyfromSetting() = 0;
    /// The menu's replay button, after the menu has closed.
    virtual void Replay() = 0;

protected:
    ~StageRunHooks() = default;
};

}  // namespace vesper

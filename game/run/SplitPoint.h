#pragma once
// A marked point of a stage's route where the lap time is taken as a split time: the first frame
// of a live run in which the hero stands inside this object's box (`size` world units, centred
// on the object) passes split `index` (1 or 2; the portal is the third). The split goes to the
// run's recording, and with a ghost present the HUD shows the difference to the ghost's.
// No collider: the box is read against the hero's position, so nothing else can set it off.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class SplitPoint : public Component {
public:
    static void reflect(TypeBuilder<SplitPoint>& t);

    int index = 1;
    Vec2 size{2, 40};
    bool passed = false;

    void update() override;
};

}  // namespace vesper

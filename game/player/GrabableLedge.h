#pragma once
// Marks a ledge the hero can hang from, with where it hangs and where it stands after climbing,
// as offsets from the ledge's position.
#include "engine/scene/Component.h"

namespace vesper {

class GrabableLedge : public Component {
public:
    static void reflect(TypeBuilder<GrabableLedge>& t) {
        t.field("rightGrabPosition", &GrabableLedge::rightGrabPosition)
            .field("leftGrabPosition", &GrabableLedge::leftGrabPosition)
            .field("topClimbPosition", &GrabableLedge::topClimbPosition);
    }
    Vec2 rightGrabPosition{};  ///< hanging point when grabbed facing left
    Vec2 leftGrabPosition{};   ///< hanging point when grabbed facing right
    Vec2 topClimbPosition{};   ///< standing point after the climb
};

}  // namespace vesper

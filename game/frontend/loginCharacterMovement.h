#pragma once
// The login screen's walking character: every frame it steps 0.15 units to the right along its
// local x. The step is per frame, so the pace follows the frame rate the login scene sets
// (9 units/s at 60 Hz, 18 at 120 Hz).
#include "engine/scene/Component.h"

namespace vesper {

class loginCharacterMovement : public Component {
public:
    static constexpr float kStep = 0.15f;  ///< world units per frame

    void update() override;
    static void reflect(TypeBuilder<loginCharacterMovement>& t) {}
};

}  // namespace vesper

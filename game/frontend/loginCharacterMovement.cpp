/*
 * Moves its object a fixed step along local x each frame, ignoring elapsed time.
 */
#include "game/frontend/loginCharacterMovement.h"

#include "engine/scene/Transform.h"

namespace vesper {

void loginCharacterMovement::update() {
    Vec3 p = transform().localPosition();
    p.x += kStep;
    transform().setLocalPosition(p);
}

}  // namespace vesper

#include "game/hazards/CarExit.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "game/hazards/CarMoveForward.h"

namespace vesper {

void CarExit::reflect(TypeBuilder<CarExit>&) {}

void CarExit::onTriggerEnter(Collider2D& other) {
    // The car is the object carrying the body the collider belongs to (the collider may sit on
    // a child of it).
    const Rigidbody2D* body = other.attachedRigidbody();
    GameObject& car = body ? body->gameObject() : other.gameObject();
    if (!car.getComponent<CarMoveForward>() || !car.activeSelf()) return;
    car.setActive(false);
    ++taken_;
}

}  // namespace vesper

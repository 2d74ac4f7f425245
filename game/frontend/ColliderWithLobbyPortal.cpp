/*
 * Both handlers test only the collider's tag and keep no count, so the last event decides whether
 * the button object is active. With no GameStartButton assigned, neither does anything.
 */
#include "game/frontend/ColliderWithLobbyPortal.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void ColliderWithLobbyPortal::reflect(TypeBuilder<ColliderWithLobbyPortal>& t) {
    t.field("GameStartButton", &ColliderWithLobbyPortal::GameStartButton);
}

void ColliderWithLobbyPortal::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().compareTag("Player") && GameStartButton)
        GameStartButton->setActive(true);
}

void ColliderWithLobbyPortal::onTriggerExit(Collider2D& other) {
    if (other.gameObject().compareTag("Player") && GameStartButton)
        GameStartButton->setActive(false);
}

}  // namespace vesper

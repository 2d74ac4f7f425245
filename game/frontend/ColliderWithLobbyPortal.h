#pragma once
// A lobby portal's trigger area: the hero (the collider tagged "Player") walking in shows the
// portal's start button, walking out hides it again; anything else passes unnoticed.
#include "engine/scene/Component.h"

namespace vesper {

class ColliderWithLobbyPortal : public Component {
public:
    GameObject* GameStartButton = nullptr;

    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    static void reflect(TypeBuilder<ColliderWithLobbyPortal>& t);
};

}  // namespace vesper

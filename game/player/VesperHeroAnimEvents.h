#pragma once
// Receives the hero's animation events on its animated object and turns them into calls back
// into the hero.
#include "engine/scene/Component.h"

namespace vesper {

class Player;

class VesperHeroAnimEvents : public Component {
public:
    static void reflect(TypeBuilder<VesperHeroAnimEvents>& t);

    Player* m_player = nullptr;  ///< the hero; the nearest Player above when left unset

    /// End of the ledge climb: the hero stands on the ledge.
    void AE_setPositionToClimbPosition();

    void start() override;
};

}  // namespace vesper

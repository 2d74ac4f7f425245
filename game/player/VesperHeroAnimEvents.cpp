#include "game/player/VesperHeroAnimEvents.h"

#include "engine/scene/GameObject.h"
#include "game/player/Player.h"

namespace vesper {

void VesperHeroAnimEvents::reflect(TypeBuilder<VesperHeroAnimEvents>& t) {
    t.field("m_player", &VesperHeroAnimEvents::m_player)
        .op("AE_setPositionToClimbPosition", &VesperHeroAnimEvents::AE_setPositionToClimbPosition);
}

void VesperHeroAnimEvents::start() {
    if (!m_player) m_player = gameObject().getComponentInParent<Player>();
}

void VesperHeroAnimEvents::AE_setPositionToClimbPosition() {
    if (m_player) m_player->SetPositionToClimbPosition();
}

}  // namespace vesper

/*
 * Polls the trigger every frame and turns the answer into one of two camera priorities. The
 * remembered state in raise() means the priority is written only when that answer changes.
 */
#include "game/scenery/CameraZone.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/player/Player.h"

namespace vesper {

void CameraZone::reflect(TypeBuilder<CameraZone>& t) {
    t.field("PlayerLayer", &CameraZone::PlayerLayer)
        .field("framing", &CameraZone::framing)
        .field("livePriority", &CameraZone::livePriority)
        .field("raised", &CameraZone::raised_);
}

void CameraZone::awake() {
    zone_ = getComponent<Collider2D>();
    if (!framing) framing = getComponentInChildren<VirtualCamera>();
    if (framing) framing->setPriority(0);
}

void CameraZone::update() {
    const Player* hero = Player::instance;
    raise(hero && hero->Gamestarted && zone_ && zone_->isTouchingLayers(PlayerLayer));
}

void CameraZone::onDisable() {
    // Lowers the framing here because update() no longer runs to do it once the component is
    // disabled.
    raise(false);
}

void CameraZone::raise(bool up) {
    // Without a framing, raised_ stays as it is, so it never claims a camera that was not raised.
    if (up == raised_ || !framing) return;
    raised_ = up;
    framing->setPriority(up ? livePriority : 0);
}

}  // namespace vesper

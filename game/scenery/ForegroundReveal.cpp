#include "game/scenery/ForegroundReveal.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/player/Player.h"

namespace vesper {

void ForegroundReveal::reflect(TypeBuilder<ForegroundReveal>& t) {
    t.field("PlayerLayer", &ForegroundReveal::PlayerLayer)
        .field("sortingLayer", &ForegroundReveal::sortingLayer)
        .field("sortingOrder", &ForegroundReveal::sortingOrder);
}

void ForegroundReveal::awake() {
    zone_ = getComponent<Collider2D>();
}

void ForegroundReveal::update() {
    const Player* hero = Player::instance;
    SpriteRenderer* sprite = hero ? hero->m_SR : nullptr;
    const bool inside = sprite && zone_ && zone_->isTouchingLayers(PlayerLayer);
    if (inside && !lifted_) {
        // Another stretch may have lifted the sprite already: leave it to that one.
        if (sprite->sortingLayer == sortingLayer) return;
        lifted_ = sprite;
        ownLayer_ = sprite->sortingLayer;
        ownOrder_ = sprite->sortingOrder;
        sprite->sortingLayer = sortingLayer;
        sprite->sortingOrder = sortingOrder;
    } else if (!inside && lifted_) {
        restore();
    }
}

void ForegroundReveal::onDisable() {
    restore();
}

void ForegroundReveal::restore() {
    // The hero may be gone with its scene; only a live sprite is put back.
    if (SpriteRenderer* sprite = lifted_.get()) {
        sprite->sortingLayer = ownLayer_;
        sprite->sortingOrder = ownOrder_;
    }
    lifted_.reset();
}

}  // namespace vesper

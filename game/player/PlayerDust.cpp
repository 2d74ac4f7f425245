// The hero's dust puffs: placed beside the hero on the facing side and mirrored with it.
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/player/Dust_DestroyEvent.h"
#include "game/player/Player.h"

namespace vesper {

void Player::SpawnDustEffect(GameObject* dust, float dustXOffset, float dustYOffset) {
    if (!dust) return;
    const Vec3 hero = transform().position();
    const auto facing = static_cast<float>(m_facingDirection);
    const Vec3 at{hero.x + facing * dustXOffset, hero.y + dustYOffset, hero.z};
    GameObject* puff = DustPool::of(world()).take(*dust, at);
    if (!puff) return;
    puff->transform().setLocalEulerAngles({0, 0, 0});
    // The template's scale, not the copy's: a reused puff may still be mirrored from last time.
    const float s = dust->transform().localScale().x;
    puff->transform().setLocalScale({s * facing, s, s});
    if (auto* sr = puff->getComponentInChildren<SpriteRenderer>(true))
        sr->maskInteraction = MaskInteraction::VisibleOutsideMask;
}

}  // namespace vesper

#include "game/hazards/SpeedBooster.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/player/Player.h"

namespace vesper {

namespace {
// The hero's own speed while any strip boosts it, shared by every strip so that overlapping
// boosts restore the hero's speed rather than another strip's.
struct SharedBoost {
    const Player* hero = nullptr;
    int active = 0;
    float baseSpeed = 0;
};
SharedBoost g_boost;
}  // namespace

void SpeedBooster::reflect(TypeBuilder<SpeedBooster>& t) {
    t.field("Speed", &SpeedBooster::Speed).field("duration", &SpeedBooster::duration);
}

void SpeedBooster::awake() {
    strip_ = getComponentInChildren<Collider2D>(true);
}

void SpeedBooster::begin(Player& hero) {
    if (g_boost.hero != &hero) g_boost = {&hero, 0, 0};
    if (g_boost.active++ == 0) g_boost.baseSpeed = hero.m_runSpeed;
    boosting_ = true;
}

void SpeedBooster::end() {
    boosting_ = false;
    remaining_ = 0;
    Player* hero = Player::instance;
    if (!hero || g_boost.hero != hero) return;
    if (--g_boost.active <= 0) {
        g_boost.active = 0;
        hero->m_runSpeed = g_boost.baseSpeed;
    }
}

void SpeedBooster::update() {
    Player* hero = Player::instance;
    if (!hero) {
        boosting_ = false;
        return;
    }
    const bool touching =
        strip_ && strip_->isTouchingLayers(LayerMask::of(hero->gameObject().layer()));
    if (touching) {
        if (!boosting_) begin(*hero);
        remaining_ = duration;
        hero->m_runSpeed = Speed;
    } else if (boosting_) {
        remaining_ -= time().deltaTime;
        if (remaining_ <= 0)
            end();
        else
            hero->m_runSpeed = Speed;
    }
}

void SpeedBooster::onDisable() {
    if (boosting_) end();
}

}  // namespace vesper

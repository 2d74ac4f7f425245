/*
 * Turns contact with the strip into a timed speed boost: update begins it on the first touching
 * frame and holds it on later ones, and end() hands the speed back.
 */
#include "game/hazards/SpeedBooster.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/player/Player.h"

namespace vesper {

void SpeedBooster::reflect(TypeBuilder<SpeedBooster>& t) {
    t.field("Speed", &SpeedBooster::Speed).field("duration", &SpeedBooster::duration);
}

void SpeedBooster::awake() {
    strip_ = getComponentInChildren<Collider2D>(true);
}

void SpeedBooster::end() {
    boosting_ = false;
    remaining_ = 0;
    if (Player* hero = Player::instance) hero->endRunSpeedBoost();
}

void SpeedBooster::update() {
    Player* hero = Player::instance;
    if (!hero) {
        // With no hero there is no speed to hand back, so the flag is dropped without end().
        boosting_ = false;
        return;
    }
    const bool touching =
        strip_ && strip_->isTouchingLayers(LayerMask::of(hero->gameObject().layer()));
    if (touching) {
        if (!boosting_) {
            hero->beginRunSpeedBoost(Speed);
            boosting_ = true;
        }
        // Refilled on each touching frame; a duration of 0 ends the boost on the first frame off
        // the strip.
        remaining_ = duration;
        hero->holdRunSpeedBoost(Speed);
    } else if (boosting_) {
        remaining_ -= time().deltaTime;
        if (remaining_ <= 0)
            end();
        else
            hero->holdRunSpeedBoost(Speed);
    }
}

void SpeedBooster::onDisable() {
    if (boosting_) end();
}

}  // namespace vesper

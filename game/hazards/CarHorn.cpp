/*
 * Sounds the horn on the frame the hero enters the stretch ahead of the car, comparing this
 * frame's test with the last one kept in inWay_; outside a started game that memory is cleared.
 */
#include "game/hazards/CarHorn.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/hazards/CarMoveForward.h"
#include "game/player/Player.h"

namespace vesper {

namespace {
constexpr float kLevel = 1.5f;  // world units between the hero's and the car's height
}

void CarHorn::reflect(TypeBuilder<CarHorn>& t) {
    t.field("horn", &CarHorn::horn)
        .field("reach", &CarHorn::reach)
        .field("halfLength", &CarHorn::halfLength);
}

void CarHorn::awake() {
    car_ = getComponent<CarMoveForward>();
}

void CarHorn::update() {
    const Player* hero = Player::instance;
    if (!car_ || !hero || !hero->Gamestarted) {
        inWay_ = false;
        return;
    }
    const Vec3 at = transform().position();
    const Vec3 h = hero->transform().position();
    // Multiplying by direction().x makes ahead positive in front for either heading: a car at x 10
    // driving left, hero at 6, gives 4 - 1.9 = 2.1.
    const float ahead = (h.x - at.x) * car_->direction().x - halfLength;
    const bool inWay = ahead > -0.5f && ahead < reach && std::fabs(h.y - at.y) < kLevel;
    if (inWay && !inWay_) {
        if (horn) horn->play();
        ++honks_;
    }
    inWay_ = inWay;
}

}  // namespace vesper

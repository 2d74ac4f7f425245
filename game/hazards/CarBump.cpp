#include "game/hazards/CarBump.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/player/Player.h"

namespace vesper {

void CarBump::reflect(TypeBuilder<CarBump>& t) {
    t.field("sound", &CarBump::sound)
        .field("effect", &CarBump::effect)
        .field("heroLayers", &CarBump::heroLayers);
}

void CarBump::awake() {
    body_ = getComponent<Collider2D>();
}

void CarBump::update() {
    // A hero riding on the roof touches the car too; only a meeting side on counts.
    const Player* hero = Player::instance;
    const bool touching = body_ && hero && body_->isTouchingLayers(heroLayers) &&
                          hero->transform().position().y < body_->bounds().max().y;
    if (touching && !touching_) {
        ++bumps_;
        if (sound) sound->play();
        if (effect) {
            // Where the hero's side meets the car's: the hero's height, the car's near edge.
            const Bounds2D car = body_->bounds();
            const Vec3 h = hero->transform().position();
            const Vec3 at{h.x < car.center.x ? car.min().x : car.max().x, h.y, h.z};
            effect->transform().setPosition(at);
            effect->call("Play");
        }
    }
    touching_ = touching;
}

}  // namespace vesper

#include "game/hazards/CoreSurge.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/hazards/RobotLaser.h"
#include "game/player/Player.h"
#include "game/player/StageRun.h"

namespace vesper {

namespace {
// Halted, the surge burns down this far (world units) and then stays: deep enough to leave
// the floor after it clear, not so deep that it drops out of the map.
constexpr float kSinkDepth = 18.0f;
}  // namespace

void CoreSurge::reflect(TypeBuilder<CoreSurge>& t) {
    t.field("PlayerLayer", &CoreSurge::PlayerLayer)
        .field("startZone", &CoreSurge::startZone)
        .field("speed01", &CoreSurge::speed01)
        .field("speed02", &CoreSurge::speed02)
        .field("speed03", &CoreSurge::speed03)
        .field("stopX", &CoreSurge::stopX)
        .field("rise", &CoreSurge::rise)
        .field("riseSpeed", &CoreSurge::riseSpeed)
        .field("sinkSpeed", &CoreSurge::sinkSpeed)
        .field("leash", &CoreSurge::leash)
        .field("surging", &CoreSurge::surging_)
        .field("halted", &CoreSurge::halted_);
}

float CoreSurge::speedFor(int difficulty) const {
    switch (difficulty) {
        case 1:
            return speed01;
        case 2:
            return speed02;
        case 3:
            return speed03;
        default:
            return 0.0f;
    }
}

void CoreSurge::awake() {
    zone_ = startZone ? startZone->getComponent<Collider2D>() : nullptr;
}

void CoreSurge::update() {
    const StageRun* run = StageRun::instance;
    if (!run || !runLive() || run->hourglassActive()) return;
    if (!surging_) {
        surging_ = !startZone || (zone_ && zone_->isTouchingLayers(PlayerLayer));
        if (!surging_) return;
    }
    const float dt = time().deltaTime;
    Vec3 p = transform().localPosition();
    if (risen_ < rise) {
        const float step = std::min(dt * riseSpeed, rise - risen_);
        risen_ += step;
        p.y += step;
    }
    if (!halted_) {
        p.x += dt * speedFor(run->difficulty());
        // Pulled along behind a hero who outruns it (the hero's x, as the stage's objects are
        // roots: local and world x agree).
        if (leash > 0 && Player::instance)
            p.x = std::max(p.x, Player::instance->transform().position().x - leash);
        p.x = std::min(p.x, stopX);
        halted_ = p.x >= stopX;
    } else if (sunk_ < kSinkDepth) {
        const float step = std::min(dt * sinkSpeed, kSinkDepth - sunk_);
        sunk_ += step;
        p.y -= step;
    }
    transform().setLocalPosition(p);
}

}  // namespace vesper

/*
 * Moves the wave object in two stages, a latched release and then a climb joined with a chase. A
 * frame that update turns away at its run checks or at the zone changes neither height nor x.
 */
#include "game/hazards/WaveComing.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/hazards/RobotLaser.h"
#include "game/player/StageRun.h"

namespace vesper {

namespace {
constexpr int kWaveStage = 3;
constexpr float kHardSurgeLapTime = 45;  // seconds
}  // namespace

void WaveComing::reflect(TypeBuilder<WaveComing>& t) {
    t.field("PlayerLayer", &WaveComing::PlayerLayer)
        .field("startZone", &WaveComing::startZone)
        .field("rise", &WaveComing::rise)
        .field("riseSpeed", &WaveComing::riseSpeed)
        .field("released", &WaveComing::released_);
}

float WaveComing::speedFor(int difficulty, float lapTime) {
    switch (difficulty) {
        case 1:
            return 1.0f;
        case 2:
            return 1.75f;
        case 3:
            return lapTime < kHardSurgeLapTime ? 2.0f : 6.0f;
        default:
            // Any other difficulty stops the chase only; the climb in update doesn't use this
            // speed.
            return 0.0f;
    }
}

void WaveComing::awake() {
    zone_ = startZone ? startZone->getComponent<Collider2D>() : nullptr;
}

void WaveComing::update() {
    const StageRun* run = StageRun::instance;
    if (!run || !runLive() || run->hourglassActive() || run->stage() != kWaveStage) return;
    if (!released_) {
        // Once true, the zone isn't asked again. A startZone without a Collider2D keeps the wave
        // held.
        released_ = !startZone || (zone_ && zone_->isTouchingLayers(PlayerLayer));
        if (!released_) return;
    }
    const float dt = time().deltaTime;
    Vec3 p = transform().localPosition();
    if (risen_ < rise) {
        // The last step is cut to fit: with rise 3, risen_ 2.9 and dt 0.02 at speed 8, 0.1 is
        // added, not 0.16.
        const float step = std::min(dt * riseSpeed, rise - risen_);
        risen_ += step;
        p.y += step;
    }
    p.x += dt * speedFor(run->difficulty(), run->lapTime());
    transform().setLocalPosition(p);
}

}  // namespace vesper

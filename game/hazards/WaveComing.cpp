#include "game/hazards/WaveComing.h"

#include "engine/scene/GameObject.h"
#include "game/hazards/RobotLaser.h"
#include "game/player/StageRun.h"

namespace vesper {

namespace {
constexpr int kWaveStage = 3;
constexpr float kHardSurgeLapTime = 45;  // seconds
}  // namespace

void WaveComing::reflect(TypeBuilder<WaveComing>&) {}

float WaveComing::speedFor(int difficulty, float lapTime) {
    switch (difficulty) {
        case 1:
            return 1.0f;
        case 2:
            return 1.75f;
        case 3:
            return lapTime < kHardSurgeLapTime ? 2.0f : 6.0f;
        default:
            return 0.0f;
    }
}

void WaveComing::update() {
    const StageRun* run = StageRun::instance;
    if (!run || !runLive() || run->hourglassActive() || run->stage() != kWaveStage) return;
    Vec3 p = transform().localPosition();
    p.x += time().deltaTime * speedFor(run->difficulty(), run->lapTime());
    transform().setLocalPosition(p);
}

}  // namespace vesper

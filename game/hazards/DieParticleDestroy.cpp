/*
 * Returns an impact effect to the pool after its lifetime, timed from start on a new copy and from
 * the first update after reuse.
 */
#include "game/hazards/DieParticleDestroy.h"

#include "engine/scene/GameObject.h"

namespace vesper {

namespace {
constexpr float kLifetime = 2;  // seconds
}

void DieParticleDestroy::reflect(TypeBuilder<DieParticleDestroy>& t) {
    t.op("Die", &DieParticleDestroy::Die);
}

void DieParticleDestroy::start() {
    invoke("Die", kLifetime);
}

void DieParticleDestroy::reuse(const Component&) {
    cancelInvoke("Die");
    pending_ = true;
}

void DieParticleDestroy::update() {
    if (!pending_) return;
    pending_ = false;
    invoke("Die", kLifetime);
}

void DieParticleDestroy::Die() {
    // Clears any call still scheduled, so none is left to end the next use early.
    cancelInvoke("Die");
    releasePooled(gameObject());
}

void DieParticleDestroy::onDestroy() {
    forgetPooled(gameObject());
}

}  // namespace vesper

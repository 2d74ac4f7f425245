/*
 * Watches the hero's started flag and reloads the active scene once the flag has been down for
 * `delay` seconds after being up.
 */
#include "game/run/LabRestart.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"

namespace vesper {

void LabRestart::reflect(TypeBuilder<LabRestart>& t) {
    t.field("delay", &LabRestart::delay);
}

void LabRestart::update() {
    const bool live = Player::instance && Player::instance->Gamestarted;
    if (live) {
        sawRun_ = true;
        since_ = -1;
        return;
    }
    if (!sawRun_) return;  // the run has not started yet
    // The first frame after the run sets 0, without adding its own delta.
    since_ = since_ < 0 ? 0 : since_ + time().deltaTime;
    if (since_ < delay) return;
    // Cleared so that later updates don't request the load again.
    sawRun_ = false;
    log::info("LabRestart: the hero is back");
    world().scenes().load(world().scenes().activeName());
}

}  // namespace vesper

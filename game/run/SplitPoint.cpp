/*
 * Reports a split to the run recorder, with the current lap time, when the hero of a started run
 * first stands inside this object's box.
 */
#include "game/run/SplitPoint.h"

#include <cmath>

#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/run/RunRecorder.h"

namespace vesper {

void SplitPoint::reflect(TypeBuilder<SplitPoint>& t) {
    t.field("index", &SplitPoint::index).field("size", &SplitPoint::size).field("passed", &SplitPoint::passed);
}

void SplitPoint::update() {
    const Player* hero = Player::instance;
    const GameManager* run = GameManager::instance;
    if (passed || !hero || !hero->Gamestarted || !run) return;
    const Vec3 at = hero->transform().position();
    const Vec3 centre = transform().position();
    // Half the size to each side, edges included: the default 2 by 40 reaches 1 unit sideways and
    // 20 up and down.
    if (std::fabs(at.x - centre.x) > size.x * 0.5f || std::fabs(at.y - centre.y) > size.y * 0.5f)
        return;
    passed = true;
    if (RunRecorder* tape = world().system<RunRecorder>()) tape->splitPassed(index, run->LapTime);
}

}  // namespace vesper

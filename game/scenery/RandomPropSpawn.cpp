/*
 * Makes a single show-or-hide decision in start(), using a static map that all instances share.
 * Props that start earlier therefore influence later ones of the same group.
 */
#include "game/scenery/RandomPropSpawn.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"

namespace vesper {

std::map<int, Vec2> RandomPropSpawn::lastPositions;

void RandomPropSpawn::reflect(TypeBuilder<RandomPropSpawn>& t) {
    t.field("layer", &RandomPropSpawn::layer)
        .field("minSpawnDistance", &RandomPropSpawn::minSpawnDistance)
        .field("spawnProbability", &RandomPropSpawn::spawnProbability);
}

void RandomPropSpawn::start() {
    const Vec2 p = transform().position().xy();
    const auto last = lastPositions.find(layer);
    // For a group's first prop the distance is measured from the origin, but it only reaches the
    // log.
    const Vec2 reference = last != lastPositions.end() ? last->second : Vec2{};
    const float distance = (p - reference).length();
    const bool eligible = last == lastPositions.end() || distance > minSpawnDistance;
    // An ineligible prop draws no random number.
    if (eligible && world().random().value() < spawnProbability) {
        log::info(formatGeneral(distance, 7, world().culture()));
        lastPositions[layer] = p;
        return;
    }
    gameObject().setActive(false);
}

}  // namespace vesper

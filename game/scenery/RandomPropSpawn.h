#pragma once
// Decides once, when a prop starts, whether it is shown: a prop of group `layer` is eligible if
// no prop of its group was shown yet in this program run, or if it lies farther than
// `minSpawnDistance` from the last one shown; an eligible prop is shown with probability
// `spawnProbability` and becomes its group's reference. Hidden props are deactivated. The
// references are kept for the whole program run, across scene loads.
#include <map>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class RandomPropSpawn : public Component {
public:
    static void reflect(TypeBuilder<RandomPropSpawn>& t);

    /// Per group, the position of the last prop shown. Never cleared.
    static std::map<int, Vec2> lastPositions;

    int layer = 0;                  ///< the prop's group
    float minSpawnDistance = 2;     ///< world units
    float spawnProbability = 0.5f;  ///< 0..1

    void start() override;
};

}  // namespace vesper

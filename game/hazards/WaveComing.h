#pragma once
// The wave of stage 3: a wall of water that moves right during a live run, faster by
// difficulty, and on hard speeds up at lap time 45 s. It stands still before the countdown ends,
// after the run, during the hourglass and in any other stage. Touching it is the hero's own test.
#include "engine/scene/Component.h"

namespace vesper {

class WaveComing : public Component {
public:
    static void reflect(TypeBuilder<WaveComing>& t);

    /// World units per second for the run's difficulty and lap time.
    static float speedFor(int difficulty, float lapTime);

    void update() override;
};

}  // namespace vesper

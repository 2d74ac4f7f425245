#pragma once
// A stage's buttons on the start screen (and the stand-in lobby): Start(difficulty) records the
// difficulty in the game-wide data store and loads the stage. It reaches the store through its
// shared instance, so it works in a scene whose own store copy stood down for an earlier one.
#include "engine/scene/Component.h"

namespace vesper {

class QuickStart : public Component {
public:
    static void reflect(TypeBuilder<QuickStart>& t);

    int stage = 1;  ///< 1 to 6

    void Start(int difficulty);
};

}  // namespace vesper

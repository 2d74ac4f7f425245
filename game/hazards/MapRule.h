#pragma once
// The fall rule of stages with open pits: a hero whose body drops below y = 0 loses the run.
#include "engine/scene/Component.h"

namespace vesper {

class MapRule : public Component {
public:
    static void reflect(TypeBuilder<MapRule>& t);

    bool Map4 = false;  ///< the rule is on in this scene

    void update() override;
};

}  // namespace vesper

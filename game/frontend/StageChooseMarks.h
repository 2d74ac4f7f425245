#pragma once
// What the stage selection screen shows of the player's choice beside its texts: the chosen
// stage's button and the chosen dash colour's button marked, and a lock on each colour not yet
// bought. Refreshed every frame.
#include <vector>

#include "engine/scene/Component.h"

namespace vesper {

class StageChoose;

class StageChooseMarks : public Component {
public:
    StageChoose* stageChoose = nullptr;
    std::vector<GameObject*> stageMarks;  ///< stage 1 ... 6
    std::vector<GameObject*> dashMarks;   ///< colour 1 default ... 5 RGB
    std::vector<GameObject*> dashLocks;   ///< red, green, yellow, RGB

    void update() override;
    static void reflect(TypeBuilder<StageChooseMarks>& t);
};

}  // namespace vesper

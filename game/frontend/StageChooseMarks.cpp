/*
 * Sets the stage frames, dash frames and dash locks from current state each frame, with no memory
 * of its own. List positions carry the meaning: entry i of either mark list stands for number i +
 * 1.
 */
#include "game/frontend/StageChooseMarks.h"

#include "engine/scene/GameObject.h"
#include "game/data/DataSaver.h"
#include "game/frontend/StageChoose.h"

namespace vesper {

void StageChooseMarks::reflect(TypeBuilder<StageChooseMarks>& t) {
    t.field("stageChoose", &StageChooseMarks::stageChoose)
        .field("stageMarks", &StageChooseMarks::stageMarks)
        .field("dashMarks", &StageChooseMarks::dashMarks)
        .field("dashLocks", &StageChooseMarks::dashLocks);
}

void StageChooseMarks::update() {
    const DataSaver* store = DataSaver::instance;
    if (stageChoose)
        for (size_t i = 0; i < stageMarks.size(); ++i)
            if (stageMarks[i])
                stageMarks[i]->setActive(stageChoose->currentstage == static_cast<int>(i) + 1);
    // The stage frames above need no store; the dash marks and locks do, and keep their state
    // without one.
    if (!store) return;
    for (size_t i = 0; i < dashMarks.size(); ++i)
        if (dashMarks[i]) dashMarks[i]->setActive(store->currentdash == static_cast<int>(i) + 1);
    // Locks follow this order and start at red, whereas dashMarks[0] stands for dash 1, so
    // dashLocks[0] belongs with dashMarks[1].
    const int owned[] = {store->DashColorRPurchased, store->DashColorGPurchased,
                         store->DashColorYPurchased, store->DashColorRGBPurchased};
    for (size_t i = 0; i < dashLocks.size() && i < 4; ++i)
        if (dashLocks[i]) dashLocks[i]->setActive(owned[i] != 1);
}

}  // namespace vesper

/*
 * Turns a button press into a stage load: the stage number is checked first, so a bad one changes
 * nothing, then the difficulty is stored, then the scene is loaded.
 */
#include "game/frontend/QuickStart.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/data/DataSaver.h"

namespace vesper {

void QuickStart::reflect(TypeBuilder<QuickStart>& t) {
    t.field("stage", &QuickStart::stage).op("Start", &QuickStart::Start);
}

void QuickStart::Start(int difficulty) {
    if (stage < 1 || stage > 6) {
        log::error("QuickStart on '" + gameObject().path() + "': no stage " +
                   std::to_string(stage));
        return;
    }
    if (DataSaver::instance)
        DataSaver::instance->WhichStageDifficulty(difficulty);
    else
        log::warning("QuickStart: no data store, the stage starts without a difficulty");
    // Scene indices run one ahead of stage numbers: stage 1 loads index 2, stage 6 index 7.
    world().scenes().load(stage + 1);
}

}  // namespace vesper

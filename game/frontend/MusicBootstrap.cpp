/*
 * Instantiates the prefab's root on awake unless an audiomanager instance is already set; a
 * missing prefab is logged and creates nothing.
 */
#include "game/frontend/MusicBootstrap.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frontend/audiomanager.h"

namespace vesper {

void MusicBootstrap::awake() {
    if (audiomanager::instance) return;
    if (!prefab) {
        log::error("MusicBootstrap on '" + gameObject().path() + "' has no music manager prefab");
        return;
    }
    world().instantiate(*prefab->root);
}

}  // namespace vesper

/*
 * A component that passes its stored scene text, or a given build index, to the world's scene
 * manager, which keeps the request pending.
 */
#include "engine/scene/SceneLoad.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace vesper {

void SceneLoad::reflect(TypeBuilder<SceneLoad>& t) {
    t.field("scene", &SceneLoad::scene).op("Load", &SceneLoad::Load).op("LoadIndex", &SceneLoad::LoadIndex);
}

void SceneLoad::Load() { world().scenes().loadByNameOrIndex(scene); }

void SceneLoad::LoadIndex(int buildIndex) { world().scenes().load(buildIndex); }

}  // namespace vesper

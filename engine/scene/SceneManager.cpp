/*
 * Keeps one requested scene name until the world asks for it at the end of a step, and maps names
 * to build indices. The load functions only overwrite that name, so the last request wins.
 * Deferred and immediate loads both end in the world's loadSceneNow, which reports success back
 * through setActive.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/World.h"

namespace vesper {

SceneManager::SceneManager(World& world) : world_(world) {}

int SceneManager::indexOf(const std::string& name) const {
    for (size_t i = 0; i < table_.size(); ++i)
        if (table_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(table_.size())) {
        log::error("scene build index " + std::to_string(buildIndex) +
                   (table_.empty() ? std::string(" is not in the build table (it is empty)")
                                   : " is not in the build table (0.." +
                                         std::to_string(table_.size() - 1) + ")"));
        return;
    }
    pending_ = table_[static_cast<size_t>(buildIndex)];
}

void SceneManager::load(const std::string& name) {
    if (name.empty()) {
        log::error("scene load without a name");
        return;
    }
    pending_ = name;
}

void SceneManager::loadByNameOrIndex(const std::string& s) {
    if (auto i = parseInt(s))
        load(*i);
    else
        load(s);
}

bool SceneManager::loadNow(const std::string& name) {
    pending_.clear();
    return world_.loadSceneNow(name, indexOf(name));
}

void SceneManager::processRequest() {
    if (pending_.empty()) return;
    std::string name;
    // Emptied before loading, so that a scene requested by a hook during the load stays pending
    // for the next frame.
    name.swap(pending_);
    world_.loadSceneNow(name, indexOf(name));
}

}  // namespace vesper

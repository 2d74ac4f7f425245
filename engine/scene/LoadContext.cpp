/*
 * Turns reference paths into objects by trying wider scopes in turn, and runs the queued look-ups;
 * the queue is cleared only when all succeed.
 */
#include "engine/scene/LoadContext.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vesper {

GameObject* LoadContext::resolveObject(std::string_view path) const {
    if (!path.empty() && path.front() == '@') path.remove_prefix(1);
    if (localRoot) {
        if (path.empty() || path == ".") return localRoot;
        if (GameObject* o = localRoot->findChild(path)) return o;
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* r : fileRoots) {
        // Root names may repeat: for "HUD/Timer", a root HUD without a Timer is passed over and
        // the next HUD is tried.
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return world ? world->findObject(path) : nullptr;
}

bool LoadContext::resolvePending(std::string& error) {
    for (auto& p : pending)
        if (!p(error)) return false;
    pending.clear();
    return true;
}

}  // namespace vesper

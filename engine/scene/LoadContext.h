#pragma once
// Where a field value comes from while a scene, prefab or asset file is read: the world, the file
// and the place for error messages, and the objects "@" references resolve against. Reference
// fields resolve once every object of the file exists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesper {

class GameObject;
class World;

struct LoadContext {
    World* world = nullptr;
    std::string file;                 ///< for error messages
    std::string where;                ///< "object 'HUD/Timer', component 'Text'"
    GameObject* localRoot = nullptr;  ///< prefab root: "@" paths resolve below it first
    std::vector<GameObject*>
        fileRoots;  ///< roots of the file being read: searched before the scene
    std::vector<std::function<bool(std::string& error)>> pending;

    /// Finds the object an "@A/B" path names: below localRoot first, then among the file's roots,
    /// then from the scene roots.
    GameObject* resolveObject(std::string_view path) const;
    /// Runs the pending reference resolutions; false with the first error.
    bool resolvePending(std::string& error);
};

}  // namespace vesper

#pragma once
// Scene and prefab files: JSON object trees with components and their field values.
//
//   {"objects": [{"name": "HUD", "tag": "Untagged", "layer": 5, "active": true,
//                 "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//                 "components": [{"type": "Text", "enabled": true, "fields": {"text":
//                 "00:00.00"}}], "children": [...]},
//                {"prefab": "Hero", "name": "Hero", "transform": {...},
//                 "overrides": {"Player": {"m_runSpeed": 5}, "GroundSensor:BoxCollider2D":
//                 {...}}}]}
//
// A prefab file holds one object ({"object": {...}}). A frame file (assets/frames/<Name>.json,
// {"objects": [...]}) holds objects that several scenes share: a scene's {"include": "Name"}
// entry builds them as its own roots there, with "overrides" ("Object/Path:Type" keys) and
// "children" ({"Object/Path": [...]}) for what the scene sets differently. Object references are
// "@Path/To/Object", component references "@Path:Type"; in a prefab, paths resolve below the
// prefab's root first. Errors name the file and the place: "scenes/Stage1.json: objects[2] 'HUD' >
// children[0] 'Timer': component 'Text': field 'text': expected a text, got 3".
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/reflect/Reflect.h"

namespace vesper {

class World;
class GameObject;
class Component;

class SceneFile {
public:
    /// Reads and parses assets/scenes/<name>.json.
    bool read(const Assets& assets, const std::string& name, std::string& error);
    /// Parses scene text; `label` names it in errors.
    bool parse(const std::string& text, const std::string& label, std::string& error);
    /// Builds every object dormant (not woken); `roots` receives what was built, also on failure.
    bool build(World& world, std::vector<GameObject*>& roots, std::string& error);
    const Json& document() const { return doc_; }

private:
    Json doc_;
    std::string label_;
};

/// Builds one object tree, dormant, under `parent`. `place` names it in errors.
GameObject* buildObject(World& world, const Json& j, GameObject* parent, LoadContext& ctx,
                        bool asTemplate, const std::string& place, std::string& error);
/// Sets the fields of a component from {"field": value}.
bool applyFields(Component& c, const Json& fields, LoadContext& ctx, std::string& error);
/// Builds the objects of the frame that `j` includes ({"include": "Name", "overrides":
/// {"Object/Path:Type": {...}}, "children": {"Object/Path": [...]}}) from
/// assets/frames/<Name>.json as scene roots, appended to `roots`.
bool buildInclude(World& world, const Json& j, LoadContext& ctx, const std::string& place,
                  std::vector<GameObject*>& roots, std::string& error);
/// Applies {"Type": {...}, "Child/Path:Type": {...}} to a tree.
bool applyOverrides(GameObject& root, const Json& overrides, LoadContext& ctx, std::string& error);
/// Loads assets/prefabs/<name>.json as a template tree.
std::shared_ptr<Prefab> loadPrefab(World& world, const std::string& name, std::string& error);
/// A dormant copy of the prefab `name` under `parent` (wake it when finished).
GameObject* instantiatePrefabDormant(World& world, const std::string& name, GameObject* parent,
                                     std::string& error);

}  // namespace vesper

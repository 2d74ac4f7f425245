/*
 * Builds game objects from JSON documents: scenes, the frames they include, and prefabs.
 * SceneFile::read fetches the text, parse checks its outer shape, and build walks the "objects"
 * list, so build needs a successful parse first. Whatever the source, an object described in JSON
 * goes through buildObject, which handles children by recursion and removes what it had begun when
 * it fails. One LoadContext serves a scene together with its frames, while a prefab file gets its
 * own; resolvePending runs on it once the objects exist. Errors gain their place text on the way
 * up, one caller at a time.
 */
#include "engine/data/SceneFile.h"

#include "engine/data/AssetJson.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vesper {

bool SceneFile::read(const Assets& assets, const std::string& name, std::string& error) {
    // Checked first because the name becomes part of a path. The separate existence test gives a
    // missing scene its own message instead of a read error.
    if (!checkAssetName("scene", name, error)) return false;
    label_ = "scenes/" + name + ".json";
    if (!assets.exists(label_)) {
        error = "scene '" + name + "' does not exist (no assets/" + label_ + ")";
        return false;
    }
    std::string text;
    if (!assets.readText(label_, text, error)) return false;
    return parse(text, label_, error);
}

bool SceneFile::parse(const std::string& text, const std::string& label, std::string& error) {
    // read passes label_ itself, which makes this a self-assignment; std::string allows that.
    label_ = label;
    if (!parseAssetJson(text, label, doc_, error)) return false;
    // contains has to come before operator[], which would add a null "objects" to doc_ when the
    // key is missing.
    if (!doc_.is_object() || !doc_.contains("objects") || !doc_["objects"].is_array()) {
        error = label + ": expected {\"objects\": [...]}";
        return false;
    }
    return true;
}

// Appends to `roots` in file order. When a later entry or resolvePending fails, the objects
// already appended stay there and in the world; only the entry that failed inside buildObject is
// removed.
bool SceneFile::build(World& world, std::vector<GameObject*>& roots, std::string& error) {
    LoadContext ctx;
    ctx.world = &world;
    ctx.file = label_;
    const Json& objs = doc_["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        const std::string place = "objects[" + std::to_string(i) + "]";
        // buildInclude appends the frame's objects to both root lists itself, hence the
        // `continue`. They take the entry's place in the order: a frame of two objects at
        // objects[0] puts objects[1] at the third position.
        if (objs[i].is_object() && objs[i].contains("include")) {
            if (!buildInclude(world, objs[i], ctx, place, roots, error)) {
                error = label_ + ": " + error;
                return false;
            }
            continue;
        }
        GameObject* o = buildObject(world, objs[i], nullptr, ctx, false, place, error);
        if (!o) {
            error = label_ + ": " + error;
            return false;
        }
        roots.push_back(o);
        ctx.fileRoots.push_back(o);
    }
    // Runs after the loop, so a reference in objects[0] can point at an object that is built
    // later.
    if (!ctx.resolvePending(error)) {
        error = label_ + ": " + error;
        return false;
    }
    return true;
}

namespace {

// checkKeys also guarantees that `t` is an object. Only the parts present are set, so an object
// copied from a prefab keeps the rest of its transform. Parts set before a failure stay set; the
// callers then fail as well.
bool readTransform(GameObject& o, const Json& t, LoadContext& ctx, std::string& err) {
    if (!json::checkKeys(t, {"position", "rotation", "scale"}, "transform", err,
                         "position, rotation, scale"))
        return false;
    for (auto it = t.begin(); it != t.end(); ++it) {
        Vec3 v;
        if (!FieldTraits<Vec3>::load(v, it.value(), ctx, err)) {
            err = "transform: " + it.key() + ": " + err;
            return false;
        }
        // The limit applies to the local position as written; the parents' transforms are not
        // added in.
        if (it.key() == "position") {
            if (!insideWorld(v)) {
                err = "transform: position: outside the world (each coordinate from -" +
                      std::to_string(static_cast<int>(kWorldLimit)) + " to " +
                      std::to_string(static_cast<int>(kWorldLimit)) + ")";
                return false;
            }
            o.transform().setLocalPosition(v);
        } else if (it.key() == "rotation") {
            o.transform().setLocalEulerAngles(v);
        } else {
            // A scale of two values gets a z of 1, whatever the load left there: [2, 3] becomes
            // (2, 3, 1).
            if (it.value().size() == 2) v.z = 1;
            // A scale beyond the world's bounds makes boxes no physics can take.
            if (!insideWorld(v)) {
                err = "transform: scale: outside the world (each factor from -" +
                      std::to_string(static_cast<int>(kWorldLimit)) + " to " +
                      std::to_string(static_cast<int>(kWorldLimit)) + ")";
                return false;
            }
            o.transform().setLocalScale(v);
        }
    }
    return true;
}

// Serves both a new object and a "GameObject" override. It starts from the object's present values
// and calls a setter only for a key that is there, so a prefab copy keeps what the file does not
// mention. The place passed to the json helpers is empty because the callers put theirs in front.
bool readCommon(World& world, GameObject& o, const Json& j, LoadContext& ctx, std::string& err) {
    std::string name = o.name(), tag = o.tag();
    bool active = o.activeSelf();
    // The three types are checked before any setter runs, so a wrong one changes nothing on the
    // object.
    if (!json::text(j, "name", name, "", err) || !json::text(j, "tag", tag, "", err) ||
        !json::flag(j, "active", active, "", err))
        return false;
    if (j.contains("name")) o.setName(name);
    if (j.contains("tag")) o.setTag(tag);
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // A layer is given by index or by name; a value of another type becomes -1, which the
        // range check of 0 to 31 refuses.
        int layer = l.is_number_integer() ? l.get<int>()
                    : l.is_string()       ? world.layers().find(l.get<std::string>())
                                          : -1;
        if (layer < 0 || layer > 31) {
            err = "layer: unknown layer " + detail::describe(l);
            return false;
        }
        o.setLayer(layer);
    }
    if (j.contains("active")) o.setActive(active);
    if (j.contains("transform") && !readTransform(o, j["transform"], ctx, err)) return false;
    return true;
}

}  // namespace

// Finds each key among the component type's reflected fields. Fields not listed keep their values,
// which lets an override change a single one; those loaded before a failure keep their new values.
bool applyFields(Component& c, const Json& fields, LoadContext& ctx, std::string& error) {
    if (!fields.is_object()) {
        error = "fields: expected an object";
        return false;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = c.type().field(it.key());
        if (!f) {
            error = "field '" + it.key() + "': " + c.type().name + " has no such field";
            return false;
        }
        if (!f->load(&c, it.value(), ctx, error)) {
            error = "field '" + it.key() + "': " + error;
            return false;
        }
    }
    return true;
}

bool applyOverrides(GameObject& root, const Json& overrides, LoadContext& ctx, std::string& error) {
    if (!overrides.is_object()) {
        error = "overrides: expected {\"Type\": {...}, \"Child/Path:Type\": {...}}";
        return false;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        // The key splits at its last colon: "Body/Arm:Sprite" gives path "Body/Arm" and type
        // "Sprite", while a plain "Sprite" leaves the path empty and means the root. A colon
        // inside a child's name stays in the path.
        std::string key = it.key(), path, typeName = key;
        const size_t colon = key.rfind(':');
        if (colon != std::string::npos) {
            path = key.substr(0, colon);
            typeName = key.substr(colon + 1);
        }
        GameObject* target = path.empty() ? &root : root.findChild(path);
        if (!target) {
            error = "overrides '" + key + "': no child '" + path + "'";
            return false;
        }
        // "GameObject" is not looked up as a component: it stands for the object's own name, tag,
        // layer, active flag and transform.
        if (typeName == "GameObject") {
            if (!readCommon(root.world(), *target, it.value(), ctx, error)) {
                error = "overrides '" + key + "': " + error;
                return false;
            }
            continue;
        }
        Component* c = detail::findComponentByTypeName(*target, typeName);
        if (!c) {
            error = "overrides '" + key + "': '" + target->name() + "' has no component '" +
                    typeName + "'";
            return false;
        }
        if (!applyFields(*c, it.value(), ctx, error)) {
            error = "overrides '" + key + "': " + error;
            return false;
        }
    }
    return true;
}

namespace {
// Declared ahead because this function and buildObject call each other for children. `built` hands
// out the object as soon as it exists, even when the result is null.
GameObject* buildObjectInto(World& world, const Json& j, GameObject* parent, LoadContext& ctx,
                            bool asTemplate, const std::string& place, std::string& error,
                            GameObject*& built);
}

// A null result with `built` set means the object was made and a later step failed, so it is
// destroyed here, template or not. With children this climbs the tree: the child is destroyed, its
// parent's build then fails, and so on up to the top object. The callers then give up without
// running resolvePending.
GameObject* buildObject(World& world, const Json& j, GameObject* parent, LoadContext& ctx,
                        bool asTemplate, const std::string& place, std::string& error) {
    GameObject* built = nullptr;
    GameObject* o = buildObjectInto(world, j, parent, ctx, asTemplate, place, error, built);
    // Nothing half-built stays behind.
    if (!o && built) world.destroyTemplate(*built);
    return o;
}

namespace {
GameObject* buildObjectInto(World& world, const Json& j, GameObject* parent, LoadContext& ctx,
                            bool asTemplate, const std::string& place, std::string& error,
                            GameObject*& built) {
    if (!json::checkKeys(j,
                         {"name", "tag", "layer", "active", "transform", "components", "children",
                          "prefab", "overrides", "keep"},
                         place, error))
        return nullptr;
    // A name that is not a string counts as empty here. With a prefab, readCommon reports it
    // later; without one, the object is refused for lacking a name.
    const std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    // The place grows with depth, as in "objects[2] 'Hero' > children[0] 'Arm'".
    const std::string here = place + (name.empty() ? "" : " '" + name + "'");

    GameObject* o = nullptr;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) {
            error = here + ": prefab: expected a prefab name";
            return nullptr;
        }
        std::string err;
        auto prefab = world.assets().load<Prefab>(j["prefab"].get<std::string>(), err);
        if (!prefab) {
            error = here + ": " + err;
            return nullptr;
        }
        // The template is only copied from, so later copies start from the same state. The copy
        // already has a name, which is why "name" is optional with a prefab.
        o = world.copyDormant(*prefab->root, parent ? &parent->transform() : nullptr, asTemplate);
    } else {
        if (name.empty()) {
            error = here + ": an object needs a \"name\"";
            return nullptr;
        }
        o = &world.createDormant(name, parent, asTemplate);
    }
    // Set before the next step that can fail; otherwise buildObject would not know there is an
    // object to destroy.
    built = o;

    std::string err;
    if (!readCommon(world, *o, j, ctx, err)) {
        error = here + ": " + err;
        return nullptr;
    }
    // Skipped for templates: "keep" in a prefab file does not mark the template itself.
    if (j.contains("keep") && j["keep"].is_boolean() && j["keep"].get<bool>() && !asTemplate)
        world.keepAcrossLoads(*o);

    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) {
            error = here + ": components: expected a list";
            return nullptr;
        }
        // Components are added in list order, on top of those a prefab copy brought along; to
        // change a copied one, the file uses "overrides".
        for (size_t i = 0; i < comps.size(); ++i) {
            const Json& cj = comps[i];
            const std::string cplace = here + ": components[" + std::to_string(i) + "]";
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                error = cplace + ": expected {\"type\": \"Name\", \"fields\": {...}}";
                return nullptr;
            }
            const std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* type = world.types().find(typeName);
            if (!type) {
                error = cplace + ": unknown component type '" + typeName + "'";
                return nullptr;
            }
            if (!json::checkKeys(cj, {"type", "fields", "enabled"}, cplace + " '" + typeName + "'",
                                 error))
                return nullptr;
            Component* c = o->addComponent(*type);
            if (!c) {
                error = cplace + ": cannot create '" + typeName + "'";
                return nullptr;
            }
            // Without the key the component keeps the state addComponent gave it. When present, it
            // is applied before the fields are loaded.
            if (cj.contains("enabled")) {
                bool enabled = true;
                if (!json::flag(cj, "enabled", enabled, cplace + " '" + typeName + "'", error))
                    return nullptr;
                c->setEnabled(enabled);
            }
            if (cj.contains("fields") && !applyFields(*c, cj["fields"], ctx, err)) {
                error = cplace + " '" + typeName + "': " + err;
                return nullptr;
            }
        }
    }
    // Overrides come after "components" and before "children", so they can reach a component added
    // just above but not a child listed in the same entry.
    if (j.contains("overrides")) {
        // While the overrides load, ctx.localRoot is this object. The previous value goes back
        // before `ok` is tested, so a failure does not leave the context pointing at an object
        // about to be destroyed.
        GameObject* saved = ctx.localRoot;
        ctx.localRoot = o;
        const bool ok = applyOverrides(*o, j["overrides"], ctx, err);
        ctx.localRoot = saved;
        if (!ok) {
            error = here + ": " + err;
            return nullptr;
        }
    }
    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_array()) {
            error = here + ": children: expected a list";
            return nullptr;
        }
        for (size_t i = 0; i < ch.size(); ++i)
            if (!buildObject(world, ch[i], o, ctx, asTemplate,
                             here + " > children[" + std::to_string(i) + "]", error))
                return nullptr;
    }
    return o;
}
}  // namespace

namespace {
/// The root among `roots` that a path's first name picks, and the rest of the path.
GameObject* frameObject(const std::vector<GameObject*>& roots, size_t first,
                        const std::string& path, std::string& rest) {
    // "Panel/List/Row" gives head "Panel" and rest "List/Row". Without a slash, substr up to npos
    // takes the whole path and the rest is empty.
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    // Starting at `first` keeps the search to the roots of the frame being included. Among equal
    // names the earliest wins.
    for (size_t i = first; i < roots.size(); ++i)
        if (roots[i]->name() == head) return roots[i];
    return nullptr;
}
}  // namespace

// Builds the frame's objects, then applies the scene's overrides, then hangs the scene's extra
// children on them; both later steps look objects up by path, so they need the frame built first.
// Errors carry the entry's place in the scene, and for a fault in the frame its file too. Pending
// references are left in `ctx` for build to resolve.
bool buildInclude(World& world, const Json& j, LoadContext& ctx, const std::string& place,
                  std::vector<GameObject*>& roots, std::string& error) {
    if (!json::checkKeys(j, {"include", "overrides", "children"}, place, error,
                         "include, overrides, children"))
        return false;
    if (!j["include"].is_string()) {
        error = place + ": include: expected a frame name";
        return false;
    }
    const std::string name = j["include"].get<std::string>();
    if (!checkAssetName("frame", name, error)) {
        error = place + ": " + error;
        return false;
    }
    const std::string label = "frames/" + name + ".json";
    if (!world.assets().exists(label)) {
        error = place + ": frame '" + name + "' does not exist (no assets/" + label + ")";
        return false;
    }
    std::string text;
    Json doc;
    if (!world.assets().readText(label, text, error) || !parseAssetJson(text, label, doc, error)) {
        error = place + ": " + error;
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = place + ": " + label + ": expected {\"objects\": [...]}";
        return false;
    }
    // The frame's objects become roots of the scene, so their "@" paths and the scene's own
    // reach each other.
    const size_t first = roots.size();
    const Json& objs = doc["objects"];
    // Entries go straight to buildObject, whose key list has no "include", so a frame cannot
    // include another frame.
    for (size_t i = 0; i < objs.size(); ++i) {
        const std::string here = label + ": objects[" + std::to_string(i) + "]";
        GameObject* o = buildObject(world, objs[i], nullptr, ctx, false, here, error);
        if (!o) {
            error = place + ": " + error;
            return false;
        }
        roots.push_back(o);
        ctx.fileRoots.push_back(o);
    }
    if (j.contains("overrides")) {
        const Json& ov = j["overrides"];
        if (!ov.is_object()) {
            error = place + ": overrides: expected {\"Object/Path:Type\": {...}}";
            return false;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            // The colon is required here, unlike in a prefab's overrides: a frame may have several
            // roots, so a bare type name would not say which one is meant.
            const std::string key = it.key();
            const size_t colon = key.rfind(':');
            std::string rest;
            GameObject* root = colon == std::string::npos
                                   ? nullptr
                                   : frameObject(roots, first, key.substr(0, colon), rest);
            if (!root) {
                error = place + ": overrides '" + key + "': no object '" + key.substr(0, colon) +
                        "' in frame '" + name + "'";
                return false;
            }
            // Rewrites the key relative to the root found, the form applyOverrides takes.
            // "Panel/Title:Text" becomes "Title:Text" on Panel, and "Panel:Image" becomes "Image",
            // which means Panel itself.
            Json one = Json::object();
            one[rest.empty() ? key.substr(colon + 1) : rest + key.substr(colon)] = it.value();
            if (!applyOverrides(*root, one, ctx, error)) {
                error = place + ": " + error;
                return false;
            }
        }
    }
    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_object()) {
            error = place + ": children: expected {\"Object/Path\": [...]}";
            return false;
        }
        for (auto it = ch.begin(); it != ch.end(); ++it) {
            std::string rest;
            GameObject* root = frameObject(roots, first, it.key(), rest);
            // A missing root stays null and findChild gives null for an unknown path, so the one
            // test below covers both.
            GameObject* parent = root && !rest.empty() ? root->findChild(rest) : root;
            if (!parent) {
                error = place + ": children '" + it.key() + "': no object '" + it.key() +
                        "' in frame '" + name + "'";
                return false;
            }
            if (!it.value().is_array()) {
                error = place + ": children '" + it.key() + "': expected a list";
                return false;
            }
            // These objects belong to `parent`, so they are not added to `roots` or ctx.fileRoots.
            for (size_t i = 0; i < it.value().size(); ++i)
                if (!buildObject(
                        world, it.value()[i], parent, ctx, false,
                        place + " > children '" + it.key() + "'[" + std::to_string(i) + "]", error))
                    return false;
        }
    }
    return true;
}

// Builds the template once and returns a Prefab with a plain pointer to it. Prefab has no
// destructor of its own, so dropping the last shared_ptr does not destroy the tree.
std::shared_ptr<Prefab> loadPrefab(World& world, const std::string& name, std::string& error) {
    if (!checkAssetName("prefab", name, error)) return nullptr;
    const std::string label = "prefabs/" + name + ".json";
    std::string text;
    if (!world.assets().exists(label)) {
        error = "prefab '" + name + "' does not exist (no assets/" + label + ")";
        return nullptr;
    }
    if (!world.assets().readText(label, text, error)) return nullptr;
    Json doc;
    if (!parseAssetJson(text, label, doc, error)) return nullptr;
    if (!doc.is_object() || !doc.contains("object")) {
        error = label + ": expected {\"object\": {...}}";
        return nullptr;
    }
    // A context of its own keeps the prefab's references apart from those of a scene that may be
    // loading at the same time.
    LoadContext ctx;
    ctx.world = &world;
    ctx.file = label;
    // The root exists before its fields are read so "@" paths can resolve below it.
    GameObject* root = buildObject(world, doc["object"], nullptr, ctx, true, "object", error);
    // localRoot can be set only now that the root is known. If resolving fails, the template is
    // destroyed here, because buildObject cleans up only after its own failures.
    if (root) {
        ctx.localRoot = root;
        if (!ctx.resolvePending(error)) {
            world.destroyTemplate(*root);
            root = nullptr;
        }
    }
    // Reached by a failed build and a failed resolve alike, so both errors get the file name in
    // front.
    if (!root) {
        error = label + ": " + error;
        return nullptr;
    }
    auto p = std::make_shared<Prefab>();
    p->root = root;
    p->name = name;
    return p;
}

// Makes an ordinary copy, not another template; a null `parent` gives it no parent transform. When
// the prefab does not load, the reason from load is passed on unchanged.
GameObject* instantiatePrefabDormant(World& world, const std::string& name, GameObject* parent,
                                     std::string& error) {
    auto prefab = world.assets().load<Prefab>(name, error);
    if (!prefab) return nullptr;
    return world.copyDormant(*prefab->root, parent ? &parent->transform() : nullptr, false);
}

}  // namespace vesper

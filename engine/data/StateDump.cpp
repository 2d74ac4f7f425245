/*
 * Turns the live world into one JSON document for inspection or comparison. dumpState walks the
 * world's objects and, through the reflection data, asks each field to write its own value;
 * dumpStateLine flattens that tree to text without line breaks.
 */
#include "engine/data/StateDump.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace vesper {

Json dumpState(World& world) {
    Json objects = Json::array();
    world.forEachObject([&](GameObject& o) {
        if (o.isDestroyed()) return;
        Json comps = Json::object();
        for (const auto& c : o.components()) {
            Json fields = Json::object();
            c->type().forEachField([&](const FieldInfo& f) { fields[f.name] = f.dump(c.get()); });
            // Written after the reflected fields, so it replaces a field that is itself named
            // "enabled".
            fields["enabled"] = c->enabled();
            std::string key = c->type().name;
            // Repeated component types get numbered keys: three of type T become "T", "T#2" and
            // "T#3".
            for (int n = 2; comps.contains(key); ++n)
                key = c->type().name + "#" + std::to_string(n);
            comps[key] = std::move(fields);
        }
        const Vec3 p = o.transform().position();
        objects.push_back({{"path", o.path()},
                           {"active", o.activeSelf()},
                           {"position", Json::array({p.x, p.y, p.z})},
                           {"components", std::move(comps)}});
    });
    return {{"frame", world.time().frameCount},
            {"time", world.time().time},
            {"scene", world.scenes().activeName()},
            {"objects", std::move(objects)}};
}

std::string dumpStateLine(World& world) {
    // Non-finite floats have no JSON form; they dump as null rather than failing the run.
    return dumpState(world).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vesper

/*
 * Turns JSON text into a physics material and registers the loader that finds one by name. The
 * loader checks the name before building a path from it, then reads the text and hands it to the
 * parser. A failure at any step yields null.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <memory>

#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace vesper {

bool parsePhysicsMaterial(const std::string& text, const std::string& label, PhysicsMaterial2D& out,
                          std::string& error) {
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!j.is_object()) {
        error = label + ": expected an object {\"friction\": F, \"bounciness\": B}";
        return false;
    }
    if (!json::checkKeys(j, {"friction", "bounciness"}, label, error,
                         "expected \"friction\" and \"bounciness\""))
        return false;
    // Filled apart from out, so a bad bounciness after a good friction leaves out unchanged. The
    // name is carried over because the final assignment replaces the whole material.
    PhysicsMaterial2D m;
    m.name = out.name;
    if (!json::number(j, "friction", 0, json::kNoMax, m.friction, label, error) ||
        !json::number(j, "bounciness", 0, 1, m.bounciness, label, error))
        return false;
    out = m;
    return true;
}

void addPhysicsLoaders(Assets& assets) {
    assets.addLoader(
        PhysicsMaterial2D::kAssetKind,
        [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            if (!checkAssetName("physics material", name, err)) return nullptr;
            const std::string file = "physics/" + name + ".json";
            std::string text;
            if (!a.readText(file, text, err)) return nullptr;
            auto m = std::make_shared<PhysicsMaterial2D>();
            // Must precede parsing, which takes the name from its output argument.
            m->name = name;
            if (!parsePhysicsMaterial(text, "assets/" + file, *m, err)) return nullptr;
            return m;
        });
}

}  // namespace vesper

#include "engine/physics/PhysicsMaterial2D.h"

#include <cmath>
#include <memory>

#include "engine/data/Assets.h"
#include "engine/data/SceneFile.h"

namespace vesper {

bool parsePhysicsMaterial(const std::string& text, const std::string& label, PhysicsMaterial2D& out,
                          std::string& error) {
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!j.is_object()) {
        error = label + ": expected an object {\"friction\": F, \"bounciness\": B}";
        return false;
    }
    PhysicsMaterial2D m;
    m.name = out.name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        float* slot = key == "friction"     ? &m.friction
                      : key == "bounciness" ? &m.bounciness
                                            : nullptr;
        if (!slot) {
            error =
                label + ": unknown key '" + key + "' (expected \"friction\" and \"bounciness\")";
            return false;
        }
        if (!it.value().is_number() || !std::isfinite(it.value().get<double>())) {
            error =
                label + ": '" + key + "': expected a number, got " + detail::describe(it.value());
            return false;
        }
        *slot = it.value().get<float>();
    }
    if (m.friction < 0) {
        error = label + ": 'friction': must not be negative";
        return false;
    }
    if (m.bounciness < 0 || m.bounciness > 1) {
        error = label + ": 'bounciness': must be between 0 and 1";
        return false;
    }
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
            m->name = name;
            if (!parsePhysicsMaterial(text, "assets/" + file, *m, err)) return nullptr;
            return m;
        });
}

}  // namespace vesper

#pragma once
// Surface material of a body's colliders: friction and bounciness. Read from
// assets/physics/<name>.json, {"friction": 0.4, "bounciness": 0}, as the asset kind "physmat".
#include <string>

namespace vesper {

class Assets;

struct PhysicsMaterial2D {
    static constexpr const char* kAssetKind = "physmat";
    std::string name;
    float friction = 0.4f;    ///< Coulomb coefficient, >= 0; pairs mix as sqrt(a * b)
    float bounciness = 0.0f;  ///< restitution 0..1; pairs take the larger
};

/// Friction and bounciness of colliders whose body has no material.
// Not constexpr: clang cannot make a std::string of libstdc++ at compile time.
inline const PhysicsMaterial2D kDefaultPhysicsMaterial{"", 0.4f, 0.0f};

/// Parses a material file's text; errors name `label` and the key.
bool parsePhysicsMaterial(const std::string& text, const std::string& label, PhysicsMaterial2D& out,
                          std::string& error);
/// Registers the "physmat" loader.
void addPhysicsLoaders(Assets& assets);

}  // namespace vesper

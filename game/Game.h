#pragma once
// The game's components and the systems they need, installed into a world.
#include <optional>
#include <string>

namespace vesper {

class World;
class TypeRegistry;

struct GameSetup {
    std::optional<int>
        difficulty;  ///< --difficulty: set on the player data store before the first scene
    std::string settingsPath;  ///< the device settings file; empty: defaults, kept in memory
};

/// Registers every game component type: one short list, subsystem by subsystem.
void registerGameTypes(TypeRegistry& types);
void installGame(World& world, const GameSetup& setup);

}  // namespace vesper

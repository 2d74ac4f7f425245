#pragma once
// The game's components and the systems they need, installed into a world.
#include "game/settings/GameSetup.h"

namespace vesper {

class World;
class TypeRegistry;

/// Registers every game component type: one short list, subsystem by subsystem.
void registerGameTypes(TypeRegistry& types);
void installGame(World& world, const GameSetup& setup);

}  // namespace vesper

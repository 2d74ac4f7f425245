#include "game/Game.h"

#include "engine/scene/World.h"

namespace vesper {

void registerGameTypes(TypeRegistry& types) { (void)types; }

void installGame(World& world, const GameSetup& setup) {
    (void)world;
    (void)setup;
}

}  // namespace vesper

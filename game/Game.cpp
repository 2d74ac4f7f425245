#include "game/Game.h"

#include "engine/scene/World.h"
#include "game/frontend/SafeArea.h"
#include "game/frontend/urlopen.h"

namespace vesper {

void registerGameTypes(TypeRegistry& types) {
    // frontend
    types.add<SafeArea>("SafeArea");
    types.add<urlopen>("urlopen");
}

void installGame(World& world, const GameSetup& setup) {
    (void)world;
    (void)setup;
}

}  // namespace vesper

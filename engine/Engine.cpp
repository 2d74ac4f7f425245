#include "engine/Engine.h"

#include "engine/scene/World.h"

namespace vesper {

void registerEngineTypes(TypeRegistry& types) {
    (void)types;
    // Each module adds its components here, in dependency order.
}

void installEngine(World& world, const EngineSetup& setup) {
    (void)world;
    (void)setup;
    // Each module adds its system and asset loaders here; systems step in the order added.
}

}  // namespace vesper

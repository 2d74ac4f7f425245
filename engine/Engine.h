#pragma once
// Installs the engine into a world: its component types and its systems, in frame order.
#include <string>

namespace vesper {

class World;
class TypeRegistry;

struct EngineSetup {
    bool headless = true;
    std::string musicCacheDir;  ///< where rendered scores are cached; empty: kept in memory
};

/// Registers every engine component type (one short list, module by module).
void registerEngineTypes(TypeRegistry& types);
/// Adds the engine systems and asset loaders to `world`.
void installEngine(World& world, const EngineSetup& setup);

}  // namespace vesper

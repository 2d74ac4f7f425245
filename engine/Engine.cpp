#include "engine/Engine.h"

#include "engine/data/Assets.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/SheetLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace vesper {

void registerEngineTypes(TypeRegistry& types) {
    // Each module adds its components here, in dependency order.
    // render
    types.add<SpriteRenderer>("SpriteRenderer");
}

void installEngine(World& world, const EngineSetup& setup) {
    (void)setup;
    // Each module adds its system and asset loaders here; systems step in the order added.
    // render
    addSpriteLoaders(world.assets());
    world.addSystem<ScreenLayers>();
}

}  // namespace vesper

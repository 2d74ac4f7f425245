#include "engine/Engine.h"

#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/SheetLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace vesper {

void registerEngineTypes(TypeRegistry& types) {
    // Each module adds its components here, in dependency order.
    // physics
    types.add<Rigidbody2D>("Rigidbody2D");
    types.add<Collider2D>("Collider2D");
    types.add<BoxCollider2D, Collider2D>("BoxCollider2D");
    // render
    types.add<SpriteRenderer>("SpriteRenderer");
}

void installEngine(World& world, const EngineSetup& setup) {
    (void)setup;
    // Each module adds its system and asset loaders here; systems step in the order added.
    // physics
    addPhysicsLoaders(world.assets());
    world.addSystem<PhysicsWorld>();
    // render
    addSpriteLoaders(world.assets());
    world.addSystem<ScreenLayers>();
}

}  // namespace vesper

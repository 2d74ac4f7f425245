#include "engine/Engine.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/Assets.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/SheetLoader.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledMap.h"
#include "engine/render/WorldText.h"
#include "engine/scene/World.h"

namespace vesper {

void registerEngineTypes(TypeRegistry& types) {
    // Each module adds its components here, in dependency order.
    // render
    types.add<SpriteRenderer>("SpriteRenderer");
    types.add<SpriteMask>("SpriteMask");
    types.add<LineRenderer>("LineRenderer");
    types.add<ParticleSystem>("ParticleSystem");
    types.add<WorldText>("WorldText");
    types.add<TiledMap>("TiledMap");
    // camera
    types.add<Camera>("Camera");
    types.add<VirtualCamera>("VirtualCamera");
    types.add<CameraBrain>("CameraBrain");
}

void installEngine(World& world, const EngineSetup& setup) {
    (void)setup;
    // Each module adds its system and asset loaders here; systems step in the order added.
    // render
    addSpriteLoaders(world.assets());
    addFontLoader(world.assets());
    addMapLoader(world.assets());
    world.addSystem<ScreenLayers>();
    // camera (the brain moves the camera in lateUpdate, before the renderer draws)
    world.addSystem<CameraSystem>();
    world.addSystem<Renderer>();
}

}  // namespace vesper

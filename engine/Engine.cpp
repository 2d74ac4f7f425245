#include "engine/Engine.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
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
    // anim
    types.add<Animator>("Animator");
    // audio
    types.add<AudioSource>("AudioSource");
}

void installEngine(World& world, const EngineSetup& setup) {
    // Each module adds its system and asset loaders here; systems step in the order added.
    // render
    addSpriteLoaders(world.assets());
    world.addSystem<ScreenLayers>();
    // anim
    addAnimatorLoader(world.assets());
    world.addSystem<AnimationSystem>();
    // audio
    addAudioLoaders(world.assets());
    world.addSystem<AudioSystem>(!setup.headless);
}

}  // namespace vesper

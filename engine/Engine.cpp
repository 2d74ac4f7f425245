#include "engine/Engine.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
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
#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceToast.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LinkOpener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StateSwap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace vesper {

void registerEngineTypes(TypeRegistry& types) {
    // Each module adds its components here, in dependency order.
    // scene
    types.add<ActiveSwitch>("ActiveSwitch");
    // physics
    types.add<Rigidbody2D>("Rigidbody2D");
    types.add<Collider2D>("Collider2D");
    types.add<BoxCollider2D, Collider2D>("BoxCollider2D");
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
    // anim
    types.add<Animator>("Animator");
    // audio
    types.add<AudioSource>("AudioSource");
    // ui
    types.add<Canvas>("Canvas");
    types.add<FocusGroup>("FocusGroup");
    types.add<RectTransform>("RectTransform");
    types.add<Image>("Image");
    types.add<Text>("Text");
    types.add<Selectable>("Selectable");
    types.add<Button, Selectable>("Button");
    types.add<Toggle, Selectable>("Toggle");
    types.add<Slider, Selectable>("Slider");
    types.add<Joystick, Selectable>("Joystick");
    types.add<StateSwap>("StateSwap");
}

void installEngine(World& world, const EngineSetup& setup) {
    // Each module adds its system and asset loaders here; systems step in the order added.
    // data: the assets (and prefabs) and the scene files, which every other module reads from
    installAssets(world);
    // physics
    addPhysicsLoaders(world.assets());
    world.addSystem<PhysicsWorld>();
    // input
    if (!setup.headless) world.input().enableGamepads();
    // render
    addSpriteLoaders(world.assets());
    addFontLoader(world.assets());
    addMapLoader(world.assets());
    auto& screen = world.addSystem<ScreenLayers>();
    // anim
    addAnimatorLoader(world.assets());
    world.addSystem<AnimationSystem>();
    // audio
    addAudioLoaders(world.assets(), setup.musicCacheDir);
    world.addSystem<AudioSystem>(!setup.headless);
    // ui
    auto& ui = world.addSystem<UISystem>();
    screen.add(UISystem::kScreenOrder, &ui, [&ui](ScreenPainter& p) { ui.draw(p); });
    world.addSystem<LinkOpener>();
    auto& toast = world.addSystem<DeviceToast>();
    screen.add(DeviceToast::kScreenOrder, &toast, [&toast](ScreenPainter& p) { toast.draw(p); });
    // camera (the brain moves the camera in lateUpdate, before the renderer draws)
    world.addSystem<CameraSystem>();
    world.addSystem<Renderer>();
    // scene: the pool of frequent copies (bullets, impacts, dust)
    world.addSystem<ObjectPool>();
}

}  // namespace vesper

/*
 * Connects the game to the engine in two steps: component classes are entered in a type registry
 * under fixed names, and a world is given the data and systems those components rely on. The first
 * step touches only the registry and the second only the world. A component is therefore known by
 * its name independently of which world is running, while the systems belong to one world and are
 * added again for each new one. Scenes should be loaded after both, since components look for the
 * kept setup as they wake.
 */
#include "game/Game.h"

#include "engine/data/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/ads/AdmobManager.h"
#include "game/data/DataSaver.h"
#include "game/data/DesignRecords.h"
#include "game/data/GoogleCloudSave.h"
#include "game/frontend/AppLifecycle.h"
#include "game/frontend/ColliderWithLobbyPortal.h"
#include "game/frontend/ControlsScreen.h"
#include "game/frontend/CrystalPrice.h"
#include "game/frontend/CurrencyText.h"
#include "game/frontend/DisplayOptions.h"
#include "game/frontend/FadeInOutManager.h"
#include "game/frontend/GameStartUIManager.h"
#include "game/frontend/LobbyUIManager.h"
#include "game/frontend/LoginManager.h"
#include "game/frontend/MasteryManager.h"
#include "game/frontend/MasterySkillMark.h"
#include "game/frontend/MenuPage.h"
#include "game/frontend/MusicBootstrap.h"
#include "game/frontend/OptionManager.h"
#include "game/frontend/SafeArea.h"
#include "game/frontend/SaveNoticeBar.h"
#include "game/frontend/ShopItemText.h"
#include "game/frontend/ShopScript.h"
#include "game/frontend/StageChoose.h"
#include "game/frontend/StageChooseMarks.h"
#include "game/frontend/audiomanager.h"
#include "game/frontend/loginCharacterMovement.h"
#include "game/frontend/urlopen.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/CarBump.h"
#include "game/hazards/CarExit.h"
#include "game/hazards/CarHorn.h"
#include "game/hazards/CarMoveForward.h"
#include "game/hazards/CoreSurge.h"
#include "game/hazards/DieParticleDestroy.h"
#include "game/hazards/LineHalo.h"
#include "game/hazards/MapRule.h"
#include "game/hazards/RobotLaser.h"
#include "game/hazards/SpeedBooster.h"
#include "game/hazards/WaveComing.h"
#include "game/hazards/ZoneSize.h"
#include "game/hazards/tutorial.h"
#include "game/player/Ability.h"
#include "game/player/AbilityKeys.h"
#include "game/player/AudioManager_VesperHero.h"
#include "game/player/Dust_DestroyEvent.h"
#include "game/player/GrabableLedge.h"
#include "game/player/Player.h"
#include "game/player/Sensor_Vesper.h"
#include "game/player/VesperHeroAnimEvents.h"
#include "game/run/GameManager.h"
#include "game/run/LabRestart.h"
#include "game/run/RunGhost.h"
#include "game/run/RunRecorder.h"
#include "game/run/SplitPoint.h"
#include "game/run/SplitTimes.h"
#include "game/scenery/BackgroundParalax.h"
#include "game/scenery/CameraZone.h"
#include "game/scenery/ColorSwap_Vesper.h"
#include "game/scenery/EndlessPlatformSpawn.h"
#include "game/scenery/ForegroundReveal.h"
#include "game/scenery/LoginBackground.h"
#include "game/scenery/RandomPropSpawn.h"
#include "game/scenery/SpriteOutline.h"
#include "game/scenery/WrapAroundView.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

// Each entry pairs a class with the string the registry knows it by. The two are spelled alike
// throughout, odd capitals included, as in tutorial, urlopen and audiomanager. The string is not
// checked by the compiler: a renamed class still builds with its old string, and a mistyped string
// shows up only when the name is looked up. A new component needs its header above and a line
// here.
void registerGameTypes(TypeRegistry& types) {
    // run
    types.add<GameManager>("GameManager");
    types.add<RunGhost>("RunGhost");
    types.add<SplitPoint>("SplitPoint");
    types.add<SplitTimes>("SplitTimes");
    types.add<LabRestart>("LabRestart");
    // player
    types.add<Player>("Player");
    types.add<Sensor_Vesper>("Sensor_Vesper");
    types.add<GrabableLedge>("GrabableLedge");
    types.add<VesperHeroAnimEvents>("VesperHeroAnimEvents");
    types.add<Ability>("Ability");
    types.add<AbilityKeys>("AbilityKeys");
    types.add<AudioManager_VesperHero>("AudioManager_VesperHero");
    types.add<Dust_DestroyEvent>("Dust_DestroyEvent");
    // No header above carries this class's name; its declaration arrives through one of the
    // others, so take care when trimming the includes.
    types.add<DustPool>("DustPool");
    // hazards
    types.add<RobotLaser>("RobotLaser");
    types.add<Bullet>("Bullet");
    types.add<DieParticleDestroy>("DieParticleDestroy");
    types.add<CarBump>("CarBump");
    types.add<CarExit>("CarExit");
    types.add<CarHorn>("CarHorn");
    types.add<CarMoveForward>("CarMoveForward");
    types.add<WaveComing>("WaveComing");
    types.add<CoreSurge>("CoreSurge");
    types.add<MapRule>("MapRule");
    types.add<SpeedBooster>("SpeedBooster");
    types.add<tutorial>("tutorial");
    types.add<ZoneSize>("ZoneSize");
    types.add<LineHalo>("LineHalo");
    // data
    types.add<DataSaver>("DataSaver");
    // DataSaver does its loading through this component's instance and only logs a warning when
    // there is none, so a scene that should load saved values needs both.
    types.add<GoogleCloudSave>("GoogleCloudSave");
    // ads
    types.add<AdmobManager>("AdmobManager");
    // frontend
    types.add<SafeArea>("SafeArea");
    types.add<urlopen>("urlopen");
    types.add<OptionManager>("OptionManager");
    types.add<DisplayOptions>("DisplayOptions");
    types.add<ControlsScreen>("ControlsScreen");
    types.add<CrystalPrice>("CrystalPrice");
    types.add<MenuPage>("MenuPage");
    types.add<MusicBootstrap>("MusicBootstrap");
    types.add<audiomanager>("audiomanager");
    types.add<MasteryManager>("MasteryManager");
    types.add<MasterySkillMark>("MasterySkillMark");
    types.add<ShopScript>("ShopScript");
    types.add<ShopItemText>("ShopItemText");
    types.add<CurrencyText>("CurrencyText");
    types.add<LobbyUIManager>("LobbyUIManager");
    types.add<ColliderWithLobbyPortal>("ColliderWithLobbyPortal");
    types.add<GameStartUIManager>("GameStartUIManager");
    types.add<StageChoose>("StageChoose");
    types.add<StageChooseMarks>("StageChooseMarks");
    types.add<LoginManager>("LoginManager");
    types.add<loginCharacterMovement>("loginCharacterMovement");
    types.add<FadeInOutManager>("FadeInOutManager");
    // scenery
    types.add<BackgroundParalax>("BackgroundParalax");
    // The one entry with a second type argument. It ties LoginBackground to BackgroundParalax,
    // which has its own entry just before.
    types.add<LoginBackground, BackgroundParalax>("LoginBackground");
    types.add<EndlessPlatformSpawn>("EndlessPlatformSpawn");
    types.add<ForegroundReveal>("ForegroundReveal");
    types.add<CameraZone>("CameraZone");
    types.add<RandomPropSpawn>("RandomPropSpawn");
    types.add<SpriteOutline>("SpriteOutline");
    types.add<ColorSwap_Vesper>("ColorSwap_Vesper");
    types.add<WrapAroundView>("WrapAroundView");
}

// Prepares a world before its first scene. The setup is kept first because components read it
// while waking: DataSaver::awake takes the starting difficulty from it. Positions in the build
// table carry meaning, with Login at 0, Lobby at 1, Stage1 at 2 and Stage6 at 7, so a scene
// inserted in the middle would shift every stage after it. The settings store is added ahead of
// the other systems. The recorder must be present before a replay starts, as a caller fetches it
// from the world and hands it the recording before loading the stage.
void installGame(World& world, const GameSetup& setup) {
    // The command line's choices, for the components that wake in the first scene.
    world.keep(setup);
    // The build table: the login scene, the lobby, then stage n at build index n + 1.
    world.scenes().setBuildTable(
        {"Login", "Lobby", "Stage1", "Stage2", "Stage3", "Stage4", "Stage5", "Stage6"});
    // frontend: the device's settings (bindings, window, option toggles) before any scene
    world.addSystem<SettingsStore>(setup.settingsPath);
    // frontend: the game service's notices (a failed save, offline, a second copy) on screen
    world.addSystem<SaveNoticeBar>();
    // frontend: the way to the background and back (pause, sound, writes)
    world.addSystem<AppLifecycle>();
    // data
    addDesignRecordLoaders(world.assets());
    // run: every stage run's recording, the replay, the best runs for the ghost
    world.addSystem<RunRecorder>();
}

}  // namespace vesper

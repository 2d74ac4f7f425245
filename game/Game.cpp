#include "game/Game.h"

#include "engine/data/Assets.h"
#include "engine/scene/World.h"
#include "game/ads/AdmobManager.h"
#include "game/data/DataSaver.h"
#include "game/data/DesignRecords.h"
#include "game/data/GoogleCloudSave.h"
#include "game/frontend/OptionManager.h"
#include "game/frontend/SafeArea.h"
#include "game/frontend/audiomanager.h"
#include "game/player/GrabableLedge.h"
#include "game/player/Player.h"
#include "game/player/Sensor_Vesper.h"
#include "game/frontend/urlopen.h"
#include "game/scenery/BackgroundParalax.h"
#include "game/scenery/ColorSwap_Vesper.h"
#include "game/scenery/EndlessPlatformSpawn.h"
#include "game/scenery/LoginBackground.h"
#include "game/scenery/RandomPropSpawn.h"
#include "game/scenery/SpriteOutline.h"

namespace vesper {

void registerGameTypes(TypeRegistry& types) {
    // player
    types.add<Player>("Player");
    types.add<Sensor_Vesper>("Sensor_Vesper");
    types.add<GrabableLedge>("GrabableLedge");
    // data
    types.add<DataSaver>("DataSaver");
    types.add<GoogleCloudSave>("GoogleCloudSave");
    // ads
    types.add<AdmobManager>("AdmobManager");
    // frontend
    types.add<SafeArea>("SafeArea");
    types.add<urlopen>("urlopen");
    types.add<OptionManager>("OptionManager");
    types.add<audiomanager>("audiomanager");
    // scenery
    types.add<BackgroundParalax>("BackgroundParalax");
    types.add<LoginBackground, BackgroundParalax>("LoginBackground");
    types.add<EndlessPlatformSpawn>("EndlessPlatformSpawn");
    types.add<RandomPropSpawn>("RandomPropSpawn");
    types.add<SpriteOutline>("SpriteOutline");
    types.add<ColorSwap_Vesper>("ColorSwap_Vesper");
}

void installGame(World& world, const GameSetup& setup) {
    // data
    addDesignRecordLoaders(world.assets());
    world.addSystem<DataSaverStartup>(setup.difficulty);
}

}  // namespace vesper

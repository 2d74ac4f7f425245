#include "game/Game.h"

#include "engine/data/Assets.h"
#include "engine/scene/World.h"
#include "game/ads/AdmobManager.h"
#include "game/data/DataSaver.h"
#include "game/data/DesignRecords.h"
#include "game/data/GoogleCloudSave.h"
#include "game/frontend/MusicBootstrap.h"
#include "game/frontend/OptionManager.h"
#include "game/frontend/SafeArea.h"
#include "game/frontend/audiomanager.h"
#include "game/player/Ability.h"
#include "game/player/AudioManager_VesperHero.h"
#include "game/player/Dust_DestroyEvent.h"
#include "game/player/GrabableLedge.h"
#include "game/run/GameManager.h"
#include "game/player/Player.h"
#include "game/player/Sensor_Vesper.h"
#include "game/player/VesperHeroAnimEvents.h"
#include "game/frontend/urlopen.h"

namespace vesper {

void registerGameTypes(TypeRegistry& types) {
    // run
    types.add<GameManager>("GameManager");
    // player
    types.add<Player>("Player");
    types.add<Sensor_Vesper>("Sensor_Vesper");
    types.add<GrabableLedge>("GrabableLedge");
    types.add<VesperHeroAnimEvents>("VesperHeroAnimEvents");
    types.add<Ability>("Ability");
    types.add<AudioManager_VesperHero>("AudioManager_VesperHero");
    types.add<Dust_DestroyEvent>("Dust_DestroyEvent");
    types.add<DustPool>("DustPool");
    // data
    types.add<DataSaver>("DataSaver");
    types.add<GoogleCloudSave>("GoogleCloudSave");
    // ads
    types.add<AdmobManager>("AdmobManager");
    // frontend
    types.add<SafeArea>("SafeArea");
    types.add<urlopen>("urlopen");
    types.add<OptionManager>("OptionManager");
    types.add<MusicBootstrap>("MusicBootstrap");
    types.add<audiomanager>("audiomanager");
}

void installGame(World& world, const GameSetup& setup) {
    // data
    addDesignRecordLoaders(world.assets());
    world.addSystem<DataSaverStartup>(setup.difficulty);
}

}  // namespace vesper

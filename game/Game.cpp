#include "game/Game.h"

#include "engine/data/Assets.h"
#include "engine/scene/World.h"
#include "game/ads/AdmobManager.h"
#include "game/data/DataSaver.h"
#include "game/data/DesignRecords.h"
#include "game/data/GoogleCloudSave.h"
#include "game/frontend/SafeArea.h"
#include "game/frontend/urlopen.h"

namespace vesper {

void registerGameTypes(TypeRegistry& types) {
    // data
    types.add<DataSaver>("DataSaver");
    types.add<GoogleCloudSave>("GoogleCloudSave");
    // ads
    types.add<AdmobManager>("AdmobManager");
    // frontend
    types.add<SafeArea>("SafeArea");
    types.add<urlopen>("urlopen");
}

void installGame(World& world, const GameSetup& setup) {
    // data
    addDesignRecordLoaders(world.assets());
    world.addSystem<DataSaverStartup>(setup.difficulty);
}

}  // namespace vesper

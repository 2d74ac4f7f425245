#include "services/Services.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/scene/World.h"
#include "services/ServiceConfig.h"
#include "services/ads/AdsNetwork.h"
#include "services/gameservices/LocalGameServices.h"
#include "services/gameservices/SaveNotices.h"

namespace vesper {

void registerServiceTypes(TypeRegistry& types) {
    (void)types;
}

void installServices(World& world, const ServiceSetup& setup) {
    auto& config = world.addSystem<ServiceConfig>();
    std::string error;
    if (!config.load(world.assets(), error)) log::error(error);
    if (setup.gameService) {
        world.addSystem<SaveNotices>();
        auto& games = world.addSystem<LocalGameServices>(setup.dataDir, setup.player,
                                                         setup.diskThread && VESPER_THREADS);
        // A windowed game never waits for the disk; a headless run does, so it repeats exactly.
        games.settings.waitForWork = world.config().headless;
    }
    world.addSystem<AdsNetwork>();
}

}  // namespace vesper

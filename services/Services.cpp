#include "services/Services.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/scene/World.h"
#include "services/ServiceConfig.h"
#include "services/ads/AdsNetwork.h"
#include "services/gameservices/LocalGameServices.h"
#include "services/gameservices/SaveNotices.h"
#include "services/online/OnlineSync.h"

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

bool connectOnlineService(World& world, const std::string& url, std::string& error) {
    auto* games = world.system<LocalGameServices>();
    if (!games) return true;  // a replay: nothing is read or saved
    if (!OnlineSync::checkUrl(url, error)) return false;
    // Its requests run beside the disk work; between frames they would hold up the game.
    if (!games->diskThread()) {
        error = "--service: the online service needs the game service's worker thread";
        return false;
    }
    std::map<int, std::string> boards;
    if (const auto* config = world.system<ServiceConfig>())
        for (int stage = 1; stage <= 6; ++stage) {
            const std::string& id =
                config->leaderboardId("leaderboard_best_time_stage_" + std::to_string(stage));
            if (!id.empty()) boards[stage] = id;
        }
    games->useOnline(
        std::make_shared<OnlineSync>(url, games->playerFolder(), games->player(), boards));
    return true;
}

}  // namespace vesper

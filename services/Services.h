#pragma once
// Outside services behind interfaces of ours: the game service (services/gameservices, the local
// backend) and the ads network (services/ads, simulated), with their identifiers from
// assets/config/services.json (ServiceConfig).
#include <string>

namespace vesper {

class World;
class TypeRegistry;

struct ServiceSetup {
    std::string dataDir;  ///< --data-dir; empty: $XDG_DATA_HOME/vesper/cloud
    std::string player;   ///< --player; empty: the system user
    /// false: no game service, so nothing is read or saved (a replay leaves progress alone)
    bool gameService = true;
    /// false: the game service's disk work runs between frames (always so without threads)
    bool diskThread = true;
};

void registerServiceTypes(TypeRegistry& types);
void installServices(World& world, const ServiceSetup& setup);
/// Makes the world's game service keep the player's files and runs in step with vesper-server at
/// `url` (services/online/OnlineSync.h), before anything was read. False with a one-line error
/// when the address is not one, or this build has no online service.
bool connectOnlineService(World& world, const std::string& url, std::string& error);

}  // namespace vesper

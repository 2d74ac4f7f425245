#pragma once
// Outside services behind interfaces of ours: the game service and the ads network.
#include <string>

namespace vesper {

class World;
class TypeRegistry;

struct ServiceSetup {
    std::string dataDir;  ///< empty: $XDG_DATA_HOME/vesper/cloud
    std::string player;   ///< empty: the system user
};

void registerServiceTypes(TypeRegistry& types);
void installServices(World& world, const ServiceSetup& setup);

}  // namespace vesper

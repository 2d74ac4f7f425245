#include "services/Services.h"

#include "engine/scene/World.h"

namespace vesper {

void registerServiceTypes(TypeRegistry& types) { (void)types; }

void installServices(World& world, const ServiceSetup& setup) {
    (void)world;
    (void)setup;
}

}  // namespace vesper

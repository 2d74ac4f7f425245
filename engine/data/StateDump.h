#pragma once
// The state dump: one JSON line with every object's path, active flag, world position and every
// reflected field of its components (references as paths).
#include <string>

#include "engine/reflect/Reflect.h"

namespace vesper {

class World;

Json dumpState(World& world);
/// dumpState as a single line.
std::string dumpStateLine(World& world);

}  // namespace vesper

#pragma once
// Builds a world from the command line and runs its frame loop, windowed or headless.
#include <memory>

#include "app/CommandLine.h"

namespace vesper {

class World;

/// A world with the engine, the services and the game installed (tests build theirs with it).
std::unique_ptr<World> makeWorld(const Options& options);

/// Runs the game; returns the process exit code.
int runApp(const Options& options);

}  // namespace vesper

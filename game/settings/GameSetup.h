#pragma once
// What the command line gives the game. installGame keeps it in the world
// (`world.kept<GameSetup>()`), so components that wake later read it there.
#include <optional>
#include <string>

namespace vesper {

struct GameSetup {
    /// --difficulty: the first player data store takes it as it wakes, before any frame.
    std::optional<int> difficulty;
    std::string settingsPath;  ///< the device settings file; empty: defaults, kept in memory
};

}  // namespace vesper

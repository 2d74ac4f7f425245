#pragma once
// The leaderboard identifiers: one per stage. Their values are the game service's configuration
// (assets/config/services.json), looked up by these names.
#include <string>

namespace vesper {

class World;

struct GPGSIds {
    static constexpr const char* leaderboard_best_time_stage_1 = "leaderboard_best_time_stage_1";
    static constexpr const char* leaderboard_best_time_stage_2 = "leaderboard_best_time_stage_2";
    static constexpr const char* leaderboard_best_time_stage_3 = "leaderboard_best_time_stage_3";
    static constexpr const char* leaderboard_best_time_stage_4 = "leaderboard_best_time_stage_4";
    static constexpr const char* leaderboard_best_time_stage_5 = "leaderboard_best_time_stage_5";
    static constexpr const char* leaderboard_best_time_stage_6 = "leaderboard_best_time_stage_6";

    /// The constant of stage 1 ... 6; null for any other number.
    static const char* bestTimeBoard(int stage);
    /// The configured identifier of stage `stage`'s board; empty if unknown.
    static std::string bestTimeBoardId(World& world, int stage);
};

}  // namespace vesper

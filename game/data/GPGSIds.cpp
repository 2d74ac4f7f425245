/*
 * Turns a stage number into its leaderboard name, then into the identifier that the world's
 * ServiceConfig gives for that name.
 */
#include "game/data/GPGSIds.h"

#include "engine/scene/World.h"
#include "services/ServiceConfig.h"

namespace vesper {

const char* GPGSIds::bestTimeBoard(int stage) {
    static constexpr const char* kBoards[] = {
        leaderboard_best_time_stage_1, leaderboard_best_time_stage_2,
        leaderboard_best_time_stage_3, leaderboard_best_time_stage_4,
        leaderboard_best_time_stage_5, leaderboard_best_time_stage_6};
    // The range test guards the indexing: stage 6 reads element 5, while 0 and 7 give null.
    return stage >= 1 && stage <= 6 ? kBoards[stage - 1] : nullptr;
}

std::string GPGSIds::bestTimeBoardId(World& world, int stage) {
    const char* key = bestTimeBoard(stage);
    ServiceConfig* config = world.system<ServiceConfig>();
    if (!key || !config) return {};
    return config->leaderboardId(key);
}

}  // namespace vesper

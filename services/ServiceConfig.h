#pragma once
// Identifiers the outside services are addressed with: the two ad units and the six leaderboards,
// read from assets/config/services.json.
//
//   {"ads": {"banner": "...", "rewarded": "..."},
//    "leaderboards": {"leaderboard_best_time_stage_1": {"id": "...", "title": "..."}, ...}}
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace vesper {

struct LeaderboardConfig {
    std::string key;    ///< the game's constant name, "leaderboard_best_time_stage_1"
    std::string id;     ///< the service's identifier
    std::string title;  ///< heading of the leaderboard screen
};

class ServiceConfig : public System {
public:
    static constexpr const char* kFile = "config/services.json";

    /// Reads the file from the world's assets; false with an error naming the file and the place.
    bool load(Assets& assets, std::string& error);
    /// Parses the file's text; `label` names it in errors.
    bool parse(const std::string& text, const std::string& label, std::string& error);

    std::string bannerUnitId;
    std::string rewardedUnitId;
    std::vector<LeaderboardConfig> leaderboards;

    /// The service id of a leaderboard constant ("leaderboard_best_time_stage_2"); empty if
    /// unknown.
    const std::string& leaderboardId(const std::string& key) const;
    /// The screen title of a leaderboard id; the id itself if it has none.
    const std::string& leaderboardTitle(const std::string& id) const;
};

}  // namespace vesper

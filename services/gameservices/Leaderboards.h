#pragma once
// The local backend's leaderboards: one SQLite database (leaderboards.db) beside the players'
// folders, keeping each player's best (smallest) score per leaderboard.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace vesper {

struct LeaderboardEntry {
    int rank = 0;
    std::string player;
    int64_t score = 0;  ///< milliseconds
};

class Leaderboards {
public:
    explicit Leaderboards(std::string path) : path_(std::move(path)) {}
    ~Leaderboards();
    Leaderboards(const Leaderboards&) = delete;
    Leaderboards& operator=(const Leaderboards&) = delete;

    /// Keeps `score` if it beats the player's recorded one (or there is none).
    bool report(const std::string& board, const std::string& player, int64_t score,
                std::string& error);
    /// The `limit` best scores, best first; equal scores share a rank and list by player name.
    bool top(const std::string& board, int limit, std::vector<LeaderboardEntry>& out,
             std::string& error);

private:
    bool open(std::string& error);
    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace vesper

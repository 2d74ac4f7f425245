#pragma once
// The local backend's leaderboards: one SQLite database (leaderboards.db) beside the players'
// folders, keeping each player's best (smallest) score per leaderboard.
//
// The file comes from outside the game's control, so it is checked when first opened: a file
// that is not a database, fails SQLite's quick check, or holds a `scores` table of another shape
// is moved aside (leaderboards.db.unreadable-<time>, nothing is deleted) and a fresh one made in
// its place, reported once through takeReport(). Rows are read defensively as well: a row whose
// player is not a name or whose score is not a whole number of milliseconds is skipped.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace vesper {

struct LeaderboardEntry {
    int rank = 0;
    std::string player;
    int64_t score = 0;  ///< milliseconds
    int64_t run = 0;    ///< an online board's entry, whose recording can be raced (0: none)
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

    /// One line saying a broken or foreign file was replaced since the last call; empty if not.
    std::string takeReport();

private:
    bool open(std::string& error);
    bool openFile(std::string& error);
    /// Empty when the database is one of ours (or new); else what is wrong with it.
    std::string whatIsWrong();
    void close();
    std::string path_;
    std::string report_;
    sqlite3* db_ = nullptr;
};

}  // namespace vesper

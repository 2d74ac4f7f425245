/*
 * Keeps one row per board and player in SQLite, replaced only by a smaller score, and reads back a
 * ranked list. The connection opens lazily: report and top both call open first, which returns at
 * once when db_ is set, and a failed open resets db_ to null so that the next call tries again.
 * Errors come back as text prefixed with the database path.
 */
#include "services/gameservices/Leaderboards.h"

#include <sqlite3.h>

namespace vesper {

namespace {
// Finalises a statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

Leaderboards::~Leaderboards() {
    if (db_) sqlite3_close(db_);
}

bool Leaderboards::open(std::string& error) {
    if (db_) return true;
    if (sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
        // SQLite can hand back a handle even when opening fails; it carries the message and still
        // has to be closed.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // A lock held by another connection makes a call wait up to 2 seconds before it fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS scores ("
        "  board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
        "  PRIMARY KEY (board, player));";
    char* msg = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = path_ + ": " + (msg ? msg : "cannot create the scores table");
        sqlite3_free(msg);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

bool Leaderboards::report(const std::string& board, const std::string& player, int64_t score,
                          std::string& error) {
    if (!open(error)) return false;
    Statement st;
    // With 65237 stored, 60000 replaces it, while 70000 or an equal 65237 leaves the row alone.
    // The step still ends in SQLITE_DONE, so true means handled, not improved.
    const char* sql =
        "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score WHERE excluded.score < "
        "scores.score;";
    if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) {
        error = path_ + ": " + sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_bind_text(st.s, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, player.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.s, 3, score);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        error = path_ + ": " + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool Leaderboards::top(const std::string& board, int limit, std::vector<LeaderboardEntry>& out,
                       std::string& error) {
    out.clear();
    if (!open(error)) return false;
    Statement st;
    // Scores 100, 100 and 200 get ranks 1, 1 and 3. The rank is computed over the whole board
    // before LIMIT cuts the list.
    const char* sql =
        "SELECT player, score, RANK() OVER (ORDER BY score) FROM scores WHERE board = ?1 "
        "ORDER BY score, player LIMIT ?2;";
    if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) {
        error = path_ + ": " + sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_bind_text(st.s, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 2, limit);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        LeaderboardEntry e;
        e.player = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        e.score = sqlite3_column_int64(st.s, 1);
        e.rank = sqlite3_column_int(st.s, 2);
        out.push_back(std::move(e));
    }
    // A loop that ended on anything but SQLITE_DONE broke off midway, so the partial list is
    // dropped.
    if (rc != SQLITE_DONE) {
        error = path_ + ": " + sqlite3_errmsg(db_);
        out.clear();
        return false;
    }
    return true;
}

}  // namespace vesper

/*
 * Stores each player's smallest score per board in one SQLite file and reads back ranked lists.
 * The connection is opened on first use: report() and top() both start with open(), which checks
 * the file, moves an unusable one aside, creates the table if needed and then keeps the connection
 * for later calls. Failures come back as false with a text in error, while a replaced file is
 * noted in report_ until takeReport() collects it. The connection is opened without SQLite's own
 * mutex, so calls on one object must not overlap between threads.
 */
#include "services/gameservices/Leaderboards.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

namespace vesper {

namespace {
// Finalises a statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // Finalising null does nothing, so a failed prepare needs no special case. Statements must be
    // gone before close(), since sqlite3_close refuses a connection that still has some.
    ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

Leaderboards::~Leaderboards() {
    close();
}

// Resetting db_ makes the next report() or top() open and check the file again.
void Leaderboards::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::string Leaderboards::takeReport() {
    std::string r;
    // The swap leaves report_ empty, so a replacement is handed out only once.
    r.swap(report_);
    return r;
}

namespace {

// The one shape of the scores table this game writes: (name, declared type, not null, key part).
struct Column {
    const char* name;
    const char* type;
    int notNull;
    int pk;
};
// Compared by position with the table's columns, so this must match the CREATE TABLE in open(),
// order included. Changing only one of them would make the next start move the game's own file
// aside.
constexpr Column kScoreColumns[] = {
    {"board", "TEXT", 1, 1}, {"player", "TEXT", 1, 2}, {"score", "INTEGER", 1, 0}};

// Copies the value, because SQLite's buffer lasts only until the statement moves on or is
// finalised. NULL becomes an empty string.
std::string text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

// A time for the name of a file moved aside: 20270104-093012.
std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

bool Leaderboards::openFile(std::string& error) {
    if (sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle that holds the message, so the text is copied
        // before close() releases it.
        error = path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
        close();
        return false;
    }
    // Another connection's lock is waited for up to two seconds before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

std::string Leaderboards::whatIsWrong() {
    // The first read of the file is where SQLite finds it is no database at all.
    Statement check;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check.s, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    const int rc = sqlite3_step(check.s);
    if (rc != SQLITE_ROW) return sqlite3_errmsg(db_);
    const std::string verdict = text(check.s, 0);
    if (verdict != "ok") return "damaged (" + verdict.substr(0, 120) + ")";

    Statement info;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(scores);", -1, &info.s, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    size_t n = 0;
    int step;
    while ((step = sqlite3_step(info.s)) == SQLITE_ROW) {
        if (n >= std::size(kScoreColumns)) return "its scores table has more columns than ours";
        // n is already advanced here, so the message counts columns from 1: a score column
        // declared TEXT is reported as column 3.
        const Column& want = kScoreColumns[n++];
        if (text(info.s, 1) != want.name || text(info.s, 2) != want.type ||
            sqlite3_column_int(info.s, 3) != want.notNull ||
            sqlite3_column_int(info.s, 5) != want.pk)
            return std::string("its scores table is not ours (column ") + std::to_string(n) +
                   " is not '" + want.name + " " + want.type + " NOT NULL')";
    }
    if (step != SQLITE_DONE) return sqlite3_errmsg(db_);
    // No rows at all means there is no scores table, which open() then creates; one or two columns
    // mean a foreign table.
    if (n != 0 && n != std::size(kScoreColumns)) return "its scores table lacks columns";
    return {};  // ours, or a new file without the table yet
}

bool Leaderboards::open(std::string& error) {
    if (db_) return true;
    if (!openFile(error)) return false;
    if (const std::string wrong = whatIsWrong(); !wrong.empty()) {
        // Someone else's file, or one a crash or a disk broke: keep it for whoever wants it, and
        // start an empty one, so scores can be kept again.
        close();
        const std::string aside = path_ + ".unreadable-" + stamp();
        if (std::rename(path_.c_str(), aside.c_str()) != 0) {
            error = path_ + " is unusable (" + wrong +
                    ") and cannot be moved aside: " + std::strerror(errno);
            return false;
        }
        // SQLite finds these side files by the database's name. Moving them under the new name
        // keeps them with the old data, and keeps a stale log away from the fresh database.
        for (const char* side : {"-wal", "-shm"}) {
            const std::string from = path_ + side;
            if (::access(from.c_str(), F_OK) == 0)
                std::rename(from.c_str(), (aside + side).c_str());
        }
        report_ = "game service: " + path_ + " was unusable (" + wrong + "); moved to " + aside +
                  " and started anew";
        // The path is free after the rename, so this creates an empty file, which needs no second
        // check.
        if (!openFile(error)) return false;
    }
    // The synchronous setting belongs to the connection, not the file, so this runs on each open;
    // an existing table is left as it is.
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
        close();
        return false;
    }
    return true;
}

bool Leaderboards::report(const std::string& board, const std::string& player, int64_t score,
                          std::string& error) {
    if (!open(error)) return false;
    Statement st;
    // The update applies only to a smaller score. With 65237 stored, 64000 replaces it, while
    // 66000 changes nothing and still returns true, since the statement succeeded.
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
    // Cleared before anything can fail, so a caller never sees entries from an earlier query.
    out.clear();
    if (!open(error)) return false;
    Statement st;
    // Only rows that can be ours take part, so a stray row neither shows nor shifts a rank.
    const char* sql =
        "SELECT player, score, RANK() OVER (ORDER BY score) FROM scores WHERE board = ?1 "
        "AND typeof(player) = 'text' AND length(player) BETWEEN 1 AND 64 "
        "AND typeof(score) = 'integer' AND score >= 0 ORDER BY score, player LIMIT ?2;";
    // Ranks are computed before the limit cuts the list, and ties leave a gap: 60000, 60000 and
    // 65237 rank 1, 1 and 3.
    if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) {
        error = path_ + ": " + sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_bind_text(st.s, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 2, limit);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        // Checked again here: the query is the only thing between the file and the screen.
        if (sqlite3_column_type(st.s, 0) != SQLITE_TEXT ||
            sqlite3_column_type(st.s, 1) != SQLITE_INTEGER)
            continue;
        // run keeps its default of 0, so the screen offers no ghost for these entries.
        LeaderboardEntry e;
        e.player = text(st.s, 0);
        e.score = sqlite3_column_int64(st.s, 1);
        e.rank = sqlite3_column_int(st.s, 2);
        out.push_back(std::move(e));
    }
    // A loop that ended in an error may have read some rows; they are dropped so a partial list
    // cannot pass for the whole one.
    if (rc != SQLITE_DONE) {
        error = path_ + ": " + sqlite3_errmsg(db_);
        out.clear();
        return false;
    }
    return true;
}

}  // namespace vesper

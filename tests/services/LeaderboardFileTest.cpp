// leaderboards.db comes from outside the game's control: stray rows are skipped, and a file that
// is not ours (no database, a damaged one, a scores table of another shape) is moved aside and
// replaced, reported in one line; the ranking screen opens in every case and scores keep again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "services/gameservices/LeaderboardScreen.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBoard = "vesper_best_time_stage_2";

struct BoardFileCase {
    const char* name;
    const char* sql;    ///< run on a new database to make the file; null: write `bytes`
    const char* bytes;  ///< the file's content when it is no database
    bool replaced;      ///< the file must be moved aside and started anew
    std::vector<std::string> players;  ///< the screen's rows, best first
};

void makeFile(const std::string& path, const BoardFileCase& c) {
    if (!c.sql) {
        std::ofstream(path, std::ios::binary) << c.bytes;
        return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, c.sql, nullptr, nullptr, &msg);
    const std::string why = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
}

std::vector<fs::path> movedAside(const std::string& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("leaderboards.db.unreadable-", 0) == 0)
            out.push_back(e.path());
    return out;
}

class BoardFile : public ::testing::TestWithParam<BoardFileCase> {};

TEST_P(BoardFile, OpensTheRankingAndKeepsScoresAgain) {
    const BoardFileCase& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.file("leaderboards.db");
    makeFile(path, c);
    if (HasFatalFailure()) return;

    Options o;
    o.dataDir = dir.path();
    o.player = "alice";
    test::TestWorld w(o);
    auto* gs = w->system<LocalGameServices>();
    ASSERT_NE(gs, nullptr);
    gs->ShowLeaderboard(kBoard);
    w.stepSeconds(0.2f);

    LeaderboardScreen& screen = gs->leaderboardScreen();
    ASSERT_TRUE(screen.isOpen());
    std::vector<std::string> players;
    for (const auto& row : screen.rows()) players.push_back(row.player);
    EXPECT_EQ(players, c.players);
    if (!c.players.empty()) {
        EXPECT_EQ(screen.rows()[0].rank, "1");
    }

    const auto aside = movedAside(dir.path());
    EXPECT_EQ(w.log().countContaining("was unusable"), c.replaced ? 1 : 0);
    if (c.replaced) {
        ASSERT_EQ(aside.size(), 1u) << "the old file is kept beside, not deleted";
        EXPECT_GT(fs::file_size(aside[0]), 0u);
    } else {
        EXPECT_TRUE(aside.empty());
    }

    // The file in place takes scores again, and the report is not said twice.
    bool kept = false;
    gs->ReportScore(kBoard, 1000, [&](bool ok) { kept = ok; });
    w.press("escape");
    w.stepSeconds(0.2f);
    EXPECT_TRUE(kept);
    gs->ShowLeaderboard(kBoard);
    w.stepSeconds(0.2f);
    ASSERT_TRUE(screen.isOpen());
    ASSERT_FALSE(screen.rows().empty());
    EXPECT_EQ(screen.rows()[0].player, "alice");
    EXPECT_EQ(w.log().countContaining("was unusable"), c.replaced ? 1 : 0);
}

// Our own table, as the game makes it.
#define OURS                                                                                   \
    "CREATE TABLE scores (board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, " \
    "PRIMARY KEY (board, player));"

const BoardFileCase kBoardFiles[] = {
    {"StrayRowsAreSkipped",
     OURS "INSERT INTO scores VALUES ('vesper_best_time_stage_2', 'bob', 60000),"
          "('vesper_best_time_stage_2', 'slow', 'fast'),"
          "('vesper_best_time_stage_2', x'00ff', 500),"
          "('vesper_best_time_stage_2', 'neg', -5),"
          "('vesper_best_time_stage_2', '', 700),"
          "('vesper_best_time_stage_2', 'carol', 61000);",
     nullptr,
     false,
     {"bob", "carol"}},
    {"OtherTablesBesideOursAreLeftAlone",
     OURS "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x');"
          "INSERT INTO scores VALUES ('vesper_best_time_stage_2', 'bob', 60000);",
     nullptr,
     false,
     {"bob"}},
    {"ATableWithoutNotNullHoldingANullPlayer",
     "CREATE TABLE scores (board TEXT, player TEXT, score INTEGER);"
     "INSERT INTO scores VALUES ('vesper_best_time_stage_2', NULL, 60000);",
     nullptr,
     true,
     {}},
    {"AScoresTableOfAnotherShape",
     "CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT, points REAL);"
     "INSERT INTO scores VALUES (1, 'bob', 3.5);",
     nullptr,
     true,
     {}},
    {"AScoresTableWithAColumnMore",
     OURS "ALTER TABLE scores ADD COLUMN extra TEXT;",
     nullptr,
     true,
     {}},
    {"NoDatabaseAtAll",
     nullptr,
     "this is not a database, just text long enough to look at\n",
     true,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BoardFile, ::testing::ValuesIn(kBoardFiles),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vesper

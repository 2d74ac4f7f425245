// vesper-server through its routes, on SQLite and on a PostgreSQL cluster of the test's own:
// accounts, sessions, each player's own files, and boards that keep only runs the server's
// replay of them confirms.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/RunCheck.h"
#include "engine/data/Assets.h"
#include "game/data/ClockText.h"
#include "game/run/RunRecording.h"
#include "tests/server/ServerFixture.h"

namespace vesper::test {
namespace {

constexpr const char* kBoard1 = "vesper_best_time_stage_1";
constexpr const char* kBoard2 = "vesper_best_time_stage_2";

/// `text` with the line that starts with `start` replaced by `line`.
std::string withLine(const std::string& text, const std::string& start, const std::string& line) {
    // Searching with the newline in front matches `start` at the beginning of a line and not in
    // the middle of one, so the very first line of `text` can't be replaced. The line being
    // replaced must end in a newline, which is kept.
    const size_t at = text.find("\n" + start);
    // Without a match the text comes back unchanged. A refusal case built from it would then send
    // the genuine run and fail on its status.
    if (at == std::string::npos) return text;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + line + text.substr(end);
}

/// `run` with every command given 30 frames late, as a slower player would.
std::string commandsLate(const std::string& run) {
    // The count sits ten characters after the match, newline and space included; `line` then
    // points at the first command below that header.
    const size_t at = run.find("\ncommands ");
    size_t line = run.find('\n', at + 1) + 1;
    const int count = std::atoi(run.c_str() + at + 10);
    std::string out = run.substr(0, line);
    for (int i = 0; i < count; ++i) {
        // A command line is a frame number, a space and the rest. `atoi` stops at the space, so a
        // line starting with "12 " comes out starting with "42 ", its remainder and newline copied
        // as they are.
        const size_t space = run.find(' ', line);
        const size_t end = run.find('\n', line);
        out +=
            std::to_string(std::atoi(run.c_str() + line) + 30) + run.substr(space, end + 1 - space);
        line = end + 1;
    }
    // Everything outside the command lines is unchanged, so the text still claims the lap and
    // result of the original timing, which the replay is expected to contradict.
    return out + run.substr(line);
}

// gtest builds a new fixture for each test, so every test gets a database of its own and can sign
// up "alice" again. Members are destroyed in reverse order: the server stops before the PostgreSQL
// cluster or the folder with its SQLite file is removed.
class ServerRoutes : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string db;
        // The parameter is a `const char*`; turning it into a string compares the text and not the
        // pointers. Any value other than "sqlite" takes the PostgreSQL branch.
        if (std::string(GetParam()) == "sqlite") {
            db = "sqlite:" + dir_.file("server.db");
        } else {
            pg_ = std::make_unique<TempPostgres>();
            // With no PostgreSQL installed the test fails here with the reason; it is not skipped.
            // A fatal failure in SetUp keeps gtest from running the test body, so the bodies use
            // `server_` without checking it.
            ASSERT_FALSE(pg_->uri().empty()) << pg_->error();
            db = pg_->freshDatabase();
        }
        server_ = std::make_unique<LocalServer>(db);
        ASSERT_TRUE(server_->ok()) << server_->error();
    }

    TempDir dir_;
    std::unique_ptr<TempPostgres> pg_;
    std::unique_ptr<LocalServer> server_;
};

TEST_P(ServerRoutes, AccountsAndSessions) {
    auto client = server_->client();
    struct Case {
        const char* body;
        int status;
    };
    // The rows run in order on one database: the second "alice" gets 409 because the first was
    // created. Upper case, digits, underscore and hyphen are accepted; two letters are too few and
    // 21 too many. The rest are forbidden characters, a name of the wrong type, a missing field,
    // and bodies that are not a JSON object.
    const Case cases[] = {
        {R"({"name": "alice"})", 201},
        {R"({"name": "alice"})", 409},
        {R"({"name": "ALICE_2-x"})", 201},
        {R"({"name": "ab"})", 400},
        {R"({"name": "abcdefghijklmnopqrstu"})", 400},
        {R"({"name": "bad name"})", 400},
        {R"({"name": "x'); DROP TABLE players;--"})", 400},
        {R"({"name": 7})", 400},
        {R"({"nom": "carol"})", 400},
        {"not json", 400},
        {"[1, 2]", 400},
    };
    for (const Case& c : cases) {
        auto res = client.Post("/v1/accounts", c.body, "application/json");
        // The result is empty when no response arrived, so it is checked before `->` reads it.
        ASSERT_TRUE(res) << c.body;
        EXPECT_EQ(res->status, c.status) << c.body << " -> " << res->body;
    }
    SignedIn bob = signUp(client, "bob");
    ASSERT_FALSE(bob.token.empty());
    EXPECT_EQ(bob.secret.size(), 64u);  // 256 random bits
    EXPECT_EQ(bob.token.size(), 64u);
    // A wrong secret, another player's number, a secret of the wrong form.
    for (const std::string& body :
         {Json{{"player", bob.player}, {"secret", std::string(64, '0')}}.dump(),
          Json{{"player", bob.player + 100}, {"secret", bob.secret}}.dump(),
          Json{{"player", bob.player}, {"secret", 5}}.dump()}) {
        auto res = client.Post("/v1/sessions", body, "application/json");
        ASSERT_TRUE(res);
        // The assertion is that no session is created; which refusal status each body gets is left
        // open.
        EXPECT_NE(res->status, 201) << body;
    }
}

TEST_P(ServerRoutes, EachPlayerReadsAndWritesOnlyItsOwnFiles) {
    auto client = server_->client();
    SignedIn a = signUp(client, "alice"), b = signUp(client, "bob");
    ASSERT_FALSE(a.token.empty());
    ASSERT_FALSE(b.token.empty());

    auto put = client.Put("/v1/files/Gold", a.auth(), "1250", "text/plain");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    // The second write to the same name replaces the first: the read below must give "1300", not
    // "1250".
    put = client.Put("/v1/files/Gold", a.auth(), "1300", "text/plain");
    auto get = client.Get("/v1/files/Gold", a.auth());
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->body, "1300");
    // Bob's Gold is his own: never written, so empty, as a new player's files are.
    get = client.Get("/v1/files/Gold", b.auth());
    ASSERT_TRUE(get);
    EXPECT_EQ(get->body, "");

    struct Case {
        const char* path;
        httplib::Headers headers;
        std::string body;
        int status;
    };
    // The 401 rows lack a header, carry an unknown token of the right length, or leave out "Bearer
    // ". The 404 rows name files this route does not offer, one through an encoded slash. The body
    // with a zero byte passes its length, 4, since a C string would end after "12"; its literal is
    // split so that "3" is not read as part of the octal escape.
    const Case cases[] = {
        {"/v1/files/Gold", {}, "1", 401},
        {"/v1/files/Gold", {{"Authorization", "Bearer " + std::string(64, 'a')}}, "1", 401},
        {"/v1/files/Gold", {{"Authorization", a.token}}, "1", 401},
        {"/v1/files/Secrets", a.auth(), "1", 404},
        {"/v1/files/BestRun01", a.auth(), "1", 404},
        {"/v1/files/..%2Fplayers", a.auth(), "1", 404},
        {"/v1/files/Gold", a.auth(), std::string(5000, '7'), 413},
        {"/v1/files/Gold", a.auth(),
         std::string("12\0"
                     "3",
                     4),
         400},
        {"/v1/files/Gold", a.auth(), "\xff\xfe", 400},
    };
    for (const Case& c : cases) {
        auto res = client.Put(c.path, c.headers, c.body, "text/plain");
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path << " " << res->body;
    }
    get = client.Get("/v1/files/Gold", a.auth());
    EXPECT_EQ(get->body, "1300");  // nothing refused changed it
}

TEST_P(ServerRoutes, BoardsKeepOnlyRunsTheReplayConfirms) {
    const std::string& run = clearRecording(1, 3, "stage1_d3.txt");
    ASSERT_FALSE(run.empty()) << "the hard clear of stage 1 saved no recording";
    RunRecording rec;
    std::string err;
    ASSERT_TRUE(RunRecording::parse(run, rec, err)) << err;
    // The expected board time is derived from the recording itself, so the test holds whatever lap
    // the run of the game produced.
    const int64_t ms = leaderboardScore(rec.lapTime);

    auto client = server_->client();
    SignedIn a = signUp(client, "alice"), b = signUp(client, "bob");
    const std::string runs = std::string("/v1/boards/") + kBoard1 + "/runs";

    struct Case {
        const char* what;
        std::string path, body;
        int status;
    };
    // Text that is no recording, or one whose stage, difficulty or result does not fit the board,
    // is expected to give 400. An altered lap or altered commands still look like a hard win and
    // give 422, as only replaying them shows the mismatch. The oversized body adds 307,200 bytes
    // to a genuine run.
    const Case refused[] = {
        {"no recording", runs, "hello", 400},
        {"another stage's board", std::string("/v1/boards/") + kBoard2 + "/runs", run, 400},
        {"no such board", "/v1/boards/nope/runs", run, 404},
        {"a faster lap written in", runs, withLine(run, "lap ", "lap 20.5"), 422},
        {"not at hard", runs, withLine(run, "difficulty ", "difficulty 1"), 400},
        {"a loss", runs, withLine(run, "result ", "result failed"), 400},
        {"the commands edited", runs, commandsLate(run), 422},
        {"oversized", runs, run + std::string(300 * 1024, '#'), 413},
    };
    for (const Case& c : refused) {
        auto res = client.Post(c.path, a.auth(), c.body, "text/plain");
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    }
    // This is the genuine run without a token, so the missing sign-in is the one reason to refuse
    // it.
    auto none = client.Post(runs, run, "text/plain");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 401);
    auto board = client.Get(std::string("/v1/boards/") + kBoard1);
    ASSERT_TRUE(board);
    // This check has to come before the valid submissions below: the board must still be empty
    // after all the refusals.
    EXPECT_TRUE(Json::parse(board->body).at("top").empty()) << "a refused run was kept";

    auto ok = client.Post(runs, a.auth(), run, "text/plain");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->status, 201) << ok->body;
    EXPECT_EQ(Json::parse(ok->body).at("ms").get<int64_t>(), ms);
    // The same recording is accepted from a second player, which gives the board two equal times
    // to rank.
    ok = client.Post(runs, b.auth(), run, "text/plain");
    ASSERT_EQ(ok->status, 201) << ok->body;

    // `around=me` is sent with Bob's token, and the answer's "me" entry must be Bob. The plain
    // board request above needed no token.
    board = client.Get(std::string("/v1/boards/") + kBoard1 + "?top=10&around=me", b.auth());
    ASSERT_TRUE(board);
    ASSERT_EQ(board->status, 200) << board->body;
    const Json j = Json::parse(board->body);
    // The size is asserted first because the lines below index both entries.
    ASSERT_EQ(j.at("top").size(), 2u);
    // Equal times share the rank and list by name.
    EXPECT_EQ(j["top"][0]["name"], "alice");
    EXPECT_EQ(j["top"][1]["name"], "bob");
    EXPECT_EQ(j["top"][0]["rank"], 1);
    EXPECT_EQ(j["top"][1]["rank"], 1);
    EXPECT_EQ(j["top"][0]["ms"], ms);
    EXPECT_EQ(j["me"]["name"], "bob");
    EXPECT_EQ(j["around"].size(), 2u);

    // A listed entry's recording is a ghost to race: the run as the server replayed it.
    const int64_t entry = j["top"][0]["entry"].get<int64_t>();
    auto ghost =
        client.Get(std::string("/v1/boards/") + kBoard1 + "/runs/" + std::to_string(entry));
    ASSERT_TRUE(ghost);
    ASSERT_EQ(ghost->status, 200);
    RunRecording kept;
    ASSERT_TRUE(RunRecording::parse(ghost->body, kept, err)) << err;
    EXPECT_EQ(leaderboardScore(kept.lapTime), ms);
    EXPECT_EQ(kept.commands.size(), rec.commands.size());
    auto missing = client.Get(std::string("/v1/boards/") + kBoard1 + "/runs/999999");
    EXPECT_EQ(missing->status, 404);

    // The request above was accepted with `top=10` and `around=me`; these are a zero, a number too
    // large, a non-number and an unknown word.
    for (const char* q : {"?top=0", "?top=101", "?top=x", "?around=you"}) {
        auto res = client.Get(std::string("/v1/boards/") + kBoard1 + q);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << q;
    }
}

// gtest appends this to the test name, as in "AccountsAndSessions/sqlite". Such suffixes must be
// unique and made of letters, digits and underscores.
std::string backendName(const ::testing::TestParamInfo<const char*>& p) {
    return p.param;
}
INSTANTIATE_TEST_SUITE_P(Db, ServerRoutes, ::testing::Values("sqlite", "postgresql"), backendName);

TEST(ServerReplays, RunsSentAtOnceReplaySideBySideWithTheVerdictsOfOneAtATime) {
    const std::string& run = clearRecording(1, 3, "stage1_d3.txt");
    ASSERT_FALSE(run.empty()) << "the hard clear of stage 1 saved no recording";
    // One genuine run, one with a false lap and one with late commands, so verdicts of both kinds
    // are compared.
    const std::string runs[] = {run, withLine(run, "lap ", "lap 20.5"), commandsLate(run)};
    RunCheck alone[3];
    // One at a time, each world decoding its own assets.
    for (int i = 0; i < 3; ++i) alone[i] = checkRun(runs[i], {});
    ASSERT_TRUE(alone[0].asRecorded);
    ASSERT_FALSE(alone[1].asRecorded);

    // Each run twice, all sent at once to four replay threads that share what they decode.
    RunCheckPool pool(4, 8, {});
    RunCheck together[6];
    // Each sender writes its own element of `taken` and `together`, so the threads need no lock;
    // the joins below make the results visible here.
    bool taken[6] = {};
    std::vector<std::thread> senders;
    // `i` is captured by value because the loop moves on while the threads run. Senders 0 and 3
    // send the genuine run, 1 and 4 the false lap, 2 and 5 the late commands.
    for (int i = 0; i < 6; ++i)
        senders.emplace_back([&, i] { taken[i] = pool.check(runs[i % 3], together[i]); });
    for (std::thread& t : senders) t.join();
    // Two is the least that proves overlap; how many of the four threads are busy together depends
    // on scheduling.
    EXPECT_GE(pool.mostAtOnce(), 2) << "the runs were replayed one at a time";
    for (int i = 0; i < 6; ++i) {
        const RunCheck& a = alone[i % 3];
        const RunCheck& b = together[i];
        // A run the pool did not take would leave its result at the defaults, so this is checked
        // before comparing.
        ASSERT_TRUE(taken[i]) << i;
        EXPECT_EQ(b.ended, a.ended) << i;
        EXPECT_EQ(b.won, a.won) << i;
        EXPECT_EQ(b.asRecorded, a.asRecorded) << i;
        EXPECT_EQ(leaderboardScore(b.lapTime), leaderboardScore(a.lapTime)) << i;
        EXPECT_EQ(b.replayedText, a.replayedText) << i;
    }
    shareDecodedAssets(false);  // the pool shares decoded assets; the other tests' worlds do not
}

TEST(ServerLimits, AnAddressThatFloodsIsSlowedDown) {
    TempDir dir;
    // Five requests a second here, against the fixture's default of 1000 that keeps the other
    // tests clear of the limit.
    LocalServer server("sqlite:" + dir.file("server.db"), 5);
    ASSERT_TRUE(server.ok()) << server.error();
    auto client = server.client();
    int refused = 0;
    for (int i = 0; i < 30; ++i) {
        auto res = client.Get(std::string("/v1/boards/") + kBoard1);
        ASSERT_TRUE(res);
        if (res->status == 429) ++refused;
    }
    // Up to 19 of the 30 requests may get through before this fails, which leaves room for those
    // the limit lets pass while the loop runs.
    EXPECT_GT(refused, 10);
}

// The server binary, killed with -9 while players save: every save it acknowledged is there
// when it comes back.
TEST(ServerProcess, KilledMidSaveLosesNothingItAcknowledged) {
    TempDir dir;
    const std::string db = "sqlite:" + dir.file("server.db");
    // Forks and replaces the child with the server binary; the parent gets the pid to signal and
    // reap. The high `--rate` keeps the saver from being slowed down, as any status but 200 ends
    // its loop.
    auto start = [&](int port) {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string listen = "127.0.0.1:" + std::to_string(port);
            const std::string assets = std::string(VESPER_SOURCE_DIR) + "/assets";
            execl(VESPER_SERVER_BINARY, VESPER_SERVER_BINARY, "--listen", listen.c_str(), "--db",
                  db.c_str(), "--assets", assets.c_str(), "--rate", "100000", "--quiet",
                  static_cast<char*>(nullptr));
            // Reached when `execl` fails. `_exit` ends the child at once, without running the test
            // program's exit handlers in the copy.
            _exit(127);
        }
        return pid;
    };
    // Derived from the pid so that test programs running together seldom collide: pid 45678 gives
    // 25678. The range is 20000 to 39999, and the restarted server uses the same port.
    const int port = 20000 + static_cast<int>(getpid() % 20000);
    pid_t pid = start(port);
    httplib::Client client("127.0.0.1", port);
    SignedIn a;
    // Polls until the server answers: up to 200 tries with 20 ms before each, about four seconds
    // plus the requests.
    for (int i = 0; i < 200 && a.token.empty(); ++i) {
        usleep(20000);
        a = signUp(client, "alice");
    }
    ASSERT_FALSE(a.token.empty()) << "the server did not come up";

    std::atomic<int> acknowledged{0};
    // Saves 1, 2, 3 and so on, one at a time, and raises `acknowledged` after the server's 200.
    // The number in the file therefore tells which save was the last to reach it.
    std::thread saver([&] {
        httplib::Client c("127.0.0.1", port);
        for (int i = 1; i <= 100000; ++i) {
            auto res = c.Put("/v1/files/Gold", a.auth(), std::to_string(i), "text/plain");
            if (!res || res->status != 200) break;
            acknowledged = i;
        }
    });
    while (acknowledged < 50) usleep(1000);
    // SIGKILL can't be caught, so the server gets no chance to flush or close its database.
    kill(pid, SIGKILL);
    // The saver stops when its request fails; after the join `acknowledged` no longer changes and
    // can be copied.
    saver.join();
    waitpid(pid, nullptr, 0);
    const int last = acknowledged;

    pid = start(port);
    httplib::Client again("127.0.0.1", port);
    std::string body;
    bool read = false;
    // The token from before the kill is used again, so the session must have survived as well.
    for (int i = 0; i < 200 && !read; ++i) {
        usleep(20000);
        if (auto get = again.Get("/v1/files/Gold", a.auth()); get && get->status == 200) {
            body = get->body;
            read = true;
        }
    }
    ASSERT_TRUE(read);
    // The last acknowledged save or one that was written but not yet acknowledged.
    const int kept = std::atoi(body.c_str());
    // With `last` at 73, the file may hold 73 or 74: save 74 may have been stored with its reply
    // lost, while 75 was not sent before 74 was answered.
    EXPECT_GE(kept, last);
    EXPECT_LE(kept, last + 1);
    kill(pid, SIGTERM);
    // Waiting for the exit keeps the server from using the folder while `dir` removes it.
    waitpid(pid, nullptr, 0);
}

// Two servers on one PostgreSQL: a session made on one works on the other, and both see one
// board.
TEST(ServerProcess, TwoServersShareOnePostgres) {
    // Declared before the servers so that it is destroyed after them.
    TempPostgres pg;
    ASSERT_FALSE(pg.uri().empty()) << pg.error();
    const std::string db = pg.freshDatabase();
    LocalServer one(db), two(db);
    ASSERT_TRUE(one.ok()) << one.error();
    ASSERT_TRUE(two.ok()) << two.error();
    auto c1 = one.client();
    auto c2 = two.client();
    SignedIn a = signUp(c1, "alice");
    ASSERT_FALSE(a.token.empty());
    // The token was issued through the first server and is used here on the second; the value then
    // goes back the other way.
    auto put = c2.Put("/v1/files/Crystal", a.auth(), "7", "text/plain");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    auto get = c1.Get("/v1/files/Crystal", a.auth());
    ASSERT_TRUE(get);
    EXPECT_EQ(get->body, "7");
    // The name was taken through the first server, so the second must refuse it too.
    auto taken = c2.Post("/v1/accounts", R"({"name": "alice"})", "application/json");
    EXPECT_EQ(taken->status, 409);
}

}  // namespace
}  // namespace vesper::test

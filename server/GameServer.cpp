/*
 * Serves accounts, sessions, cloud value files and leaderboards over HTTP from one database.
 * open() must come first: it reads the board ids, opens the database, sets up the limiter and the
 * replay pool, registers the routes and binds the port; serve() then handles connections until
 * stop(). A request passes the rate limiter, then its route, which checks the sign-in where one is
 * needed and the input, runs SQL and answers. Handlers run on many threads and share one State,
 * whose config and boards are written only in open().
 */
#include "server/GameServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "app/InstallPaths.h"
#include "app/RunCheck.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/data/ClockText.h"
#include "server/CloudNames.h"
#include "server/Crypto.h"
#include "server/Db.h"
#include "services/gameservices/AtomicFile.h"

namespace vesper::server {

namespace {

// randomHex turns these into 64 hex digits, the form the client gets; the tables hold only the
// hash.
constexpr size_t kSecretBytes = 32;      // 256 random bits a secret and a token
// Counted in bytes, not characters. The 413 message spells the number out, so change both
// together.
constexpr size_t kMaxValueBytes = 4096;  // a cloud value is a number or a short text
// The 400 message for a bad `top` spells this limit out too.
constexpr int kMaxTop = 100;
constexpr int kWorkers = 256;  // connections served at once (a kept-alive one holds a worker)
// Runs waiting for a replay thread; more are asked to come back.
constexpr int kMaxWaitingRuns = 64;

// Wall-clock time, so a stored session expiry still means the same after a restart. The rate
// limiter uses the steady clock instead, as it only measures gaps.
int64_t nowSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

bool validAccountName(const std::string& name) {
    // Only ASCII passes below, so bytes and characters are the same count for a valid name: "Al"
    // is too short, "Al_7" is accepted.
    if (name.size() < 3 || name.size() > 20) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

/// Text a file may hold: UTF-8 the game wrote, without control characters but tab and newlines.
bool plainText(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            if (c == 0x7f) return false;
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes must follow, each of the form 10xxxxxx.
        // For C3 A9, C3 & E0 is C0, so one more is expected, and A9 & C0 is 80, which passes. A
        // continuation byte in the lead position gives 0 and is refused.
        const size_t more = (c & 0xE0) == 0xC0   ? 1
                            : (c & 0xF0) == 0xE0 ? 2
                            : (c & 0xF8) == 0xF0 ? 3
                                                 : 0;
        // i + more is the index of the last byte needed, so a sequence cut off by the end of the
        // text is refused before the loop reads past it.
        if (more == 0 || i + more >= text.size()) return false;
        for (size_t k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}

void reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Returns void, so a void handler can write `return refuse(...)` and leave in one statement.
void refuse(httplib::Response& res, int status, const std::string& why) {
    reply(res, status, Json{{"error", why}});
}

/// A token bucket per client address: `rate` requests a second, `burst` at once.
class RateLimiter {
public:
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}

    // Takes one token from the address's bucket, or refuses when less than one is left. A refusal
    // costs nothing and the fraction is kept. With rate 2 and burst 5, an empty bucket holds 3
    // tokens after 1.5 seconds and is full after 2.5.
    bool allow(const std::string& address) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        std::lock_guard<std::mutex> lock(mutex_);
        // Forget quiet clients now and then, so the table stays small.
        if (buckets_.size() > 10000) {
            // Runs before the lookup below, so `b` never refers to an erased entry.
            for (auto it = buckets_.begin(); it != buckets_.end();)
                it = now - it->second.last > 60 ? buckets_.erase(it) : std::next(it);
        }
        // A known address keeps its bucket; a new one starts with the full burst and `last` at
        // now, so the refill adds nothing.
        Bucket& b = buckets_.try_emplace(address, Bucket{burst_, now}).first->second;
        b.tokens = std::min(burst_, b.tokens + (now - b.last) * rate_);
        b.last = now;
        if (b.tokens < 1) return false;
        b.tokens -= 1;
        return true;
    }

private:
    // `tokens` may hold a fraction. `last` is the steady-clock second of the latest call, whether
    // allowed or refused.
    struct Bucket {
        double tokens;
        double last;
    };
    double rate_, burst_;
    // Held from the clean-up to the withdrawal, because handlers on many threads share the table.
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace

// What the handlers share. They capture it by reference, so it must stay at one address while the
// server runs; GameServer keeps it behind a unique_ptr.
struct GameServer::State {
    ServerConfig config;
    std::unique_ptr<Db> db;
    std::unique_ptr<RateLimiter> limiter;
    std::unordered_map<std::string, int> boards;  // board id -> stage
    // Keeps lines from different workers from mixing.
    std::mutex logMutex;
    std::unique_ptr<RunCheckPool> replays;

    void logLine(const std::string& text) {
        if (config.quiet) return;
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "%s\n", text.c_str());
    }

    /// The signed-in player of a request (its bearer token), or 0.
    int64_t player(const httplib::Request& req) {
        // 0 stands for nobody: the header is missing or of another scheme, the token is empty,
        // unknown or expired, or the query failed, which is also logged. The routes answer 0 with
        // 401.
        const std::string auth = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        if (auth.size() <= kBearer.size() || auth.compare(0, kBearer.size(), kBearer) != 0)
            return 0;
        std::vector<DbRow> rows;
        std::string err;
        // Sessions are stored by the token's hash, so the lookup hashes the token as well. A
        // session has already run out in the second that `expires` names.
        if (db->exec("SELECT player FROM sessions WHERE token_hash = $1 AND expires > $2",
                     {sha256Hex(auth.substr(kBearer.size())), nowSeconds()}, &rows,
                     err) != DbStatus::Ok) {
            logLine("error: sessions: " + err);
            return 0;
        }
        return rows.empty() ? 0 : rows[0].integer(0);
    }

    // Fills `boards` from the services config, turned round: the file leads from stage to board
    // id, while a request brings the id and needs the stage. All six stages must be present, or
    // open() fails.
    bool readBoards(std::string& error) {
        const std::string root = config.assetsDir.empty() ? installedAssetsDir() : config.assetsDir;
        const std::string path = root + "/config/services.json";
        std::string text;
        if (files::readWhole(path, text, error, 1 << 20) != files::ReadStatus::Ok) {
            error = path + ": " + (error.empty() ? "cannot read" : error);
            return false;
        }
        Json j;
        if (!parseJson(text, path, j, error)) return false;
        const Json* lb = json::find(j, "leaderboards");
        if (!lb || !lb->is_object()) {
            error = path + ": no leaderboards";
            return false;
        }
        for (int stage = 1; stage <= 6; ++stage) {
            const Json* e = json::find(*lb, "leaderboard_best_time_stage_" + std::to_string(stage));
            std::string id;
            if (!e || !json::name(*e, "id", id, path, error)) {
                if (error.empty()) error = path + ": no board of stage " + std::to_string(stage);
                return false;
            }
            // Should two stages share an id, the later stage wins.
            boards[id] = stage;
        }
        return true;
    }
};

GameServer::GameServer() : state_(std::make_unique<State>()) {}
// The server is stopped before the members go, since its handlers refer to State.
GameServer::~GameServer() {
    stop();
}

bool GameServer::open(const ServerConfig& config, std::string& error) {
    State& s = *state_;
    s.config = config;
    // True when just one of the two is given. Both empty means plain HTTP.
    if (config.tlsCert.empty() != config.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return false;
    }
    if (!s.readBoards(error)) return false;
    // This also migrates the schema, so the handlers can count on the tables.
    s.db = openDb(config.db, error);
    if (!s.db) return false;
    s.limiter = std::make_unique<RateLimiter>(config.ratePerSecond, config.rateBurst);
    // hardware_concurrency may return 0 when it cannot tell, hence the lower bound of one thread.
    const int threads = config.replayThreads > 0
                            ? config.replayThreads
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    s.replays = std::make_unique<RunCheckPool>(threads, kMaxWaitingRuns,
                                               RunCheckSetup{config.assetsDir, config.cacheDir});
    if (!config.tlsCert.empty()) {
        auto tls =
            std::make_unique<httplib::SSLServer>(config.tlsCert.c_str(), config.tlsKey.c_str());
        if (!tls->is_valid()) {
            error = "--tls-cert / --tls-key: cannot load the certificate or its key";
            return false;
        }
        http_ = std::move(tls);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    httplib::Server& http = *http_;
    http.set_payload_max_length(config.maxBodyBytes);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_keep_alive_max_count(1000);
    // Answers go out at once: a small reply on a kept-alive connection must not wait for the
    // client's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    // httplib takes ownership of the raw pointer.
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };

    // Runs before a route is chosen, so a refused request costs no JSON parsing or database work.
    // Unhandled passes the request on; Handled sends the 429 as it stands. Clients that share an
    // address share a bucket.
    http.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
        if (s.limiter->allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Retry-After", "1");
        refuse(res, 429, "too many requests");
        return httplib::Server::HandlerResponse::Handled;
    });
    // One line a request: never its headers or body (tokens and secrets travel there).
    http.set_logger([&s](const httplib::Request& req, const httplib::Response& res) {
        s.logLine("info: " + req.method + " " + req.path + " " + std::to_string(res.status));
    });
    // The detail of an exception goes to the log alone; the client gets a plain 500.
    http.set_exception_handler(
        [&s](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                // An exception_ptr cannot be inspected directly, so it is thrown again to reach
                // what(). Anything not derived from std::exception stays "unknown".
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            s.logLine("error: " + req.method + " " + req.path + ": " + what);
            refuse(res, 500, "server error");
        });

    // On false the 400 answer is already in `res`, so the caller just returns. Valid JSON that is
    // no object, such as [1], leaves `err` empty and gets the fixed message. The routes copy this
    // lambda, because they outlive the open() call it is local to.
    auto readBody = [](const httplib::Request& req, httplib::Response& res, Json& body) {
        std::string err;
        if (!parseJson(req.body, "body", body, err) || !body.is_object()) {
            refuse(res, 400, err.empty() ? "body: expected a JSON object" : err);
            return false;
        }
        return true;
    };

    // Creates a player and hands out the secret. It appears in this one answer and only its hash
    // is stored, so it cannot be read back later.
    http.Post("/v1/accounts", [&s, readBody](const httplib::Request& req, httplib::Response& res) {
        Json body;
        if (!readBody(req, res, body)) return;
        std::string err, name;
        if (!json::checkKeys(body, {"name"}, "body", err) ||
            !json::name(body, "name", name, "body", err)) {
            refuse(res, 400, err);
            return;
        }
        if (!validAccountName(name)) {
            refuse(res, 400, "a name is 3 to 20 letters, digits, '-' or '_'");
            return;
        }
        const std::string secret = randomHex(kSecretBytes);
        if (secret.empty()) {
            refuse(res, 503, "no randomness");
            return;
        }
        std::vector<DbRow> rows;
        // The insert itself finds a taken name. A SELECT beforehand would let two requests at once
        // both see the name as free.
        const DbStatus st = s.db->exec(
            "INSERT INTO players (name, secret_hash, created) VALUES ($1, $2, $3) RETURNING id",
            {name, sha256Hex(secret), nowSeconds()}, &rows, err);
        if (st == DbStatus::Conflict) {
            refuse(res, 409, "the name '" + name + "' is taken");
            return;
        }
        // The empty check keeps rows[0] below valid.
        if (st != DbStatus::Ok || rows.empty()) {
            s.logLine("error: accounts: " + err);
            refuse(res, 503, "the database is unavailable");
            return;
        }
        reply(res, 201, Json{{"player", rows[0].integer(0)}, {"name", name}, {"secret", secret}});
    });

    // Trades a player number and secret for a bearer token that lasts tokenSeconds.
    http.Post("/v1/sessions", [&s, readBody](const httplib::Request& req, httplib::Response& res) {
        Json body;
        if (!readBody(req, res, body)) return;
        std::string err, secret;
        const Json* player = json::find(body, "player");
        // `player` is tested for null before use and must be a JSON integer: 7 passes, "7" in
        // quotes does not.
        if (!json::checkKeys(body, {"player", "secret"}, "body", err) || !player ||
            !player->is_number_integer() || !json::name(body, "secret", secret, "body", err)) {
            refuse(res, 400, err.empty() ? "body: 'player': expected a player number" : err);
            return;
        }
        const int64_t id = player->get<int64_t>();
        std::vector<DbRow> rows;
        if (s.db->exec("SELECT secret_hash FROM players WHERE id = $1", {id}, &rows, err) !=
            DbStatus::Ok) {
            s.logLine("error: sessions: " + err);
            refuse(res, 503, "the database is unavailable");
            return;
        }
        // An unknown number and a wrong secret get the same answer, so the reply does not tell
        // which it was. rows.empty() comes first, as rows[0] needs a row.
        if (rows.empty() || !sameSecret(rows[0].text(0), sha256Hex(secret))) {
            refuse(res, 401, "no such player, or a wrong secret");
            return;
        }
        const std::string token = randomHex(kSecretBytes);
        // Read once, so the stored expiry and the one in the answer agree.
        const int64_t now = nowSeconds();
        if (token.empty() ||
            s.db->exec("INSERT INTO sessions (token_hash, player, expires) VALUES ($1, $2, $3)",
                       {sha256Hex(token), id, now + s.config.tokenSeconds}, nullptr,
                       err) != DbStatus::Ok) {
            s.logLine("error: sessions: " + err);
            refuse(res, 503, "the database is unavailable");
            return;
        }
        // Expired sessions go as new ones come.
        s.db->exec("DELETE FROM sessions WHERE expires <= $1", {now}, nullptr, err);
        // The result of the DELETE is not looked at: the new session is already stored, and
        // player() ignores expired rows anyway.
        reply(res, 201, Json{{"token", token}, {"expires", now + s.config.tokenSeconds}});
    });

    // The sign-in is checked before the name, so without one the answer is 401 for known and
    // unknown names alike. The query is tied to the player, who reads only their own files.
    http.Get(R"(/v1/files/([A-Za-z0-9_-]{1,64}))",
             [&s](const httplib::Request& req, httplib::Response& res) {
                 const int64_t me = s.player(req);
                 if (!me) return refuse(res, 401, "sign in first");
                 const std::string name = req.matches[1];
                 if (!isCloudValueName(name)) return refuse(res, 404, "no such file: " + name);
                 std::vector<DbRow> rows;
                 std::string err;
                 if (s.db->exec("SELECT body FROM files WHERE player = $1 AND name = $2",
                                {me, name}, &rows, err) != DbStatus::Ok) {
                     s.logLine("error: files: " + err);
                     return refuse(res, 503, "the database is unavailable");
                 }
                 // A file never written reads as empty text, as the game's own files do.
                 res.status = 200;
                 res.set_content(rows.empty() ? std::string() : rows[0].text(0),
                                 "text/plain; charset=utf-8");
             });

    http.Put(R"(/v1/files/([A-Za-z0-9_-]{1,64}))",
             [&s](const httplib::Request& req, httplib::Response& res) {
                 const int64_t me = s.player(req);
                 if (!me) return refuse(res, 401, "sign in first");
                 const std::string name = req.matches[1];
                 if (!isCloudValueName(name)) return refuse(res, 404, "no such file: " + name);
                 // Tested before the scan below, which then walks at most 4096 bytes: 4096 pass,
                 // 4097 get 413.
                 if (req.body.size() > kMaxValueBytes)
                     return refuse(res, 413, "a value file holds at most 4096 bytes");
                 if (!plainText(req.body)) return refuse(res, 400, "the text is not plain UTF-8");
                 std::string err;
                 // One statement covers first and later writes, so two at once cannot collide; the
                 // last one stands. ON CONFLICT needs a unique key on (player, name).
                 if (s.db->exec("INSERT INTO files (player, name, body, updated) VALUES ($1, $2, "
                                "$3, $4) ON CONFLICT (player, name) DO UPDATE SET body = "
                                "excluded.body, updated = excluded.updated",
                                {me, name, req.body, nowSeconds()}, nullptr, err) != DbStatus::Ok) {
                     s.logLine("error: files: " + err);
                     return refuse(res, 503, "the database is unavailable");
                 }
                 reply(res, 200, Json{{"saved", name}});
             });

    // Replays a recorded run and keeps it if it is the player's best on this board. The tests go
    // from what the recording says of itself (400) to what the replay showed (422).
    http.Post(R"(/v1/boards/([A-Za-z0-9_-]{1,64})/runs)", [&s](const httplib::Request& req,
                                                               httplib::Response& res) {
        const int64_t me = s.player(req);
        if (!me) return refuse(res, 401, "sign in first");
        const std::string board = req.matches[1];
        const auto found = s.boards.find(board);
        if (found == s.boards.end()) return refuse(res, 404, "no such board: " + board);
        const int stage = found->second;
        RunCheck check;
        // False means the pool did not take the run, so `check` holds no result to read.
        if (!s.replays->check(req.body, check)) {
            res.set_header("Retry-After", "1");
            return refuse(res, 503, "every replay thread is busy: send the run again shortly");
        }
        // Has to come first: the fields of `recorded` mean something only for a readable
        // recording.
        if (!check.readable) return refuse(res, 400, "not a run recording: " + check.error);
        const RunRecording& r = check.recorded;
        // The board in the path fixes the stage, so a run cannot land on another stage's board.
        if (r.stage != stage)
            return refuse(res, 400,
                          "a run of stage " + std::to_string(r.stage) + ", not of stage " +
                              std::to_string(stage));
        if (r.difficulty != 3) return refuse(res, 400, "boards keep hard runs only");
        if (!r.won) return refuse(res, 400, "the recording is not a clear");
        if (!check.ended || !check.won) return refuse(res, 422, "the replayed run does not clear");
        // The score comes from the replay's lap time, not from the one the recording claims.
        const int64_t ms = leaderboardScore(check.lapTime);
        if (!check.asRecorded)
            return refuse(res, 422,
                          "the replayed run clears in " + std::to_string(ms) +
                              " ms, not the recorded " +
                              std::to_string(leaderboardScore(r.lapTime)) + " ms");
        std::string err;
        // With 61200 ms stored, a run of 60900 replaces the time and recording, while 61500 leaves
        // the row alone. As the upsert may change nothing, the SELECT after it reads what stands
        // now. The text kept is the one the replay gave, not the request body.
        std::vector<DbRow> rows;
        // The board keeps each player's best: a slower run changes nothing.
        if (s.db->exec("INSERT INTO runs (board, player, ms, recording, submitted) VALUES ($1, "
                       "$2, $3, $4, $5) ON CONFLICT (board, player) DO UPDATE SET ms = "
                       "excluded.ms, recording = excluded.recording, submitted = "
                       "excluded.submitted WHERE excluded.ms < runs.ms",
                       {board, me, ms, check.replayedText, nowSeconds()}, nullptr,
                       err) != DbStatus::Ok ||
            s.db->exec("SELECT id, ms FROM runs WHERE board = $1 AND player = $2", {board, me},
                       &rows, err) != DbStatus::Ok ||
            rows.empty()) {
            s.logLine("error: runs: " + err);
            return refuse(res, 503, "the database is unavailable");
        }
        // Columns follow the SELECT: 0 is the id, 1 the time. With 61200 stored and 61500 sent,
        // the answer has ms 61500, best 61200 and improved false.
        const int64_t best = rows[0].integer(1);
        reply(res, 201,
              Json{{"ms", ms},
                   {"best", best},
                   {"entry", rows[0].integer(0)},
                   {"improved", best == ms}});
    });

    // Gives out a stored recording without a sign-in. The id is the `entry` of the board lists.
    http.Get(R"(/v1/boards/([A-Za-z0-9_-]{1,64})/runs/([0-9]{1,18}))",
             [&s](const httplib::Request& req, httplib::Response& res) {
                 const std::string board = req.matches[1];
                 if (!s.boards.count(board)) return refuse(res, 404, "no such board: " + board);
                 // The route allows at most 18 digits, so the value stays below 10^18 and fits an
                 // int64_t.
                 const int64_t id = std::stoll(req.matches[2]);
                 std::vector<DbRow> rows;
                 std::string err;
                 // Board and id must both match: an id from another board gets 404.
                 if (s.db->exec("SELECT recording FROM runs WHERE board = $1 AND id = $2",
                                {board, id}, &rows, err) != DbStatus::Ok) {
                     s.logLine("error: runs: " + err);
                     return refuse(res, 503, "the database is unavailable");
                 }
                 if (rows.empty()) return refuse(res, 404, "no such run on " + board);
                 res.status = 200;
                 res.set_content(rows[0].text(0), "text/plain; charset=utf-8");
             });

    // The pattern admits no slash and must match the whole path, so the /runs paths do not end up
    // here.
    http.Get(R"(/v1/boards/([A-Za-z0-9_-]{1,64}))", [&s](const httplib::Request& req,
                                                         httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!s.boards.count(board)) return refuse(res, 404, "no such board: " + board);
        int64_t top = 10;
        if (req.has_param("top")) {
            const std::string t = req.get_param_value("top");
            top = 0;
            // The bound of 1000 stops long numbers from growing: 99999 goes 9, 99, 999, 9999, then
            // -1, which the range test refuses.
            for (char c : t) top = (c >= '0' && c <= '9' && top < 1000) ? top * 10 + (c - '0') : -1;
            if (t.empty() || top < 1 || top > kMaxTop)
                return refuse(res, 400, "top: expected a number from 1 to 100");
        }
        // The top list is open to everyone; only around=me needs a signed-in player.
        const bool aroundMe = req.has_param("around");
        if (aroundMe && req.get_param_value("around") != "me")
            return refuse(res, 400, "around: expected 'me'");
        const int64_t me = aroundMe ? s.player(req) : 0;
        if (aroundMe && !me) return refuse(res, 401, "sign in first");

        // Equal times share a rank: a run's rank is 1 + the runs strictly faster.
        const std::string ranked =
            "SELECT r.id, p.name, r.ms, (SELECT COUNT(*) FROM runs f WHERE f.board = r.board "
            "AND f.ms < r.ms) + 1 AS rank, r.player FROM runs r JOIN players p ON p.id = "
            "r.player WHERE r.board = $1 ";
        std::vector<DbRow> rows;
        std::string err;
        // Reads columns by position, so it must change together with the SELECT list of `ranked`.
        // That query ranks times of 60000, 61000, 61000 and 62000 as 1, 2, 2 and 4.
        auto entries = [](const std::vector<DbRow>& list) {
            Json out = Json::array();
            for (const DbRow& row : list)
                out.push_back(Json{{"entry", row.integer(0)},
                                   {"name", row.text(1)},
                                   {"ms", row.integer(2)},
                                   {"rank", row.integer(3)},
                                   {"player", row.integer(4)}});
            return out;
        };
        // `ranked` ends inside its WHERE clause with $1 taken by the board, so each use adds its
        // own AND or ORDER BY and numbers its parameters from $2. Equal times are listed by name,
        // which keeps their order steady.
        if (s.db->exec(ranked + "ORDER BY r.ms, p.name LIMIT $2", {board, top}, &rows, err) !=
            DbStatus::Ok) {
            s.logLine("error: boards: " + err);
            return refuse(res, 503, "the database is unavailable");
        }
        Json body{{"board", board}, {"top", entries(rows)}};
        if (aroundMe) {
            std::vector<DbRow> mine;
            if (s.db->exec(ranked + "AND r.player = $2", {board, me}, &mine, err) != DbStatus::Ok) {
                s.logLine("error: boards: " + err);
                return refuse(res, 503, "the database is unavailable");
            }
            // A player without a run on this board gets null here and an empty `around`.
            body["me"] = mine.empty() ? Json(nullptr) : entries(mine)[0];
            Json around = Json::array();
            if (!mine.empty()) {
                // Two runs either side of the player's own, by time then name.
                std::vector<DbRow> before, after;
                const int64_t ms = mine[0].integer(2);
                const std::string name = mine[0].text(1);
                // Sorted backwards so that LIMIT 2 takes the two nearest runs, not the board's
                // leaders. Equal times are split by name, as in the top list, and the player's own
                // row falls in neither query.
                if (s.db->exec(ranked + "AND (r.ms < $2 OR (r.ms = $2 AND p.name < $3)) ORDER BY "
                                        "r.ms DESC, p.name DESC LIMIT 2",
                               {board, ms, name}, &before, err) != DbStatus::Ok ||
                    s.db->exec(ranked + "AND (r.ms > $2 OR (r.ms = $2 AND p.name > $3)) ORDER BY "
                                        "r.ms, p.name LIMIT 2",
                               {board, ms, name}, &after, err) != DbStatus::Ok) {
                    s.logLine("error: boards: " + err);
                    return refuse(res, 503, "the database is unavailable");
                }
                // Turned back to ascending order. With an own time of 61000 and faster runs of
                // 60000, 60400 and 60900, `before` holds 60900, 60400 and the list begins 60400,
                // 60900, 61000. Near either end of the board it is just shorter.
                std::vector<DbRow> list(before.rbegin(), before.rend());
                list.push_back(mine[0]);
                list.insert(list.end(), after.begin(), after.end());
                around = entries(list);
            }
            body["around"] = around;
        }
        reply(res, 200, body);
    });

    // Port 0 asks the system for a free port, and the real number comes back in `bound`. Binding
    // here and not in serve() lets open() report a port that cannot be had.
    const int bound = config.port == 0
                          ? http.bind_to_any_port(config.host)
                          : (http.bind_to_port(config.host, config.port) ? config.port : -1);
    if (bound <= 0) {
        error = "--listen " + config.host + ":" + std::to_string(config.port) + ": cannot bind";
        return false;
    }
    port_ = bound;
    return true;
}

// Blocks until stop(), which therefore has to be called from elsewhere, such as another thread.
// Returns false at once when open() has not made a server.
bool GameServer::serve() {
    return http_ && http_->listen_after_bind();
}

// Does nothing before open() has made a server, so the destructor can call it in any state.
void GameServer::stop() {
    if (http_) http_->stop();
}

int GameServer::replayThreads() const {
    // 0 until open() has made the pool, then the pool's own count, which shows what was picked
    // when the config named none.
    return state_->replays ? state_->replays->threads() : 0;
}

}  // namespace vesper::server

/*
 * Sets up what the server tests run against: a throwaway PostgreSQL cluster, a server on a thread
 * of the test process, signed-in players and recorded runs. The cluster and the server do their
 * setup in the constructor and undo it in the destructor; a failed step leaves a text in error_
 * instead of throwing. A client from LocalServer can be passed to signUp, whose token then
 * authorizes further requests. Recordings are made by playing the game once and are then shared by
 * the whole process.
 */
#include "tests/server/ServerFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <pqxx/pqxx>

#include "tests/support/GameRun.h"

namespace vesper::test {

namespace {

// Returns 0 when binding or reading the address back fails.
int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// Takes the greatest path in text order among the folders that hold initdb, so 16 is chosen over
// 14. The error code keeps a missing folder from throwing; the loop then sees no entries and the
// result is empty.
std::string findPostgresBin() {
    std::error_code ec;
    std::string best;
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(e.path() / "bin/initdb", ec) && e.path().string() > best)
            best = e.path().string();
    return best.empty() ? best : best + "/bin";
}

}  // namespace

TempPostgres::TempPostgres() {
    bin_ = findPostgresBin();
    if (bin_.empty()) {
        error_ = "no PostgreSQL under /usr/lib/postgresql";
        return;
    }
    // PostgreSQL refuses to run as root: root runs it as the package's own user.
    std::string as;
    // Both the folder's owner and the command prefix have to change: the postgres user must own
    // the data it creates and be able to write its logs and socket here.
    if (geteuid() == 0) {
        std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
        if (std::system(("chown postgres: '" + dir_.path() + "'").c_str()) != 0) {
            error_ = "cannot hand the folder to the postgres user";
            return;
        }
        as = "runuser -u postgres -- ";
    }
    port_ = freeLoopbackPort();
    const std::string data = dir_.file("data");
    // Trust authentication with vesper as the superuser is what lets the connection URI below go
    // without a password.
    const std::string init = as + bin_ + "/initdb -D '" + data +
                             "' -A trust -U vesper --no-sync >'" + dir_.file("initdb.log") +
                             "' 2>&1";
    if (std::system(init.c_str()) != 0) {
        error_ = "initdb failed: " + readFile(dir_.file("initdb.log"));
        return;
    }
    // Loopback only, its socket in the test's own folder, and no fsync: the cluster is thrown
    // away with the test.
    const std::string start =
        as + bin_ + "/pg_ctl -D '" + data + "' -l '" + dir_.file("server.log") +
        "' -w -t 30 -o \"-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) + " -k '" +
        dir_.path() + "' -c fsync=off -c max_connections=200\" start >/dev/null 2>&1";
    // The -w option makes pg_ctl wait, up to 30 seconds, until the cluster accepts connections, so
    // the URI can be used at once.
    if (std::system(start.c_str()) != 0) {
        error_ = "pg_ctl start failed: " + readFile(dir_.file("server.log"));
        return;
    }
    base_ = "postgresql://vesper@127.0.0.1:" + std::to_string(port_) + "/";
    // Set last, because a non-empty uri_ marks a running cluster for freshDatabase and the
    // destructor.
    uri_ = base_ + "postgres";
}

TempPostgres::~TempPostgres() {
    if (uri_.empty()) return;
    const std::string as = geteuid() == 0 ? "runuser -u postgres -- " : "";
    // An immediate stop skips the shutdown checkpoint, as the data is not kept. Waiting for it
    // matters: dir_ is destroyed after this body, when the cluster must no longer use the folder.
    const std::string stop =
        as + bin_ + "/pg_ctl -D '" + dir_.file("data") + "' -m immediate -w stop >/dev/null 2>&1";
    [[maybe_unused]] const int rc = std::system(stop.c_str());
}

std::string TempPostgres::freshDatabase() {
    if (uri_.empty()) return {};
    const std::string name = "t" + std::to_string(++databases_);
    pqxx::connection c(uri_);
    // CREATE DATABASE cannot run inside a transaction block, so a plain pqxx::work would fail
    // here. The counter gives t1, t2 and so on, unique within this cluster.
    pqxx::nontransaction w(c);
    w.exec("CREATE DATABASE " + name);
    return base_ + name;
}

LocalServer::LocalServer(const std::string& db, double ratePerSecond) {
    server::ServerConfig config;
    config.port = 0;
    config.db = db;
    config.assetsDir = std::string(VESPER_SOURCE_DIR) + "/assets";
    config.quiet = true;
    // The replays play the stage's music: the tests' shared cache has it rendered already.
    config.cacheDir = VESPER_TEST_MUSIC_CACHE;
    config.ratePerSecond = ratePerSecond;
    config.rateBurst = ratePerSecond;
    ok_ = server_.open(config, error_);
    // Serves only after a successful open. The thread captures this, so the object must stay where
    // it is until the destructor has joined it.
    if (ok_) thread_ = std::thread([this] { server_.serve(); });
}

LocalServer::~LocalServer() {
    server_.stop();
    // The stop above makes serve() return, so it has to come before the join. After a failed open
    // there is no thread to join.
    if (thread_.joinable()) thread_.join();
}

httplib::Client LocalServer::client() const {
    httplib::Client c("127.0.0.1", port());
    c.set_read_timeout(60, 0);
    return c;
}

// Creates the account, then a session for it. A refused step returns what is known so far: player
// 0 if the account failed, an empty token if only the session did.
SignedIn signUp(httplib::Client& client, const std::string& name) {
    SignedIn s;
    auto acc = client.Post("/v1/accounts", Json{{"name", name}}.dump(), "application/json");
    if (!acc || acc->status != 201) return s;
    const Json a = Json::parse(acc->body);
    s.player = a.at("player").get<int64_t>();
    s.secret = a.at("secret").get<std::string>();
    auto ses = client.Post("/v1/sessions", Json{{"player", s.player}, {"secret", s.secret}}.dump(),
                           "application/json");
    if (!ses || ses->status != 201) return s;
    s.token = Json::parse(ses->body).at("token").get<std::string>();
    return s;
}

const std::string& clearRecording(int stage, int difficulty, const std::string& fixture) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    // Held while the game plays, so two threads asking for the same run do not both make it. The
    // returned reference stays valid because map entries never move.
    std::lock_guard<std::mutex> lock(mutex);
    const std::string key =
        std::to_string(stage) + "/" + std::to_string(difficulty) + "/" + fixture;
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    TempDir data;
    runGame("--scene Stage" + std::to_string(stage) + " --difficulty " +
            std::to_string(difficulty) + " --input " + fixturePath(fixture) + " --data-dir " +
            data.path() + " --player p1");
    char name[16];
    std::snprintf(name, sizeof name, "BestRun%02d", stage);
    // Read before the temporary folder goes away. Stage 1 gives the name BestRun01.
    return made[key] = readFile(data.path() + "/p1/" + name);
}

}  // namespace vesper::test

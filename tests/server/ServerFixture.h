#pragma once
// A real vesper-server for tests: in this process on a free loopback port, on SQLite or on a
// PostgreSQL cluster of the test's own; and the hard-clear recordings it is given to check.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "server/GameServer.h"
#include "tests/support/Harness.h"

namespace vesper::test {

/// A PostgreSQL server of the tests' own (initdb in a temporary folder, pg_ctl), on a free
/// loopback port; stopped and removed by the destructor. `uri()` is empty when no PostgreSQL
/// is installed or it did not start (`error()` says why).
class TempPostgres {
public:
    TempPostgres();
    ~TempPostgres();
    const std::string& uri() const { return uri_; }
    const std::string& error() const { return error_; }
    /// A fresh, empty database on the cluster; its URI.
    std::string freshDatabase();

private:
    TempDir dir_;
    std::string bin_, uri_, error_, base_;
    int port_ = 0;
    int databases_ = 0;
};

/// One server in this process, serving on a thread of its own until destroyed.
class LocalServer {
public:
    /// `db`: "sqlite:PATH" or a PostgreSQL URI.
    explicit LocalServer(const std::string& db, double ratePerSecond = 1000);
    ~LocalServer();
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int port() const { return server_.port(); }
    httplib::Client client() const;

private:
    server::GameServer server_;
    std::thread thread_;
    bool ok_ = false;
    std::string error_;
};

/// A player signed in to a server: its id, secret and token.
struct SignedIn {
    int64_t player = 0;
    std::string secret, token;
    httplib::Headers auth() const { return {{"Authorization", "Bearer " + token}}; }
};
/// Creates the account `name` and signs it in (empty token when either step failed).
SignedIn signUp(httplib::Client& client, const std::string& name);

/// The recording a clear of `fixture` (a committed input file of `stage` at `difficulty`) makes,
/// made once per test program by running the game; empty when the run did not save one.
const std::string& clearRecording(int stage, int difficulty, const std::string& fixture);

}  // namespace vesper::test

#pragma once
// vesper-server: accounts, the players' cloud value files and shared boards whose every entry
// is a run the server has replayed itself. HTTP with JSON bodies (docs/server.md).
#include <cstdint>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace vesper::server {

class Db;

struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 8765;  ///< 0: any free port (tests)
    std::string db;   ///< "sqlite:PATH" or "postgresql://..."
    std::string tlsCert, tlsKey;
    std::string assetsDir;  ///< the game's assets, for replays (empty: installed or source)
    std::string cacheDir;   ///< music cache of the replay worlds (empty: none)
    int replayThreads = 0;  ///< runs replayed at once (0: one per core)
    int64_t tokenSeconds = 7 * 24 * 3600;  ///< how long a session token lasts
    double ratePerSecond = 20;             ///< requests a client address may make, sustained
    double rateBurst = 60;                 ///< ... and at once
    size_t maxBodyBytes = 256 * 1024;      ///< larger requests are refused (413)
    bool quiet = false;                    ///< no request log lines (tests, load runs)
};

class GameServer {
public:
    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Opens the database and binds the address; false with a one-line `error`.
    bool open(const ServerConfig& config, std::string& error);
    /// The bound port (the chosen one when the config asked for 0).
    int port() const { return port_; }
    /// Serves until stop(); returns false when serving failed.
    bool serve();
    /// Stops serving (from any thread).
    void stop();
    /// Runs replayed at once (the replay threads).
    int replayThreads() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

}  // namespace vesper::server

/*
 * Turns the command-line words into a ServerConfig and works out where the database and the replay
 * music cache live when no option names them. The parser walks the words once, left to right, and
 * gives up at the first bad one with a message in `error`. By then the options before it are
 * already written to `config`, so a caller should not use it after false. Fields no option touches
 * keep what the caller put in them, except the two locations, which are emptied first and filled
 * from the environment last.
 */
#include "server/ServerOptions.h"

#include <cstdlib>

#include "engine/core/NumberText.h"

namespace vesper::server {

namespace {
// An empty variable counts as unset. With only HOME=/home/ann the result is
// sqlite:/home/ann/.local/share/vesper/server.db; with neither variable the path starts at the
// working directory.
std::string defaultDb() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string dir = data && *data ? std::string(data)
                                    : std::string(home && *home ? home : ".") + "/.local/share";
    return "sqlite:" + dir + "/vesper/server.db";
}
std::string defaultCache() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string dir =
        cache && *cache ? std::string(cache) : std::string(home && *home ? home : ".") + "/.cache";
    return dir + "/vesper/server-music";
}
}  // namespace

// The defaults named in this text are typed by hand: change them together with ServerConfig,
// defaultDb and defaultCache.
const char* serverUsage() {
    return "usage: vesper-server [--listen HOST:PORT] [--db sqlite:PATH|postgresql://...]\n"
           "                     [--tls-cert FILE --tls-key FILE] [--assets DIR] [--cache-dir "
           "DIR]\n"
           "                     [--rate PER_SECOND] [--replay-threads N] [--quiet]\n"
           "  --listen     address to serve (default 127.0.0.1:8765)\n"
           "  --db         database (default sqlite:$XDG_DATA_HOME/vesper/server.db)\n"
           "  --tls-cert, --tls-key  serve HTTPS with this certificate and key (PEM)\n"
           "  --assets     the game's assets, for replaying runs (default: installed or source)\n"
           "  --cache-dir  music cache of the replays (default "
           "$XDG_CACHE_HOME/vesper/server-music)\n"
           "  --rate       requests a second one address may make (default 20, bursts of 3x)\n"
           "  --replay-threads  runs replayed at once (default: one per core)\n"
           "  --quiet      no line per request";
}

bool parseServerArgs(const std::vector<std::string>& args, ServerConfig& config, bool& help,
                     std::string& error) {
    config.db.clear();
    config.cacheDir.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop's own step then passes it. An empty value is
        // refused, which lets an empty `db` or `cacheDir` mean "not given" below.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Parsing goes on after this, so a later bad option still fails. `help` is only set to
        // true here: the caller must start it as false.
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--quiet") {
            config.quiet = true;
        } else if (a == "--listen") {
            if (!value(v)) return false;
            // The last colon splits, so a host may hold colons itself: ::1:9000 gives host ::1 and
            // port 9000.
            const auto colon = v.rfind(':');
            const auto port =
                colon == std::string::npos ? std::nullopt : parseInt(v.substr(colon + 1));
            // A missing colon arrives here as an empty `port`; `colon == 0` refuses an empty host
            // such as :8765.
            if (colon == 0 || !port || *port < 0 || *port > 65535) {
                error = "--listen " + v + ": expected HOST:PORT (port 0 to 65535)";
                return false;
            }
            config.host = v.substr(0, colon);
            config.port = *port;
        } else if (a == "--db") {
            if (!value(config.db)) return false;
        } else if (a == "--tls-cert") {
            if (!value(config.tlsCert)) return false;
        } else if (a == "--tls-key") {
            if (!value(config.tlsKey)) return false;
        } else if (a == "--assets") {
            if (!value(config.assetsDir)) return false;
        } else if (a == "--cache-dir") {
            if (!value(config.cacheDir)) return false;
        } else if (a == "--rate") {
            if (!value(v)) return false;
            const auto rate = parseInt(v);
            if (!rate || *rate < 1 || *rate > 1000000) {
                error = "--rate " + v + ": expected a whole number from 1 to 1000000";
                return false;
            }
            config.ratePerSecond = static_cast<double>(*rate);
            // The burst follows the rate: --rate 50 allows 150 at once, the same ratio as the
            // defaults 20 and 60.
            config.rateBurst = 3.0 * static_cast<double>(*rate);
        } else if (a == "--replay-threads") {
            if (!value(v)) return false;
            const auto n = parseInt(v);
            // Zero is refused although the config reads it as one per core; leave the option out
            // to get that.
            if (!n || *n < 1 || *n > 256) {
                error = "--replay-threads " + v + ": expected a whole number from 1 to 256";
                return false;
            }
            config.replayThreads = static_cast<int>(*n);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (config.db.empty()) config.db = defaultDb();
    if (config.cacheDir.empty()) config.cacheDir = defaultCache();
    return true;
}

}  // namespace vesper::server

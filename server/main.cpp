// vesper-server: the game's online service. See docs/server.md.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/BuildInfo.h"
#include "engine/core/Log.h"
#include "server/GameServer.h"
#include "server/ServerOptions.h"

namespace {
// A signal handler gets nothing but the signal number, so it reaches the server through this
// pointer, which stays null until open() has succeeded.
vesper::server::GameServer* gServer = nullptr;
void onSignal(int) {
    if (gServer) gServer->stop();
}
}  // namespace

int main(int argc, char** argv) {
    using namespace vesper::server;
    std::vector<std::string> args(argv + 1, argv + argc);
    ServerConfig config;
    bool help = false;
    std::string error;
    if (!parseServerArgs(args, config, help, error)) {
        std::fprintf(stderr, "error: %s (vesper-server --help lists the options)\n", error.c_str());
        // Exit status 2 means bad arguments, 1 a failed open or serve, and 0 help or a normal end.
        return 2;
    }
    if (help) {
        std::printf("%s\n", serverUsage());
        return 0;
    }
    // The replays' own lines (countdown, Clear ...) are not the server's log.
    vesper::log::setQuiet(true);
    GameServer server;
    if (!server.open(config, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // Set before the handlers are installed, so the first signal they catch already finds the
    // server.
    gServer = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Only a "sqlite:" database is printed in full; another connection string is logged as the
    // bare word "postgresql", which keeps its details out of the log.
    std::fprintf(stderr, "info: vesper-server %s listening on %s:%d (%s, %d replay threads)\n",
                 vesper::buildVersion(), config.host.c_str(), server.port(),
                 config.db.rfind("sqlite:", 0) == 0 ? config.db.c_str() : "postgresql",
                 server.replayThreads());
    std::fflush(stderr);
    return server.serve() ? 0 : 1;
}

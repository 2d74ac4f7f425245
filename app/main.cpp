// vesper: the game. See README.md for the command line.
// SDL_main.h renames main where the platform starts the program itself (SDL_main on Android,
// called by SDL's Java activity; WinMain's wrapper on Windows); on Linux it changes nothing.
#include <SDL2/SDL_main.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vesper::Options options;
    std::string error;
    if (!vesper::parseCommandLine(args, options, error)) {
        vesper::log::error(error + " (vesper --help lists the options)");
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", vesper::usageText());
        return 0;
    }
    if (options.version) {
        std::printf("vesper %s (commit %s)\n", vesper::buildVersion(), vesper::buildCommit());
        return 0;
    }
    return vesper::runApp(options);
}

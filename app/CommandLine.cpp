#include "app/CommandLine.h"

#include <cmath>

#include "engine/core/NumberText.h"

namespace vesper {

const char* usageText() {
    return "usage: vesper [--headless] [--scene NAME|INDEX] [--difficulty 1|2|3] [--seed N]\n"
           "              [--data-dir DIR] [--player NAME] [--input FILE] [--frames N] [--dt SECONDS]\n"
           "              [--dump-at FRAME]... [--screenshot FILE --at FRAME] [--audio-out FILE.wav]\n"
           "              [--assets DIR] [--service-faults LIST] [--cache-dir DIR]\n"
           "       vesper --help | --version\n"
           "\n"
           "  --headless             no window, no audio device; fixed 1/60 s frames\n"
           "  --scene NAME|INDEX     start scene: a build index (0 Login, 1 Lobby, 2..7 Stage1..6) "
           "or a name\n"
           "  --difficulty 1|2|3     difficulty of a stage started here (1 beginner, default)\n"
           "  --seed N               random seed (default 1)\n"
           "  --data-dir DIR         where the game service keeps saved games and leaderboards\n"
           "  --player NAME          the game service's player (default: the system user)\n"
           "  --input FILE           scripted input, one event a line\n"
           "  --frames N             stop after N frames\n"
           "  --dt SECONDS           fixed frame time (0 to 1)\n"
           "  --dump-at FRAME        print every object's state as one JSON line after that frame\n"
           "  --screenshot FILE      save the picture of frame --at FRAME as PNG\n"
           "  --at FRAME             the frame --screenshot saves\n"
           "  --audio-out FILE.wav   record the mix of a headless run\n"
           "  --assets DIR           read the assets from DIR\n"
           "  --service-faults LIST  make the game service or ads fail (see README)\n"
           "  --cache-dir DIR        where synthesised music is cached\n"
           "  --help                 print this and exit (-h too)\n"
           "  --version              print the version and the build's commit and exit";
}

bool parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto integer = [&](int64_t lo, int64_t hi, int64_t& out) {
            std::string v;
            if (!value(v)) return false;
            auto n = parseDouble(v);
            if (!n || *n != std::floor(*n) || *n < static_cast<double>(lo) || *n > static_cast<double>(hi) ||
                v.find_first_of(".eE,") != std::string::npos) {
                error = a + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not '" + v + "'";
                return false;
            }
            out = static_cast<int64_t>(*n);
            return true;
        };
        int64_t n = 0;
        std::string s;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--difficulty") {
            if (!integer(1, 3, n)) return false;
            o.difficulty = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!integer(0, INT64_MAX, n)) return false;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--player") {
            if (!value(o.player)) return false;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return false;
        } else if (a == "--frames") {
            if (!integer(0, INT64_MAX, n)) return false;
            o.frames = n;
        } else if (a == "--dt") {
            if (!value(s)) return false;
            auto d = parseFloat(s);
            if (!d || !(*d > 0) || *d > 1) {
                error = "--dt takes seconds between 0 and 1, not '" + s + "'";
                return false;
            }
            o.dt = *d;
        } else if (a == "--dump-at") {
            if (!integer(0, INT64_MAX, n)) return false;
            o.dumpAt.push_back(n);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--at") {
            if (!integer(0, INT64_MAX, n)) return false;
            o.screenshotAt = n;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (a == "--service-faults") {
            if (!value(s) || !parseServiceFaults(s, o.serviceFaults, error)) return false;
        } else if (a == "--cache-dir") {
            if (!value(o.cacheDir)) return false;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    if (!o.screenshot.empty() && !o.screenshotAt) {
        error = "--screenshot needs --at FRAME";
        return false;
    }
    if (o.screenshotAt && o.screenshot.empty()) {
        error = "--at goes with --screenshot FILE";
        return false;
    }
    // A stage started straight from the command line runs at the beginner difficulty.
    if (!o.difficulty) o.difficulty = 1;
    return true;
}

}  // namespace vesper

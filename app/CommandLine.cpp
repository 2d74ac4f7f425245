/*
 * Turns the argument list into an Options and supplies the help text. One pass walks the
 * arguments, with small helpers that fetch and check the value after an option; rules that involve
 * two options wait until the pass is over. The first mistake stops the work with a single message,
 * which is escaped on its way out to the caller. Nothing here opens files or loads assets, so a
 * path or scene that parses can still be refused by App::start.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "engine/core/NumberText.h"
#include "engine/data/Assets.h"

namespace vesper {

// The text is one string literal joined from its pieces, so the pointer stays valid for the whole
// program and must not be freed. It ends without a newline, which is left to whoever prints it.
const char* usageText() {
    return "usage: vesper [--headless] [--scene NAME|INDEX] [--difficulty 1|2|3] [--seed N]\n"
           "              [--data-dir DIR] [--player NAME] [--service URL] [--input FILE]\n"
           "              [--frames N] [--dt SECONDS] [--dump-at FRAME]...\n"
           "              [--screenshot FILE --at FRAME] [--audio-out FILE.wav]\n"
           "              [--assets DIR] [--service-faults LIST] [--cache-dir DIR]\n"
           "              [--window WIDTHxHEIGHT] [--gl es|desktop] [--touch]\n"
           "       vesper --replay FILE [--headless] [OPTIONS]\n"
           "       vesper --help | --version\n"
           "\n"
           "  --headless             no window, no audio device; fixed 1/60 s frames\n"
           "  --scene NAME|INDEX     start scene: a build index (0 Login, 1 Lobby, 2..7 Stage1..6) "
           "or a name\n"
           "  --difficulty 1|2|3     difficulty of a stage started here (1 beginner, default)\n"
           "  --seed N               random seed (default 1)\n"
           "  --data-dir DIR         where the game service keeps saved games and leaderboards\n"
           "  --player NAME          the game service's player (default: the system user)\n"
           "  --service URL          keep progress and runs on vesper-server at URL too\n"
           "                         (http://HOST:PORT; default: the settings file's \"service\")\n"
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
           "  --window WIDTHxHEIGHT  this run's window size (default: the size last left)\n"
           "  --gl es|desktop        OpenGL ES 3.0 or desktop OpenGL 3.3 only (default: desktop, "
           "then ES)\n"
           "  --touch                keep the touch controls shown, as on a phone, while keys "
           "play\n"
           "  --replay FILE          play a run recording back (its stage and difficulty; saves "
           "nothing)\n"
           "  --help                 print this and exit (-h too)\n"
           "  --version              print the version and the build's commit and exit";
}

namespace {

// Arguments are quoted in errors: a newline or other control character in one must not break the
// error's one line (nor write terminal controls), so they are shown escaped.
std::string printable(const std::string& text) {
    // The loop reads unsigned chars because a plain char may be negative: a UTF-8 byte such as
    // 0xC3 would then pass the test for c < 0x20 and index the digits below zero. As written,
    // bytes from 0x80 up are copied unchanged.
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // The high four bits give the first digit and the low four the second: a newline,
            // 0x0a, comes out as \x0a. A backslash already in the text is not doubled.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Declared ahead because parseCommandLine calls it before its body appears; both unnamed namespace
// blocks are the same namespace within this source file.
bool parseArguments(const std::vector<std::string>& args, Options& o, std::string& error);

}  // namespace

// On failure the options read before the mistake have already been written to o, so a caller
// should use o only after true. Escaping happens here once, which covers messages made by helpers
// such as checkAssetName too.
bool parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    if (parseArguments(args, o, error)) return true;
    error = printable(error);
    return false;
}

namespace {

bool parseArguments(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // rfind with position 0 only tests the prefix. In "--frames --headless" the second
            // word is therefore not swallowed, and --frames is reported as lacking a value. A
            // single dash passes: "--player -h" takes "-h" as the name.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Moving i on here keeps the loop from reading the value as an option. The reference a
            // was bound before the move, so later messages still name the option.
            out = args[++i];
            return true;
        };
        // Names and paths: an empty one is a mistake, never "the default".
        auto text = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) {
                error = a + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        auto integer = [&](int64_t lo, int64_t hi, int64_t& out) {
            std::string v;
            if (!value(v)) return false;
            // Parsed as a whole number, not through a double: 2^63 - 1 must stay 2^63 - 1.
            int64_t n = 0;
            const char* end = v.data() + v.size();
            const auto [ptr, ec] = std::from_chars(v.data(), end, n);
            // Each test catches something different: ec an overflow such as 9223372036854775808 or
            // text with no leading number, ptr a tail as in "12x", and the bounds a number outside
            // the option's range. from_chars also refuses leading spaces and a plus sign.
            if (v.empty() || ec != std::errc() || ptr != end || n < lo || n > hi) {
                error = a + " takes a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", not '" + v + "'";
                return false;
            }
            out = n;
            return true;
        };
        int64_t n = 0;
        std::string s;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a later bad argument still makes the whole
            // command line fail.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--scene") {
            if (!text(o.scene)) return false;
            // text() has already refused an empty value, for which all_of would be true. "3"
            // counts as an index and "Stage1" as a name; whether the index exists is checked in
            // App::start, once the build table is there.
            const bool index = std::all_of(o.scene.begin(), o.scene.end(),
                                           [](char c) { return c >= '0' && c <= '9'; });
            if (!index && !checkAssetName("scene", o.scene, error)) {
                error = "--scene: " + error;
                return false;
            }
        } else if (a == "--difficulty") {
            if (!integer(1, 3, n)) return false;
            o.difficulty = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!integer(0, INT64_MAX, n)) return false;
            // The upper bound of INT64_MAX, with no negatives allowed, means the cast cannot
            // change the number.
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!text(o.dataDir)) return false;
        } else if (a == "--player") {
            if (!text(o.player)) return false;
        } else if (a == "--service") {
            if (!text(o.service)) return false;
        } else if (a == "--input") {
            if (!text(o.inputFile)) return false;
        } else if (a == "--frames") {
            if (!integer(0, INT64_MAX, n)) return false;
            // Being optional, a given 0 differs from no limit: App::frame then returns false
            // before stepping the first frame.
            o.frames = n;
        } else if (a == "--dt") {
            if (!value(s)) return false;
            auto d = parseFloat(s);
            // Written as !(*d > 0) so that NaN fails too, since every comparison with it is false.
            // 0 is refused and 1 is accepted.
            if (!d || !(*d > 0) || *d > 1) {
                error = "--dt takes seconds between 0 and 1, not '" + s + "'";
                return false;
            }
            o.dt = *d;
        } else if (a == "--dump-at") {
            if (!integer(0, INT64_MAX, n)) return false;
            // Repeats add up here, while a repeated option that stores a single value keeps the
            // last one.
            o.dumpAt.push_back(n);
        } else if (a == "--screenshot") {
            if (!text(o.screenshot)) return false;
        } else if (a == "--at") {
            if (!integer(0, INT64_MAX, n)) return false;
            o.screenshotAt = n;
        } else if (a == "--audio-out") {
            if (!text(o.audioOut)) return false;
        } else if (a == "--assets") {
            if (!text(o.assetsDir)) return false;
        } else if (a == "--window") {
            if (!text(s)) return false;
            const size_t x = s.find('x');
            // For "1280x720" the x is at 4, so the halves are characters 0 to 3 and everything
            // from 5 on. Without an x both stay empty and the check below refuses them.
            auto w = x == std::string::npos ? std::nullopt : parseInt(s.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : parseInt(s.substr(x + 1));
            if (!w || !h || *w < 320 || *h < 180 || *w > 16384 || *h > 16384) {
                error = "--window takes WIDTHxHEIGHT in pixels, at least 320x180, not '" + s + "'";
                return false;
            }
            // Both are stored only after both pass. App::start takes a width above 0 as the sign
            // that a size was given, which the minimum of 320 guarantees.
            o.windowWidth = *w;
            o.windowHeight = *h;
        } else if (a == "--service-faults") {
            if (!value(s) || !parseServiceFaults(s, o.serviceFaults, error)) return false;
        } else if (a == "--replay") {
            if (!text(o.replayFile)) return false;
        } else if (a == "--gl") {
            if (!value(s)) return false;
            const auto api = glApiFromName(s);
            if (!api) {
                error = "--gl takes es or desktop, not '" + s + "'";
                return false;
            }
            o.gl = *api;
        } else if (a == "--cache-dir") {
            // Uses value, not text, so an empty folder is accepted; App::start then puts the
            // default cache folder in its place.
            if (!value(o.cacheDir)) return false;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (!o.screenshot.empty() && !o.screenshotAt) {
        error = "--screenshot needs --at FRAME";
        return false;
    }
    // App::start decides from the frame number alone that a screenshot is wanted, so a frame
    // without a file name must not get through.
    if (o.screenshotAt && o.screenshot.empty()) {
        error = "--at goes with --screenshot FILE";
        return false;
    }
    if (!o.replayFile.empty() && !o.inputFile.empty()) {
        error = "--replay plays the recorded input: it does not go with --input";
        return false;
    }
    // A stage started straight from the command line runs at the beginner difficulty.
    if (!o.difficulty) o.difficulty = 1;
    return true;
}

}  // namespace

}  // namespace vesper

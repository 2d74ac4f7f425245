#pragma once
// vesper [--headless] [--scene NAME|INDEX] [--difficulty 1|2|3] [--seed N] [--data-dir DIR]
//        [--player NAME] [--input FILE] [--frames N] [--dt SECONDS] [--dump-at FRAME]...
//        [--screenshot FILE --at FRAME] [--audio-out FILE.wav] [--assets DIR]
//        [--service-faults LIST] [--cache-dir DIR] [--window WIDTHxHEIGHT] [--gl es|desktop]
//        [--touch]
//        vesper --replay FILE [--headless] ...
//        vesper --help | --version
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ServiceFaults.h"
#include "engine/render/GlApi.h"

namespace vesper {

struct Options {
    bool headless = false;
    std::string scene = "Login";
    std::optional<int> difficulty;  ///< the command line makes it 1 when not given
    uint64_t seed = 1;
    std::string dataDir;
    std::string player;
    /// --service: vesper-server's address (empty: the settings file's "service", else none).
    std::string service;
    /// The game service's disk work on a thread of its own (false: between frames, as the
    /// browser build, which has no threads, always runs it). Not a command-line option.
    bool serviceDiskThread = true;
    std::string inputFile;
    std::optional<int64_t> frames;
    std::optional<float> dt;
    std::vector<int64_t> dumpAt;
    std::string screenshot;
    std::optional<int64_t> screenshotAt;
    std::string audioOut;
    std::string assetsDir;
    int windowWidth = 0, windowHeight = 0;  ///< --window; 0: the size the settings remember
    ServiceFaultSwitches serviceFaults;
    /// Where rendered music is cached; runApp fills in the user's cache folder when empty, a
    /// world made by makeWorld keeps its music in memory then.
    std::string cacheDir;
    bool help = false;
    /// The device settings file; the game starts with $XDG_CONFIG_HOME/vesper/settings.json,
    /// worlds made for tests and benchmarks keep the defaults in memory.
    std::string settingsPath;
    bool version = false;
    /// --replay: a run recording to play back (its stage at its difficulty, no saving).
    std::string replayFile;
    /// --gl: which OpenGL the window or the off-screen context asks for.
    GlApi gl = GlApi::Automatic;
    /// --touch: the on-screen controls stay shown, as on a phone, whatever plays.
    bool touch = false;
};

/// Parses the command line; false with one clear message on an unknown or malformed argument.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usageText();

}  // namespace vesper

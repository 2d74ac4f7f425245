#pragma once
// Runs the game binary headless, as a player would start it, and reads what it printed: the exit
// code, the log lines and the state dumps by frame.
#include <future>
#include <map>
#include <string>

#include "engine/reflect/Reflect.h"

namespace vesper::test {

struct GameRun {
    int code = -1;
    std::string log;            ///< every line that is not a state dump
    std::map<int, Json> dumps;  ///< by frame
};

/// Runs `vesper --headless ARGS` and collects its output (standard error included). The run
/// sees the plain C locale, whatever the machine's, unless `env` sets other variables
/// ("LANG=de_DE.UTF-8"), and no device settings file unless `env` sets XDG_CONFIG_HOME. Without
/// a --data-dir in ARGS the run's profile ($XDG_DATA_HOME) is a fresh temporary folder.
GameRun runGame(const std::string& args, const std::string& env = "");
/// The screen of the virtual display runGameWindowed opens (what desktop fullscreen fills).
constexpr int kXvfbWidth = 1024;
constexpr int kXvfbHeight = 768;
/// Runs `vesper ARGS` in a real window on a virtual X display of its own (Xvfb), with the same
/// environment as runGame.
GameRun runGameWindowed(const std::string& args, const std::string& env = "");
/// runGame on a thread of its own, so that several runs go side by side.
std::future<GameRun> runGameAsync(const std::string& args);
/// Expects a run that ended once, as a loss: one "Failed", no "Clear", no error, the fail board
/// up and the win board hidden in the dump `end`.
void expectLostOnce(const GameRun& run, const Json& end);
/// Lines of `log` equal to `line`.
int countLines(const std::string& log, const std::string& line);
/// The dumped object at `path`, or null.
const Json* dumpedObject(const Json& dump, const std::string& path);
/// A dumped field of a component, or null.
Json dumpedField(const Json& dump, const std::string& path, const char* type, const char* name);
/// The dumped object's active flag (false when absent).
bool dumpedActive(const Json& dump, const std::string& path);

}  // namespace vesper::test

#pragma once
// Runs the game binary headless, as a player would start it, and reads what it printed: the exit
// code, the log lines and the state dumps by frame.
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
/// ("LANG=de_DE.UTF-8"). Without a --data-dir in ARGS the run's profile ($XDG_DATA_HOME) is a
/// fresh temporary folder.
GameRun runGame(const std::string& args, const std::string& env = "");
/// Lines of `log` equal to `line`.
int countLines(const std::string& log, const std::string& line);
/// The dumped object at `path`, or null.
const Json* dumpedObject(const Json& dump, const std::string& path);
/// A dumped field of a component, or null.
Json dumpedField(const Json& dump, const std::string& path, const char* type, const char* name);
/// The dumped object's active flag (false when absent).
bool dumpedActive(const Json& dump, const std::string& path);

}  // namespace vesper::test

#pragma once
// The run's log file, for bug reports: $XDG_STATE_HOME/vesper/vesper.log (else
// ~/.local/state/vesper/, else state/ in SDL's per-user folder), holding every log line of this run. The last five runs are kept:
// vesper.log is the newest, vesper.1.log the one before, up to vesper.4.log. A crash (a fatal
// signal or an uncaught exception) prints where the log is.
#include <string>

namespace vesper {

/// The folder the logs go to (engine/core/UserFolders.h); empty when there is none.
std::string runLogFolder();

/// Rotates the older logs, opens a fresh vesper.log for this run and sends the engine log to it
/// too; arms the crash message. False with a one-line reason when the folder cannot be written
/// (the game still runs, logging to standard error only).
bool openRunLog(std::string& path, std::string& error);

/// Closes the log file (at the end of the run).
void closeRunLog();

}  // namespace vesper

#pragma once
// Re-simulates a run recording headless with the game's own code and says how the replayed run
// ended: what a shared board checks before it keeps a time.
#include <string>

#include "game/run/RunRecording.h"

namespace vesper {

struct RunCheckSetup {
    std::string assetsDir;  ///< empty: the installed or source tree's assets
    std::string cacheDir;   ///< synthesised music cache (empty: none kept)
};

struct RunCheck {
    bool readable = false;    ///< the text is a recording
    bool ended = false;       ///< the replayed run reached a clear or a loss
    bool won = false;         ///< ... and it was a clear
    float lapTime = 0;        ///< the replayed lap time, seconds
    bool asRecorded = false;  ///< ended as recorded, lap time to the millisecond
    RunRecording recorded;    ///< the recording as submitted
    /// The replayed run as the game recorded it (commands, ghost path, splits): a board keeps
    /// this rather than the submitted text, so a ghost is always the run that made the time.
    std::string replayedText;
    std::string error;  ///< why the text is not a recording
};

/// Replays `text` to its end (at most a minute past its last recorded frame). The game's managers
/// are one per process, so calls are serialised: one replay runs at a time.
RunCheck checkRun(const std::string& text, const RunCheckSetup& setup);

}  // namespace vesper

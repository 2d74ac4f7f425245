#pragma once
// Re-simulates a run recording headless with the game's own code and says how the replayed run
// ended: what a shared board checks before it keeps a time.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

/// Replays `text` to its end (at most a minute past its last recorded frame) in a world of its
/// own. Calls on different threads run at once: each replay's world is the running one of its
/// thread only.
RunCheck checkRun(const std::string& text, const RunCheckSetup& setup);

/// Threads that replay runs side by side, each in worlds of its own, with a bounded queue of
/// runs waiting for a free thread.
class RunCheckPool {
public:
    /// `threads` replay threads (at least 1); at most `maxWaiting` runs wait for one.
    RunCheckPool(int threads, int maxWaiting, RunCheckSetup setup);
    ~RunCheckPool();
    RunCheckPool(const RunCheckPool&) = delete;
    RunCheckPool& operator=(const RunCheckPool&) = delete;

    /// Replays `text` on a pool thread and waits for the verdict; false (and `out` untouched)
    /// when `maxWaiting` runs are already waiting: the caller asks the sender to come back.
    bool check(std::string text, RunCheck& out);
    int threads() const { return static_cast<int>(threads_.size()); }
    /// The most replays that have run at the same moment so far.
    int mostAtOnce() const;

private:
    struct Job;
    void work();

    const RunCheckSetup setup_;
    const int maxWaiting_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job*> waiting_;
    int running_ = 0, mostAtOnce_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vesper

#pragma once
// The local game service, the default backend. Its player is a local profile (--player NAME, else
// the system user), signed in from the start as phones sign theirs in. Saved-game files live in
// <root>/<player>/<name>, one file per value holding exactly the value's text; <root> is
// --data-dir or $XDG_DATA_HOME/vesper/cloud. Leaderboards live in <root>/leaderboards.db.
//
// File and database work runs on one worker thread, in request order; callbacks come back on the
// main thread in the service-callback phase of a later frame, once their delay has passed and
// their work is done. A windowed game never waits for the disk: a callback whose work is still
// running comes in a later frame. A headless run waits for it (boundedly), so it repeats exactly.
//
// The player folder is locked (flock on the folder) by the first copy of the game that uses
// it. A second copy on the same folder reads but never writes, and says so once; only the lock
// holder sweeps the temporary files a crashed write left. Value files that are not regular files
// (links, pipes, devices, folders) are neither read nor replaced.
//
// Faults (failure, a callback that never comes, other delays, reordering, a crash in the middle
// of a write, a slow disk) can be injected through `settings`, for tests and --service-faults.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/scene/World.h"
#include "services/gameservices/GameServices.h"
#include "services/gameservices/LeaderboardScreen.h"

namespace vesper {

class Leaderboards;

/// A fault injected into one request.
struct ServiceFault {
    enum Kind { None, Fail, Never };
    Kind kind = None;
    float delay = -1;  ///< seconds before the callback; below 0: the usual delay
};

struct GameServiceSettings {
    float callbackDelay = 0.1f;  ///< seconds of game time between a request and its callback
    /// Seconds before SignIn reports: long enough for the login screen's status to be read.
    float signInDelay = 1.5f;
    bool startSignedIn = true;       ///< false: nobody is signed in until SignIn succeeds
    bool signInFails = false;        ///< SignIn reports failure and signs nobody in
    bool reverseCallbacks = false;   ///< callbacks due in the same frame arrive newest first
    bool crashBeforeRename = false;  ///< writes stop after the temporary file, as a crash would
    /// A due callback waits for its work (up to a bound), so headless runs repeat exactly; false:
    /// it comes in a later frame once the work is done, and the frame never waits for the disk.
    bool waitForWork = true;
    /// Seconds of real time every request's file work takes on top (a slow disk).
    float slowDisk = 0;
    /// Runs on the worker before each request's file work (tests hold the disk with it).
    std::function<void()> beforeDiskWork;
    /// Chooses a fault per request: call is "SignIn", "SaveFile", "LoadFile" or "ReportScore",
    /// name the file or leaderboard.
    std::function<ServiceFault(std::string_view call, const std::string& name)> fault;
};

class LocalGameServices : public System, public GameServices {
public:
    /// `root` empty: $XDG_DATA_HOME/vesper/cloud; `player` empty: the system user.
    LocalGameServices(std::string root, std::string player);
    ~LocalGameServices() override;

    GameServiceSettings settings;

    const std::string& root() const { return root_; }
    const std::string& player() const { return player_; }
    std::string playerFolder() const { return root_ + "/" + player_; }
    /// A player is signed in: from the start (unless the settings say otherwise), or once SignIn
    /// succeeded. Never with a player name that is not valid.
    bool signedIn() const {
        return validPlayer_ && (signInState_ < 0 ? settings.startSignedIn : signInState_ == 1);
    }
    LeaderboardScreen& leaderboardScreen() { return screen_; }
    /// Requests whose callbacks have not arrived yet (never-coming ones included until due).
    size_t pendingCount() const { return pending_.size(); }
    /// Blocks until the worker has done every request made so far (tests read files after it), or
    /// `seconds` have passed; false if the work is still running.
    bool finishWork(double seconds = 30);
    /// Another copy of the game holds the player folder: nothing is saved. Known once the worker
    /// first opened the folder.
    bool readOnly() const;

    // GameServices.
    void SignIn(SignInCallback callback) override;
    void SaveFile(const std::string& name, const std::string& text,
                  SaveCallback callback = {}) override;
    void LoadFile(const std::string& name, LoadCallback callback) override;
    void ReportScore(const std::string& leaderboardId, int64_t score,
                     ReportCallback callback = {}) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;

    // System.
    void beginFrame() override;
    void deliverCallbacks() override;

private:
    struct Disk;  // the worker's side; outlives the service if the worker has to be left running
    struct Job {
        std::function<void(Job&, Disk&)> work;  ///< worker thread
        std::function<void(Job&)> deliver;      ///< main thread, unless the callback never comes
        double due = 0;
        int64_t frame = 0;
        uint64_t seq = 0;
        bool never = false;
        float slowDisk = 0;
        std::function<void()> beforeWork;
        std::atomic<bool> done{false};
        // Results written by work, read by deliver.
        bool ok = false;
        bool opened = true;
        std::string text;
        std::string warning;
        std::vector<LeaderboardEntry> entries;
    };

    ServiceFault faultFor(std::string_view call, const std::string& name) const;
    void submit(std::shared_ptr<Job> job, const ServiceFault& fault);
    static void runWorker(Disk& disk);
    /// Runs the disk's oldest queued job; false when the queue was empty.
    static bool runNextJob(Disk& disk);
    /// Without threads: runs every queued job now, between frames. With a worker, nothing.
    void runQueuedWork();
    static bool ensurePlayerFolder(Job& job, Disk& disk);  // worker thread

    std::string root_;
    std::string player_;
    bool validPlayer_ = true;
    int signInState_ = -1;  // -1: as settings.startSignedIn; 0 signed out; 1 signed in
    uint64_t nextSeq_ = 1;
    std::vector<std::shared_ptr<Job>> pending_;  // main thread, request order
    std::vector<std::shared_ptr<Job>> due_;      // reused each frame
    bool waitGaveUp_ = false;
    LeaderboardScreen screen_;

    std::shared_ptr<Disk> disk_;
#if VESPER_THREADS
    std::thread worker_;
#endif
};

/// $XDG_DATA_HOME/vesper/cloud (or ~/.local/share/vesper/cloud).
std::string defaultServiceRoot();
/// The system user's name made into a valid player name ("player" if there is none).
std::string systemPlayerName();

}  // namespace vesper

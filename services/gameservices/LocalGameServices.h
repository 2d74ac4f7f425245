#pragma once
// The local game service, the default backend. Its player is a local profile (--player NAME, else
// the system user), signed in from the start as phones sign theirs in. Saved-game files live in
// <root>/<player>/<name>, one file per value holding exactly the value's text; <root> is
// --data-dir or $XDG_DATA_HOME/vesper/cloud. Leaderboards live in <root>/leaderboards.db.
//
// File and database work runs on one worker thread, in request order; callbacks come back on the
// main thread in the service-callback phase of a later frame, once their delay has passed and
// their work is done. Where there are no threads (the browser), the same queue runs on the main
// thread instead, in the same order and with the same exit rules: at the start of each callback
// phase (before the callbacks it owes), in finishWork and when the service ends. A windowed game
// never waits for the disk: a callback whose work is still running comes in a later frame. A
// headless run waits for it (boundedly), so it repeats exactly.
//
// The player folder is locked (flock on the folder) by the first copy of the game that uses
// it. A second copy on the same folder reads but never writes, and says so once; only the lock
// holder sweeps the temporary files a crashed write left. Value files that are not regular files
// (links, pipes, devices, folders) are neither read nor replaced.
//
// Saves made inside one save group (GameServices::BeginSaveGroup) are one request: the group's
// files reach the disk through the folder's save journal (SaveJournal.h), so that after a crash
// they are all old or all new, with two syncs for the whole group. A save outside a group is a
// group of its own. Leaving the game finishes the queued saves as one group, or leaves them in a
// journal the next start completes; it never waits more than about 2 s for the disk.
//
// Faults (failure, a callback that never comes, other delays, reordering, a crash in the middle
// of a save, a slow disk) can be injected through `settings`, for tests and --service-faults.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/scene/World.h"
#include "services/gameservices/GameServices.h"
#include "services/gameservices/LeaderboardScreen.h"

namespace vesper {

class Leaderboards;
class OnlineSync;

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
    bool startSignedIn = true;      ///< false: nobody is signed in until SignIn succeeds
    bool signInFails = false;       ///< SignIn reports failure and signs nobody in
    bool reverseCallbacks = false;  ///< callbacks due in the same frame arrive newest first
    /// Saves stop after the save journal's temporary file, as a crash would: the group is lost
    /// whole and every file keeps its old text.
    bool crashBeforeRename = false;
    /// Saves stop after the journal and the first file of the group, as a crash would: the files
    /// are half old and half new until the next start completes the group from the journal.
    bool crashBetweenFiles = false;
    /// A due callback waits for its work (up to a bound), so headless runs repeat exactly; false:
    /// it comes in a later frame once the work is done, and the frame never waits for the disk.
    bool waitForWork = true;
    /// Seconds of real time every sync of a file or folder takes on top, and every read and
    /// leaderboard request once (a slow disk).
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
    /// `diskThread` false: the disk work runs on the main thread between frames (the only way
    /// where there are no threads; tests choose it too).
    LocalGameServices(std::string root, std::string player, bool diskThread = VESPER_THREADS != 0);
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
    bool flush(double seconds) override { return finishWork(seconds); }
    /// The disk work runs on a worker thread (else between frames).
    bool diskThread() const { return diskThread_; }
    /// Another copy of the game holds the player folder: nothing is saved. Known once the worker
    /// first opened the folder.
    bool readOnly() const;
    /// Syncs (fsync of a file or folder) made by the saves so far.
    int syncCount() const;
    /// Keeps the server's copy of the player's files in step and shows its boards
    /// (services/online). Before the first request only.
    void useOnline(std::shared_ptr<OnlineSync> online);
    OnlineSync* online() const { return online_.get(); }

    // GameServices.
    void SignIn(SignInCallback callback) override;
    void SaveFile(const std::string& name, const std::string& text,
                  SaveCallback callback = {}) override;
    void LoadFile(const std::string& name, LoadCallback callback) override;
    void ReportScore(const std::string& leaderboardId, int64_t score,
                     ReportCallback callback = {}) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void BeginSaveGroup() override;
    void EndSaveGroup() override;
    void SetAsideFile(const std::string& name) override;
    /// Fetches a listed run of an online board and hands it to onRaceGhost.
    void raceGhost(const std::string& leaderboardId, int64_t entry);

    // System.
    void beginFrame() override;
    void deliverCallbacks() override;

private:
    struct Disk;  // the worker's side; outlives the service if the worker has to be left running
    struct GroupFile {
        std::string name;
        SaveCallback callback;
        bool never = false;
        int disk = -1;  ///< index into diskFiles; -1: refused before reaching the disk
    };
    struct Job {
        enum Kind { Read, Save, Other };
        Kind kind = Other;                      ///< at exit, reads are skipped and saves merged
        std::function<void(Job&, Disk&)> work;  ///< worker thread
        std::function<void(Job&)> deliver;      ///< main thread, unless the callback never comes
        double due = 0;
        int64_t frame = 0;
        uint64_t seq = 0;
        bool never = false;
        float slowDisk = 0;
        std::function<void()> beforeWork;
        std::atomic<bool> done{false};
        bool started = false;  ///< guarded by the worker's mutex
        // A save group: the files for the disk (name, text) and every request's own part.
        std::vector<std::pair<std::string, std::string>> diskFiles;
        std::vector<GroupFile> groupFiles;
        std::vector<bool> written;  ///< worker: per disk file
        // Results written by work, read by deliver.
        bool ok = false;
        bool opened = true;
        std::string text;
        std::string warning;
        std::vector<LeaderboardEntry> entries;
        bool online = false;  ///< entries come from the online service's board
    };

    ServiceFault faultFor(std::string_view call, const std::string& name) const;
    void submit(std::shared_ptr<Job> job, const ServiceFault& fault);
    void submitOpenGroup();
    static void commitGroup(Job& job, Disk& disk);  // worker thread
    static void runWorker(Disk& disk);
    /// The next job to run, taken under the disk's lock as the exit rules say (reads skipped, the
    /// queued saves merged, nothing after the exit's time limit); null: nothing to start.
    static std::shared_ptr<Job> takeJob(Disk& disk);
    static void runJob(Disk& disk, Job& job);  // outside the lock; then the job is done
    static void endDiskWork(Disk& disk);       // the session's journal checkpointed
    /// Without a worker: runs the queued jobs now, on this thread. With one, nothing.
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
    int groupDepth_ = 0;
    std::shared_ptr<Job> openGroup_;  // the save group being gathered
    float openGroupDelay_ = -1;       // the latest callback delay of its requests
    LeaderboardScreen screen_;

    std::shared_ptr<OnlineSync> online_;
    std::shared_ptr<Disk> disk_;
    bool diskThread_ = true;
    std::thread worker_;  // none without a disk thread
};

/// cloud/ in the game's data folder: $XDG_DATA_HOME/vesper/cloud (or ~/.local/share/vesper/cloud,
/// or in SDL's per-user folder; engine/core/UserFolders.h).
std::string defaultServiceRoot();
/// The system user's name made into a valid player name ("player" if there is none).
std::string systemPlayerName();

}  // namespace vesper

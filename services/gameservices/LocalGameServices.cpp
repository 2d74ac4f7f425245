#include "services/gameservices/LocalGameServices.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenPainter.h"
#include "services/ServiceConfig.h"
#include "services/gameservices/AtomicFile.h"
#include "services/gameservices/Leaderboards.h"

namespace vesper {

bool isValidServiceName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

GameServices* gameServices(World& world) {
    return world.system<LocalGameServices>();
}

std::string defaultServiceRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.local/share";
    }
    return base + "/vesper/cloud";
}

std::string systemPlayerName() {
    std::string name;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) name = pw->pw_name;
    if (name.empty())
        if (const char* user = std::getenv("USER")) name = user;
    for (char& c : name)
        if (!isValidServiceName(std::string(1, c))) c = '_';
    if (name.size() > 64) name.resize(64);
    return name.empty() ? "player" : name;
}

namespace {
// A headless run waits for due file work at most this long, then stops waiting for good.
constexpr auto kHeadlessWaitLimit = std::chrono::seconds(30);
// Leaving the game waits this long for requests already made to reach the disk.
constexpr auto kExitWaitLimit = std::chrono::seconds(10);
}  // namespace

struct LocalGameServices::Disk {
    std::string root;
    std::string folder;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::shared_ptr<Job>> queue;  // guarded by mutex
    bool stopping = false;                   // guarded by mutex
    bool exited = false;                     // guarded by mutex
    std::atomic<bool> readOnly{false};
    // Worker only.
    bool folderReady = false;
    int lockFd = -1;
    std::unique_ptr<Leaderboards> boards;

    ~Disk() {
        if (lockFd >= 0) ::close(lockFd);  // releases the folder's lock
    }
};

LocalGameServices::LocalGameServices(std::string root, std::string player)
    : root_(root.empty() ? defaultServiceRoot() : std::move(root)),
      player_(player.empty() ? systemPlayerName() : std::move(player)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    validPlayer_ = isValidServiceName(player_);
    if (!validPlayer_)
        log::error("game service: player name '" + player_ +
                   "' is not 1-64 letters, digits, _ or -; nobody is signed in");
    pending_.reserve(64);
    due_.reserve(64);
    disk_ = std::make_shared<Disk>();
    disk_->root = root_;
    disk_->folder = playerFolder();
#if VESPER_THREADS
    worker_ = std::thread([disk = disk_] { runWorker(*disk); });
#endif
}

LocalGameServices::~LocalGameServices() {
    // Requests already made still reach the disk; only their callbacks are dropped. A disk that
    // does not answer does not keep the game from ending: the worker is left to finish alone (it
    // owns what it works on, and every write is atomic, so being cut off at exit loses nothing).
    // The worker never touches a callback, so they go now, on the main thread.
    for (auto& j : pending_) j->deliver = nullptr;
#if !VESPER_THREADS
    runQueuedWork();
#else
    std::unique_lock<std::mutex> lock(disk_->mutex);
    disk_->stopping = true;
    disk_->wake.notify_all();
    const bool ended =
        disk_->finished.wait_for(lock, kExitWaitLimit, [this] { return disk_->exited; });
    const size_t left = disk_->queue.size();
    lock.unlock();
    if (ended) {
        worker_.join();
    } else {
        log::warning("game service: " + std::to_string(left) +
                     " file requests still running at exit; they finish without the game");
        worker_.detach();
    }
#endif
}

// Worker -------------------------------------------------------------------------------------

void LocalGameServices::runWorker(Disk& disk) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(disk.mutex);
            disk.wake.wait(lock, [&] { return disk.stopping || !disk.queue.empty(); });
            if (disk.queue.empty()) {
                disk.exited = true;
                disk.finished.notify_all();
                return;
            }
        }
        runNextJob(disk);
    }
}

bool LocalGameServices::runNextJob(Disk& disk) {
    std::shared_ptr<Job> job;
    {
        std::lock_guard<std::mutex> lock(disk.mutex);
        if (disk.queue.empty()) return false;
        job = disk.queue.front();
    }
    if (job->beforeWork) job->beforeWork();
    if (job->slowDisk > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(job->slowDisk));
    if (job->work) job->work(*job, disk);
    {
        std::lock_guard<std::mutex> lock(disk.mutex);
        disk.queue.pop_front();
        job->done = true;
    }
    disk.finished.notify_all();
    return true;
}

void LocalGameServices::runQueuedWork() {
#if !VESPER_THREADS
    while (runNextJob(*disk_)) {
    }
#endif
}

bool LocalGameServices::ensurePlayerFolder(Job& job, Disk& disk) {
    if (disk.folderReady) return true;
    std::string error;
    if (!files::ensureFolder(disk.folder, error)) {
        job.warning = "game service: " + error;
        return false;
    }
    disk.folderReady = true;
    // One copy of the game writes a player folder at a time: a second one would overwrite the
    // first one's values and sweep away its temporary files mid-write. The lock is on the
    // folder itself, so the folder keeps exactly one file per value.
    disk.lockFd = ::open(disk.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (disk.lockFd < 0) {
        disk.readOnly = true;
        job.warning = "game service: cannot lock the player folder " + disk.folder + " (" +
                      std::strerror(errno) + "); progress is not saved";
        return true;
    }
    if (::flock(disk.lockFd, LOCK_EX | LOCK_NB) != 0) {
        disk.readOnly = true;
        job.warning = "game service: another copy of the game is using the player folder " +
                      disk.folder + "; this copy does not save progress";
        return true;
    }
    files::removeLeftovers(disk.folder);
    return true;
}

bool LocalGameServices::finishWork(double seconds) {
    runQueuedWork();
    std::unique_lock<std::mutex> lock(disk_->mutex);
    return disk_->finished.wait_for(lock, std::chrono::duration<double>(seconds),
                                    [this] { return disk_->queue.empty(); });
}

bool LocalGameServices::readOnly() const {
    return disk_->readOnly;
}

// Requests -----------------------------------------------------------------------------------

ServiceFault LocalGameServices::faultFor(std::string_view call, const std::string& name) const {
    return settings.fault ? settings.fault(call, name) : ServiceFault{};
}

void LocalGameServices::submit(std::shared_ptr<Job> job, const ServiceFault& fault) {
    const Time& t = world().time();
    job->due = t.time + (fault.delay >= 0 ? fault.delay : settings.callbackDelay);
    job->frame = t.frameCount;
    job->seq = nextSeq_++;
    job->never = fault.kind == ServiceFault::Never;
    pending_.push_back(job);
    if (!job->work) {
        job->done = true;  // nothing for the worker; the main thread alone touches this job
        return;
    }
    job->slowDisk = settings.slowDisk;
    job->beforeWork = settings.beforeDiskWork;
    {
        std::lock_guard<std::mutex> lock(disk_->mutex);
        disk_->queue.push_back(std::move(job));
    }
    disk_->wake.notify_one();
}

void LocalGameServices::SignIn(SignInCallback callback) {
    ServiceFault fault = faultFor("SignIn", player_);
    if (fault.delay < 0) fault.delay = settings.signInDelay;
    auto job = std::make_shared<Job>();
    const bool fails = settings.signInFails || fault.kind == ServiceFault::Fail;
    job->deliver = [this, fails, cb = std::move(callback)](Job&) {
        const bool ok = !fails && validPlayer_;
        if (ok) signInState_ = 1;
        if (cb) cb(ok, ok ? player_ : std::string());
    };
    submit(std::move(job), fault);
}

void LocalGameServices::SaveFile(const std::string& name, const std::string& text,
                                 SaveCallback callback) {
    if (!isValidServiceName(name)) {
        log::warning("game service: save refused: '" + name +
                     "' is not a file name (1-64 letters, digits, _ or -)");
        return;
    }
    const ServiceFault fault = faultFor("SaveFile", name);
    auto job = std::make_shared<Job>();
    if (!signedIn()) {
        job->warning = "game service: save of '" + name + "' failed: no player is signed in";
    } else if (fault.kind != ServiceFault::Fail) {
        const bool crash = settings.crashBeforeRename;
        job->work = [name, text, crash](Job& j, Disk& disk) {
            if (!ensurePlayerFolder(j, disk)) return;
            if (disk.readOnly) {
                if (j.warning.empty())
                    j.warning = "game service: save of '" + name +
                                "' refused: another copy of the game holds the player folder";
                return;
            }
            std::string error;
            std::function<bool()> stop;
            if (crash) stop = [] { return false; };
            j.ok = files::writeAtomically(disk.folder, name, text, error, stop);
            if (!j.ok) j.warning = "game service: save of '" + name + "' failed: " + error;
        };
    }
    job->deliver = [cb = std::move(callback)](Job& j) {
        if (cb) cb(j.ok);
    };
    submit(std::move(job), fault);
}

void LocalGameServices::LoadFile(const std::string& name, LoadCallback callback) {
    if (!isValidServiceName(name)) {
        log::warning("game service: load refused: '" + name +
                     "' is not a file name (1-64 letters, digits, _ or -)");
        return;
    }
    if (!signedIn()) {
        // The file cannot be opened without a player: no callback at all.
        log::warning("game service: load of '" + name + "' while no player is signed in");
        return;
    }
    const ServiceFault fault = faultFor("LoadFile", name);
    auto job = std::make_shared<Job>();
    if (fault.kind != ServiceFault::Fail) {
        job->work = [name](Job& j, Disk& disk) {
            if (!ensurePlayerFolder(j, disk)) {
                j.opened = false;
                return;
            }
            const std::string path = disk.folder + "/" + name;
            std::string error;
            switch (files::readWhole(path, j.text, error)) {
                case files::ReadStatus::Ok:
                    j.ok = true;
                    break;
                case files::ReadStatus::Missing:
                    // A value never saved: the file is created empty and reads as empty (a copy
                    // that does not hold the folder only reads it as empty).
                    if (disk.readOnly) {
                        j.ok = true;
                        break;
                    }
                    j.ok = files::writeAtomically(disk.folder, name, "", error);
                    j.opened = j.ok;
                    if (!j.ok) j.warning = "game service: cannot create '" + name + "': " + error;
                    break;
                case files::ReadStatus::CannotOpen:
                    j.opened = false;
                    j.warning = "game service: " + error;
                    break;
                case files::ReadStatus::Failed:
                    j.warning = "game service: " + error;
                    break;
            }
        };
    }
    job->deliver = [cb = std::move(callback)](Job& j) {
        if (!j.opened || !cb) return;
        if (j.ok)
            cb(true, j.text);
        else
            cb(false, std::string());
    };
    submit(std::move(job), fault);
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, int64_t score,
                                    ReportCallback callback) {
    if (leaderboardId.empty()) {
        log::warning("game service: score report without a leaderboard id ignored");
        return;
    }
    const ServiceFault fault = faultFor("ReportScore", leaderboardId);
    auto job = std::make_shared<Job>();
    if (!signedIn()) {
        job->warning =
            "game service: score for '" + leaderboardId + "' not reported: no player is signed in";
    } else if (fault.kind != ServiceFault::Fail) {
        job->work = [player = player_, leaderboardId, score](Job& j, Disk& disk) {
            std::string error;
            if (!disk.boards)
                disk.boards = std::make_unique<Leaderboards>(disk.root + "/leaderboards.db");
            j.ok = files::ensureFolder(disk.root, error) &&
                   disk.boards->report(leaderboardId, player, score, error);
            if (!j.ok)
                j.warning = "game service: score for '" + leaderboardId + "' not kept: " + error;
        };
    }
    job->deliver = [cb = std::move(callback)](Job& j) {
        if (cb) cb(j.ok);
    };
    submit(std::move(job), fault);
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    auto job = std::make_shared<Job>();
    job->work = [leaderboardId](Job& j, Disk& disk) {
        std::string error;
        if (!disk.boards)
            disk.boards = std::make_unique<Leaderboards>(disk.root + "/leaderboards.db");
        j.ok = files::ensureFolder(disk.root, error) &&
               disk.boards->top(leaderboardId, LeaderboardScreen::kRows, j.entries, error);
        if (!j.ok)
            j.warning = "game service: leaderboard '" + leaderboardId + "' unavailable: " + error;
    };
    job->deliver = [this, leaderboardId](Job& j) {
        const ServiceConfig* cfg = world().system<ServiceConfig>();
        const std::string title = cfg ? cfg->leaderboardTitle(leaderboardId) : leaderboardId;
        screen_.open(world().system<ScreenLayers>(), title, j.entries,
                     signedIn() ? player_ : std::string(),
                     j.ok ? std::string() : "LEADERBOARD UNAVAILABLE");
    };
    submit(std::move(job), ServiceFault{});
}

// Frame --------------------------------------------------------------------------------------

void LocalGameServices::beginFrame() {
    if (screen_.isOpen() && world().input().getKeyDown("escape")) screen_.close();
}

void LocalGameServices::deliverCallbacks() {
    if (pending_.empty()) return;
    // Without a worker, the disk's work of earlier frames is done here, before its callbacks.
    runQueuedWork();
    const Time& t = world().time();
    due_.clear();
    for (const auto& j : pending_)
        if (j->frame < t.frameCount && j->due <= t.time + 1e-9) due_.push_back(j);
    if (due_.empty()) return;
    if (settings.waitForWork && !waitGaveUp_) {
        // The delay is a promise of "not before": a headless run keeps it exactly.
        std::unique_lock<std::mutex> lock(disk_->mutex);
        const bool done = disk_->finished.wait_for(lock, kHeadlessWaitLimit, [this] {
            return std::all_of(due_.begin(), due_.end(),
                               [](const auto& j) { return j->done.load(); });
        });
        if (!done) {
            waitGaveUp_ = true;
            log::warning(
                "game service: the disk has not answered for 30 s; callbacks now come "
                "when their work is done");
        }
    }
    // Work still running: its callback comes in a later frame.
    due_.erase(std::remove_if(due_.begin(), due_.end(), [](const auto& j) { return !j->done; }),
               due_.end());
    if (due_.empty()) return;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const std::shared_ptr<Job>& j) {
                                      return std::find(due_.begin(), due_.end(), j) != due_.end();
                                  }),
                   pending_.end());
    // Earlier due first; within a frame in request order, or newest first when reordering.
    // An insertion sort: stable, and unlike std::stable_sort it allocates nothing in a frame.
    const bool reverse = settings.reverseCallbacks;
    auto before = [reverse](const std::shared_ptr<Job>& a, const std::shared_ptr<Job>& b) {
        if (reverse) return a->seq > b->seq;
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    };
    for (size_t i = 1; i < due_.size(); ++i)
        for (size_t k = i; k > 0 && before(due_[k], due_[k - 1]); --k)
            std::swap(due_[k], due_[k - 1]);
    for (auto& j : due_) {
        if (!j->warning.empty()) log::warning(j->warning);
        if (!j->never && j->deliver) j->deliver(*j);
    }
    due_.clear();
}

}  // namespace vesper

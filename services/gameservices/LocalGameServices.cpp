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
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/PageStorage.h"
#include "engine/core/UserFolders.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenPainter.h"
#include "services/ServiceConfig.h"
#include "services/gameservices/AtomicFile.h"
#include "services/gameservices/Leaderboards.h"
#include "services/gameservices/SaveJournal.h"
#include "services/gameservices/SaveNotices.h"
#include "services/online/OnlineSync.h"

namespace vesper {

// Accepted names become file names as they stand, and with neither '/' nor '.' allowed they cannot
// leave their folder or look like a temporary file. Plain ASCII ranges keep the answer independent
// of the locale.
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
    std::string base = userFolder(UserFolder::Data);
    if (base.empty()) {
        // Progress is never left unsaved for want of a folder: the account's own home, as the
        // system knows it.
        const passwd* pw = getpwuid(getuid());
        base = std::string(pw && pw->pw_dir ? pw->pw_dir : "/tmp") + "/.local/share/vesper";
    }
    return base + "/cloud";
}

std::string systemPlayerName() {
    std::string name;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) name = pw->pw_name;
    if (name.empty())
        if (const char* user = std::getenv("USER")) name = user;
    // Replacement goes byte by byte: a.b becomes a_b, and a letter of two UTF-8 bytes becomes two
    // underscores. With the cut to 64 and the fallback below, the result is a valid service name.
    for (char& c : name)
        if (!isValidServiceName(std::string(1, c))) c = '_';
    if (name.size() > 64) name.resize(64);
    return name.empty() ? "player" : name;
}

namespace {
// A headless run waits for due file work at most this long, then stops waiting for good.
constexpr auto kHeadlessWaitLimit = std::chrono::seconds(30);
// Leaving the game: the worker starts no new disk work after kExitWorkLimit (one group started
// just before it still ends in time when a sync takes half a second); the game waits for it until
// kExitWaitLimit, then writes the saves still queued into the exit journal itself. Quitting
// therefore takes at most about 3 s.
constexpr auto kExitWorkLimit = std::chrono::milliseconds(1800);
constexpr auto kExitWaitLimit = std::chrono::milliseconds(2900);

void addWarning(std::string& warnings, const std::string& line) {
    if (!warnings.empty()) warnings += '\n';
    warnings += line;
}

void sleepFor(float seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A leaderboards file that had to be replaced is said once, before what the request says.
template <class JobT>
void noteReplacedBoards(JobT& j, Leaderboards& boards) {
    const std::string replaced = boards.takeReport();
    if (replaced.empty()) return;
    j.warning = j.warning.empty() ? replaced : replaced + "; " + j.warning;
}
}  // namespace

struct LocalGameServices::Disk {
    Disk(std::string root, std::string folder)
        : root(std::move(root)), folder(folder), journal(folder) {}

    std::string root;
    std::string folder;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::shared_ptr<Job>> queue;        // guarded by mutex
    bool stopping = false;                         // guarded by mutex
    bool exited = false;                           // guarded by mutex
    std::chrono::steady_clock::time_point stopBy;  // guarded by mutex; set with stopping
    std::atomic<bool> readOnly{false};
    std::atomic<bool> holdsFolder{false};  // the worker has the folder's lock
    std::atomic<int> syncs{0};
    std::atomic<bool> anotherCopyToTell{false};  // set by the worker, told by the main thread
    // Worker only.
    bool folderReady = false;
    int lockFd = -1;
    std::unique_ptr<Leaderboards> boards;
    files::SaveJournal journal;
    std::shared_ptr<OnlineSync> online;  // set before the first request

    ~Disk() {
        if (lockFd >= 0) ::close(lockFd);  // releases the folder's lock
    }
};

LocalGameServices::LocalGameServices(std::string root, std::string player, bool diskThread)
    : root_(root.empty() ? defaultServiceRoot() : std::move(root)),
      player_(player.empty() ? systemPlayerName() : std::move(player)),
      diskThread_(diskThread && VESPER_THREADS) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    validPlayer_ = isValidServiceName(player_);
    if (!validPlayer_)
        log::error("game service: player name '" + player_ +
                   "' is not 1-64 letters, digits, _ or -; nobody is signed in");
    pending_.reserve(64);
    due_.reserve(64);
    disk_ = std::make_shared<Disk>(root_, playerFolder());
    if (diskThread_) worker_ = std::thread([disk = disk_] { runWorker(*disk); });
}

LocalGameServices::~LocalGameServices() {
    // Saves already asked for reach the disk; only the callbacks are dropped (the worker never
    // touches one, so they go now, on the main thread). Reads nobody waits for any more are
    // skipped, and the queued save groups go as one. A disk that does not answer does not keep
    // the game from ending: the saves the worker has not started by then go into the exit
    // journal, which the next start completes, and the worker is left to finish alone.
    for (auto& j : pending_) j->deliver = nullptr;
    if (openGroup_) submitOpenGroup();
    const auto now = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(disk_->mutex);
    disk_->stopping = true;
    disk_->stopBy = now + kExitWorkLimit;
    bool ended = true;
    if (diskThread_) {
        disk_->wake.notify_all();
        ended = disk_->finished.wait_until(lock, now + kExitWaitLimit,
                                           [this] { return disk_->exited; });
    } else {
        // The worker's last run, here: the same exit rules, then the same checkpoint.
        lock.unlock();
        runQueuedWork();
        endDiskWork(*disk_);
        lock.lock();
    }
    std::map<std::string, std::string> left;
    size_t saves = 0;
    for (auto it = disk_->queue.begin(); it != disk_->queue.end();) {
        if ((*it)->kind != Job::Save || (*it)->started) {
            ++it;
            continue;
        }
        for (const auto& [name, text] : (*it)->diskFiles) left[name] = text;
        ++saves;
        it = disk_->queue.erase(it);
    }
    lock.unlock();
    if (!left.empty()) {
        std::string note = "game service: the disk is slow; " + std::to_string(saves) +
                           " saves still queued at exit ";
        std::string error;
        if (disk_->holdsFolder && !disk_->readOnly) {
            files::SaveJournal exitJournal(disk_->folder);
            if (exitJournal.writeJournal(files::kExitJournalName, left, error))
                note += "are kept for the next start to complete";
            else
                note += "are lost: " + error;
        } else {
            note += "are lost: the player folder was never opened";
        }
        log::warning(note);
    }
    page::storageChanged();
    if (!diskThread_) return;
    if (ended) {
        worker_.join();
    } else {
        log::warning("game service: disk work still running at exit; it finishes without the game");
        worker_.detach();
    }
}

// Worker -------------------------------------------------------------------------------------

void LocalGameServices::runWorker(Disk& disk) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(disk.mutex);
            disk.wake.wait(lock, [&] { return disk.stopping || !disk.queue.empty(); });
        }
        std::shared_ptr<Job> job = takeJob(disk);
        if (!job) break;
        runJob(disk, *job);
    }
    endDiskWork(disk);
}

std::shared_ptr<LocalGameServices::Job> LocalGameServices::takeJob(Disk& disk) {
    std::lock_guard<std::mutex> lock(disk.mutex);
    for (;;) {
        if (disk.queue.empty()) return nullptr;
        // Too late to start more: the game keeps the queued saves in the exit journal.
        if (disk.stopping && std::chrono::steady_clock::now() > disk.stopBy) return nullptr;
        std::shared_ptr<Job> job = disk.queue.front();
        if (disk.stopping && job->kind == Job::Read) {
            disk.queue.pop_front();  // nobody waits for it any more
            job->done = true;
            disk.finished.notify_all();
            continue;
        }
        if (disk.stopping && job->kind == Job::Save) {
            // The saves queued behind it go with it: one journal, two syncs. Reads are skipped
            // anyway; other work (a file set aside) keeps its place before later saves.
            for (auto it = disk.queue.begin() + 1; it != disk.queue.end();) {
                if ((*it)->kind == Job::Other) break;
                if ((*it)->kind != Job::Save) {
                    ++it;
                    continue;
                }
                job->diskFiles.insert(job->diskFiles.end(), (*it)->diskFiles.begin(),
                                      (*it)->diskFiles.end());
                (*it)->done = true;
                it = disk.queue.erase(it);
            }
        }
        job->started = true;
        return job;
    }
}

void LocalGameServices::runJob(Disk& disk, Job& job) {
    if (job.beforeWork) job.beforeWork();
    const float slow = job.slowDisk;
    disk.journal.beforeSync = [&disk, slow] {
        ++disk.syncs;
        sleepFor(slow);
    };
    if (job.kind != Job::Save) sleepFor(slow);
    if (job.work) job.work(job, disk);
    {
        std::lock_guard<std::mutex> lock(disk.mutex);
        disk.queue.pop_front();
        job.done = true;
    }
    disk.finished.notify_all();
}

void LocalGameServices::endDiskWork(Disk& disk) {
    // Every save is in: make the session's journal last and remove it, as far as time allows
    // (what is left is completed by the next start).
    if (disk.holdsFolder && !disk.readOnly) {
        std::chrono::steady_clock::time_point stopBy;
        {
            std::lock_guard<std::mutex> lock(disk.mutex);
            stopBy = disk.stopBy;
        }
        std::string error;
        disk.journal.checkpoint(error, stopBy);
    }
    std::lock_guard<std::mutex> lock(disk.mutex);
    disk.exited = true;
    disk.finished.notify_all();
}

void LocalGameServices::runQueuedWork() {
    if (diskThread_) return;
    bool ran = false;
    while (std::shared_ptr<Job> job = takeJob(*disk_)) {
        runJob(*disk_, *job);
        ran = true;
    }
    // A save group, a value set aside, a score: the browser keeps them past the page.
    if (ran) page::storageChanged();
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
        disk.anotherCopyToTell = true;
        job.warning = "game service: another copy of the game is using the player folder " +
                      disk.folder + "; this copy does not save progress";
        return true;
    }
    if (!page::holdsStorage()) {
        disk.readOnly = true;
        disk.anotherCopyToTell = true;
        job.warning =
            "game service: another tab of this browser is running the game; this one "
            "does not save progress";
        return true;
    }
    files::removeLeftovers(disk.folder);
    disk.holdsFolder = true;
    // A save group a crash cut off is completed (or, if it never committed, dropped) first.
    std::vector<std::string> notes;
    disk.journal.recover(notes);
    // Then the server's values, before any value is read.
    if (disk.online) disk.online->start(disk.journal, notes);
    for (const auto& n : notes) addWarning(job.warning, n);
    return true;
}

void LocalGameServices::useOnline(std::shared_ptr<OnlineSync> online) {
    std::lock_guard<std::mutex> lock(disk_->mutex);
    disk_->online = online;
    online_ = std::move(online);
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

int LocalGameServices::syncCount() const {
    return disk_->syncs;
}

// Requests -----------------------------------------------------------------------------------

ServiceFault LocalGameServices::faultFor(std::string_view call, const std::string& name) const {
    return settings.fault ? settings.fault(call, name) : ServiceFault{};
}

void LocalGameServices::submit(std::shared_ptr<Job> job, const ServiceFault& fault) {
    const Time& t = world().time();
    // A fault's own delay wins unless it is negative: at time 10 with a callbackDelay of 0.5, a
    // fault delay of 2 gives 12, one of 0 gives 10 and one of -1 gives 10.5.
    job->due = t.time + (fault.delay >= 0 ? fault.delay : settings.callbackDelay);
    job->frame = t.frameCount;
    job->seq = nextSeq_++;
    job->never = fault.kind == ServiceFault::Never;
    pending_.push_back(job);
    if (!job->work) {
        job->done = true;  // nothing for the worker; the main thread alone touches this job
        return;
    }
    // Settings are copied into the job here on the main thread, so the worker does not read them
    // while the game changes them.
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
    // A forced failure is decided at the request, but signInState_ changes only at delivery, just
    // before the callback, so the callback already sees the new state.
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
    if (!openGroup_) {
        openGroup_ = std::make_shared<Job>();
        openGroup_->kind = Job::Save;
        openGroupDelay_ = -1;
    }
    Job& group = *openGroup_;
    GroupFile file;
    file.name = name;
    file.callback = std::move(callback);
    file.never = fault.kind == ServiceFault::Never;
    if (!signedIn()) {
        addWarning(group.warning,
                   "game service: save of '" + name + "' failed: no player is signed in");
    } else if (fault.kind != ServiceFault::Fail) {
        file.disk = static_cast<int>(group.diskFiles.size());
        group.diskFiles.emplace_back(name, text);
    }
    group.groupFiles.push_back(std::move(file));
    openGroupDelay_ =
        std::max(openGroupDelay_, fault.delay >= 0 ? fault.delay : settings.callbackDelay);
    if (groupDepth_ == 0) submitOpenGroup();
}

void LocalGameServices::BeginSaveGroup() {
    ++groupDepth_;
}

void LocalGameServices::EndSaveGroup() {
    if (groupDepth_ > 0 && --groupDepth_ == 0 && openGroup_) submitOpenGroup();
}

void LocalGameServices::submitOpenGroup() {
    std::shared_ptr<Job> job = std::move(openGroup_);
    openGroup_.reset();
    if (!job->diskFiles.empty()) {
        const auto crash = settings.crashBetweenFiles ? files::SaveJournal::Crash::BetweenFiles
                           : settings.crashBeforeRename
                               ? files::SaveJournal::Crash::BeforeJournalRename
                               : files::SaveJournal::Crash::None;
        job->work = [crash](Job& j, Disk& disk) {
            if (!ensurePlayerFolder(j, disk)) return;
            if (disk.readOnly) {
                if (j.warning.empty())
                    for (const auto& [name, text] : j.diskFiles)
                        addWarning(j.warning, "game service: save of '" + name +
                                                  "' refused: another copy of the game holds the "
                                                  "player folder");
                return;
            }
            std::vector<bool> written;
            std::vector<std::string> refused;
            std::string error;
            const bool ok = disk.journal.commit(j.diskFiles, written, refused, error, crash);
            for (const auto& why : refused)
                addWarning(j.warning, "game service: save failed: " + why);
            if (!ok) {
                addWarning(j.warning, "game service: save of " +
                                          std::to_string(j.diskFiles.size()) +
                                          " files failed: " + error);
                written.assign(j.diskFiles.size(), false);
            }
            if (disk.online) disk.online->committed(j.diskFiles, written);
            j.written = std::move(written);
        };
    }
    job->deliver = [](Job& j) {
        for (const GroupFile& f : j.groupFiles) {
            if (f.never || !f.callback) continue;
            f.callback(f.disk >= 0 && static_cast<size_t>(f.disk) < j.written.size() &&
                       j.written[static_cast<size_t>(f.disk)]);
        }
    };
    submit(std::move(job), ServiceFault{ServiceFault::None, openGroupDelay_});
}

void LocalGameServices::SetAsideFile(const std::string& name) {
    if (!isValidServiceName(name) || !signedIn()) return;
    auto job = std::make_shared<Job>();
    job->work = [name](Job& j, Disk& disk) {
        if (!ensurePlayerFolder(j, disk) || disk.readOnly) return;
        std::string aside, error;
        if (files::setAside(disk.folder, name, aside, error))
            addWarning(j.warning, "game service: '" + name +
                                      "' held no value the game can read; kept as " + aside +
                                      " and started afresh");
        else
            addWarning(j.warning, "game service: cannot set '" + name + "' aside: " + error);
    };
    submit(std::move(job), ServiceFault{});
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
    job->kind = Job::Read;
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
                    j.ok = files::createEmpty(disk.folder, name, error);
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
                case files::ReadStatus::TooLarge: {
                    // No value is that big: keep it aside and start the value afresh, so the
                    // next save works and nothing is destroyed. A copy that does not hold the
                    // folder leaves it and reads nothing.
                    if (disk.readOnly) {
                        j.warning = "game service: " + error;
                        break;
                    }
                    std::string aside;
                    j.ok = files::setAside(disk.folder, name, aside, error);
                    j.warning = j.ok ? "game service: '" + name +
                                           "' is too large to be a value; kept as " + aside +
                                           " and started afresh"
                                     : "game service: cannot set '" + name + "' aside: " + error;
                    break;
                }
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
            noteReplacedBoards(j, *disk.boards);
        };
    }
    job->deliver = [cb = std::move(callback)](Job& j) {
        if (cb) cb(j.ok);
    };
    submit(std::move(job), fault);
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    auto job = std::make_shared<Job>();
    job->kind = Job::Read;
    if (online_) {
        // The global board: the top ten and the player's own entry.
        job->work = [online = online_, leaderboardId](Job& j, Disk& disk) {
            OnlineBoard board;
            std::string error;
            j.online = true;
            // Signed in through the folder's account, never a new one.
            if (!ensurePlayerFolder(j, disk)) return;
            j.ok = online->board(leaderboardId, board, error);
            if (!j.ok) {
                j.warning = "online service: board '" + leaderboardId + "' unavailable: " + error;
                return;
            }
            for (const auto& e : board.top) {
                j.entries.push_back({e.rank, e.name, e.ms, e.entry});
                if (e.mine) j.text = e.name;
            }
            if (board.me) {
                j.text = board.me->name;
                const bool listed = std::any_of(board.top.begin(), board.top.end(),
                                                [](const auto& e) { return e.mine; });
                if (!listed)
                    j.entries.push_back(
                        {board.me->rank, board.me->name, board.me->ms, board.me->entry});
            }
        };
    } else {
        job->work = [leaderboardId](Job& j, Disk& disk) {
            std::string error;
            if (!disk.boards)
                disk.boards = std::make_unique<Leaderboards>(disk.root + "/leaderboards.db");
            j.ok = files::ensureFolder(disk.root, error) &&
                   disk.boards->top(leaderboardId, LeaderboardScreen::kRows, j.entries, error);
            if (!j.ok)
                j.warning =
                    "game service: leaderboard '" + leaderboardId + "' unavailable: " + error;
            noteReplacedBoards(j, *disk.boards);
        };
    }
    job->deliver = [this, leaderboardId](Job& j) {
        const ServiceConfig* cfg = world().system<ServiceConfig>();
        const std::string title = cfg ? cfg->leaderboardTitle(leaderboardId) : leaderboardId;
        const std::string me = j.online ? j.text : signedIn() ? player_ : std::string();
        screen_.open(world().system<ScreenLayers>(), title, j.entries, me,
                     j.ok       ? std::string()
                     : j.online ? "OFFLINE - BOARD UNAVAILABLE"
                                : "LEADERBOARD UNAVAILABLE");
        if (j.online) {
            // A listed run's ghost can be raced: the row's tap fetches its recording.
            screen_.onRace = [this, leaderboardId](int64_t entry) {
                raceGhost(leaderboardId, entry);
            };
        } else {
            screen_.onRace = nullptr;
        }
    };
    submit(std::move(job), ServiceFault{});
}

void LocalGameServices::raceGhost(const std::string& leaderboardId, int64_t entry) {
    if (!online_) return;
    auto job = std::make_shared<Job>();
    job->kind = Job::Read;
    job->work = [online = online_, leaderboardId, entry](Job& j, Disk& disk) {
        std::string error;
        if (!ensurePlayerFolder(j, disk)) return;
        j.ok = online->run(leaderboardId, entry, j.text, error);
        if (!j.ok) j.warning = "online service: the ghost is not available: " + error;
    };
    job->deliver = [this, leaderboardId](Job& j) {
        if (!j.ok) {
            postSaveNotice(world(), SaveNotice::Offline);
            return;
        }
        screen_.close();
        if (onRaceGhost) onRaceGhost(leaderboardId, j.text);
    };
    submit(std::move(job), ServiceFault{});
}

// Frame --------------------------------------------------------------------------------------

void LocalGameServices::beginFrame() {
    if (!screen_.isOpen()) return;
    static const int kUp = Input::gamepadButtonCode("dpup"),
                     kDown = Input::gamepadButtonCode("dpdown"), kA = Input::gamepadButtonCode("a"),
                     kB = Input::gamepadButtonCode("b");
    Input& in = world().input();
    if (in.getKeyDown("escape") || in.gamepadPressed(kB)) {
        screen_.close();
    } else if (in.getKeyDown("up") || in.gamepadPressed(kUp)) {
        screen_.moveSelection(-1);
    } else if (in.getKeyDown("down") || in.gamepadPressed(kDown)) {
        screen_.moveSelection(1);
    } else if ((in.getKeyDown("return") || in.getKeyDown("keypad enter") ||
                in.gamepadPressed(kA)) &&
               screen_.selected() >= 0) {
        screen_.race(static_cast<size_t>(screen_.selected()));
    }
}

void LocalGameServices::deliverCallbacks() {
    // Without a worker, the disk work asked for so far is done here, before its callbacks.
    runQueuedWork();
    if (disk_->anotherCopyToTell.load() && disk_->anotherCopyToTell.exchange(false))
        postSaveNotice(world(), SaveNotice::AnotherCopy);
    if (online_) {
        if (online_->offlineToTell()) postSaveNotice(world(), SaveNotice::Offline);
        for (const auto& line : online_->takeNotes()) log::info(line);
    }
    if (pending_.empty()) return;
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
        for (size_t at = 0; at < j->warning.size();) {
            const size_t end = std::min(j->warning.find('\n', at), j->warning.size());
            log::warning(j->warning.substr(at, end - at));
            at = end + 1;
        }
        if (!j->never && j->deliver) j->deliver(*j);
    }
    due_.clear();
}

}  // namespace vesper

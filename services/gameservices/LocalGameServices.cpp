#include "services/gameservices/LocalGameServices.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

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
    worker_ = std::thread([this] { runWorker(); });
}

LocalGameServices::~LocalGameServices() {
    // Requests already made still reach the disk; only their callbacks are dropped.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// Worker -------------------------------------------------------------------------------------

void LocalGameServices::runWorker() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            job = queue_.front();
        }
        if (job->work) job->work(*job);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.pop_front();
            job->done = true;
        }
        finished_.notify_all();
    }
}

bool LocalGameServices::ensurePlayerFolder(Job& job) {
    if (folderReady_) return true;
    std::string error;
    if (!files::ensureFolder(playerFolder(), error)) {
        job.warning = "game service: " + error;
        return false;
    }
    files::removeLeftovers(playerFolder());
    folderReady_ = true;
    return true;
}

void LocalGameServices::finishWork() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return queue_.empty(); });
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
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
        job->work = [this, name, text, crash](Job& j) {
            if (!ensurePlayerFolder(j)) return;
            std::string error;
            std::function<bool()> stop;
            if (crash) stop = [] { return false; };
            j.ok = files::writeAtomically(playerFolder(), name, text, error, stop);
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
        job->work = [this, name](Job& j) {
            if (!ensurePlayerFolder(j)) {
                j.opened = false;
                return;
            }
            const std::string path = playerFolder() + "/" + name;
            std::string error;
            switch (files::readWhole(path, j.text, error)) {
                case files::ReadStatus::Ok:
                    j.ok = true;
                    break;
                case files::ReadStatus::Missing:
                    // A value never saved: the file is created empty and reads as empty.
                    j.ok = files::writeAtomically(playerFolder(), name, "", error);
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
        job->work = [this, leaderboardId, score](Job& j) {
            std::string error;
            if (!boards_) boards_ = std::make_unique<Leaderboards>(root_ + "/leaderboards.db");
            j.ok = files::ensureFolder(root_, error) &&
                   boards_->report(leaderboardId, player_, score, error);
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
    job->work = [this, leaderboardId](Job& j) {
        std::string error;
        if (!boards_) boards_ = std::make_unique<Leaderboards>(root_ + "/leaderboards.db");
        j.ok = files::ensureFolder(root_, error) &&
               boards_->top(leaderboardId, LeaderboardScreen::kRows, j.entries, error);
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
    const Time& t = world().time();
    due_.clear();
    for (const auto& j : pending_)
        if (j->frame < t.frameCount && j->due <= t.time + 1e-9) due_.push_back(j);
    if (due_.empty()) return;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const std::shared_ptr<Job>& j) {
                                      return std::find(due_.begin(), due_.end(), j) != due_.end();
                                  }),
                   pending_.end());
    // Earlier due first; within a frame in request order, or newest first when reordering.
    const bool reverse = settings.reverseCallbacks;
    std::stable_sort(due_.begin(), due_.end(), [reverse](const auto& a, const auto& b) {
        if (reverse) return a->seq > b->seq;
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    {
        // A callback that is due waits for its work: the delay is a promise of "not before".
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [this] {
            return std::all_of(due_.begin(), due_.end(), [](const auto& j) { return j->done; });
        });
    }
    for (auto& j : due_) {
        if (!j->warning.empty()) log::warning(j->warning);
        if (!j->never && j->deliver) j->deliver(*j);
    }
    due_.clear();
}

}  // namespace vesper

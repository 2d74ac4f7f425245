#include "app/RunCheck.h"

#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "app/App.h"
#include "app/InstallPaths.h"
#include "engine/data/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/data/ClockText.h"
#include "game/data/DesignRecords.h"
#include "game/frontend/DisplayOptions.h"
#include "game/run/RunRecorder.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

namespace {
constexpr float kFrameDt = 1.0f / 60.0f;  // the fixed frames every recording is made in
constexpr int kOverrunFrames = 60;        // frames past the recording before "no end"
constexpr int kReplayNice = 10;           // the replay threads' scheduling priority (nice)
}  // namespace

RunCheck checkRun(const std::string& text, const RunCheckSetup& setup) {
    RunCheck check;
    if (!RunRecording::parse(text, check.recorded, check.error)) return check;
    check.readable = true;
    const RunRecording& recorded = check.recorded;

    Options o;
    o.headless = true;
    o.scene = "Stage" + std::to_string(recorded.stage);
    o.difficulty = recorded.difficulty;
    o.assetsDir = setup.assetsDir.empty() ? installedAssetsDir() : setup.assetsDir;
    o.cacheDir = setup.cacheDir;
    // A replay world has no game service: nothing is read or saved.
    o.replayFile = "(run check)";
    auto world = makeWorld(o);
    // Levels no skill can reach would make the hero run at any speed: not a run of ours.
    if (!checkMasteryLevels(world->assets(), recorded.mastery, check.error)) {
        check.readable = false;
        return check;
    }
    RunRecorder* recorder = world->system<RunRecorder>();
    if (auto* settings = world->system<SettingsStore>())
        settings->edit().toggles[DisplayOptions::kForgivingJumps] = recorded.forgivingJumps;
    recorder->play(recorded);
    if (!world->scenes().loadNow(o.scene)) {
        check.error = "stage " + std::to_string(recorded.stage) + " does not load";
        return check;
    }
    while (!recorder->playbackEnded() && recorder->frame() <= recorded.frames + kOverrunFrames)
        world->step(kFrameDt);

    const RunRecording& now = recorder->current();
    check.ended = recorder->playbackEnded();
    check.won = check.ended && now.won;
    check.lapTime = now.lapTime;
    check.asRecorded = check.ended && now.won == recorded.won &&
                       leaderboardScore(now.lapTime) == leaderboardScore(recorded.lapTime);
    check.replayedText = now.toText();
    return check;
}

struct RunCheckPool::Job {
    std::string text;
    RunCheck result;
    bool done = false;
};

RunCheckPool::RunCheckPool(int threads, int maxWaiting, RunCheckSetup setup)
    : setup_(std::move(setup)), maxWaiting_(std::max(0, maxWaiting)) {
    // Run after run in fresh worlds: the images and sounds are decoded once.
    shareDecodedAssets(true);
    threads_.reserve(static_cast<size_t>(std::max(1, threads)));
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

RunCheckPool::~RunCheckPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool RunCheckPool::check(std::string text, RunCheck& out) {
    Job job;
    job.text = std::move(text);
    std::unique_lock<std::mutex> lock(mutex_);
    if (static_cast<int>(waiting_.size()) + running_ >= threads() + maxWaiting_) return false;
    waiting_.push_back(&job);
    wake_.notify_one();
    done_.wait(lock, [&] { return job.done; });
    out = std::move(job.result);
    return true;
}

int RunCheckPool::mostAtOnce() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mostAtOnce_;
}

void RunCheckPool::work() {
#ifdef __linux__
    // Replays are long and can wait; the requests beside them (saves, loads) cannot: the
    // replay threads yield the cores to them.
    setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kReplayNice);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and nobody waits
        Job* job = waiting_.front();
        waiting_.pop_front();
        mostAtOnce_ = std::max(mostAtOnce_, ++running_);
        lock.unlock();
        RunCheck result = checkRun(job->text, setup_);
        lock.lock();
        --running_;
        job->result = std::move(result);
        job->done = true;
        done_.notify_all();
    }
}

}  // namespace vesper

#include "app/RunCheck.h"

#include <mutex>

#include "app/App.h"
#include "app/InstallPaths.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/data/DesignRecords.h"
#include "game/settings/DeviceSettings.h"
#include "game/frontend/DisplayOptions.h"
#include "game/data/ClockText.h"
#include "game/run/RunRecorder.h"

namespace vesper {

namespace {
constexpr float kFrameDt = 1.0f / 60.0f;  // the fixed frames every recording is made in
constexpr int kOverrunFrames = 60;        // frames past the recording before "no end"
std::mutex gReplayMutex;                  // one world at a time: the managers' instances
}  // namespace

RunCheck checkRun(const std::string& text, const RunCheckSetup& setup) {
    RunCheck check;
    if (!RunRecording::parse(text, check.recorded, check.error)) return check;
    check.readable = true;
    const RunRecording& recorded = check.recorded;

    std::lock_guard<std::mutex> lock(gReplayMutex);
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

}  // namespace vesper

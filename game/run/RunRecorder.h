#pragma once
// Records every stage run: the hero's command in each frame, the path and sprite the ghost needs,
// the split times and the result. A hard win that sets a new best keeps its recording in the
// player's saved games (bestRunFileName), written by the game service like every saved value.
// It also plays a recording back (`vesper --replay FILE`): the hero then takes the recorded
// command of each frame, and the touch-button operations of the recording are used in the same
// phase of the frame as the buttons would be. And it holds the stage's best hard run for the
// ghost and the split times on the HUD.
#include <array>
#include <memory>
#include <optional>

#include "engine/scene/World.h"
#include "game/run/RunRecording.h"

namespace vesper {

struct SpriteSheet;

class RunRecorder : public System {
public:
    RunRecorder();

    /// Frames since the current scene loaded: 0 in its first frame.
    int32_t frame() const { return frame_; }

    // Recording -----------------------------------------------------------------------------
    /// The run being recorded (stage scenes only; empty elsewhere).
    const RunRecording& current() const { return current_; }
    /// A split point was reached with this lap time (1, 2: the marked points; 3: the portal).
    void splitPassed(int index, float lapTime);
    /// The run ended (the stage run calls this once, with the lap time as the clock holds it).
    void runEnded(bool won, float lapTime);
    /// The run ended is a new best of the hard difficulty: keep its recording as the stage's.
    void keepBest();

    // Playback ------------------------------------------------------------------------------
    /// Plays `r` back in every load of its stage from now on (the hero ignores the keys).
    void play(RunRecording r);
    bool playing() const { return playback_.has_value(); }
    const RunRecording* playback() const { return playback_ ? &*playback_ : nullptr; }
    /// The recorded command of this frame.
    HeroCommand playbackCommand() const;
    /// The played-back run has ended (its result and lap time are in current()).
    bool playbackEnded() const { return playing() && ended_; }

    // The ghost and the splits --------------------------------------------------------------
    /// The best hard run of the stage being played, when the ghost is on (null: no ghost).
    const RunRecording* ghost() const;
    /// Keeps `r` as the stage's best run in memory (as a load from the saved games would).
    void setBest(int stage, RunRecording r);
    /// A run chosen on an online board: its stage starts from the lobby at hard, with the run as
    /// the ghost. False with a one-line error when it is not a run of ours.
    bool raceFromBoard(const std::string& recording, std::string& error);
    struct Split {
        int index = 0;    ///< 0: none yet
        float delta = 0;  ///< seconds: this run's lap time minus the ghost's (negative: ahead)
        float at = 0;     ///< when it was passed: seconds since the scene loaded
    };
    /// The last split passed while a ghost was present.
    const Split& lastSplit() const { return lastSplit_; }

    // System.
    void beginFrame() override;
    void lateUpdate() override;
    bool simulates() const override { return true; }
    void sceneLoaded() override;

private:
    void requestBest(int stage);
    int spriteIndex(const void* sprite) const;

    int32_t frame_ = -1;
    bool recording_ = false;  // a stage run is being recorded
    bool ended_ = false;      // it has had its end
    RunRecording current_;
    PackedCommand last_;
    std::optional<RunRecording> playback_;
    std::array<std::optional<RunRecording>, 6> best_;
    std::array<bool, 6> requested_{};
    Split lastSplit_;
    std::shared_ptr<SpriteSheet> heroSheet_;
};

}  // namespace vesper

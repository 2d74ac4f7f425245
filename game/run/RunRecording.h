#pragma once
// One stage run as it was played: the hero's command in every frame (stored as the frames where
// it changed), enough of the run's set-up to play it again (stage, difficulty, mastery levels),
// its result, its split times, and the hero's path and sprite every few frames for the ghost.
// Kept as a small versioned text (docs/recordings.md), a few KB for a minute's run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/settings/HeroCommand.h"

namespace vesper {

/// Frames from one path sample to the next (the ghost moves between them in straight lines).
inline constexpr int kPathEvery = 4;
/// Split points per stage: two marked points, then the portal.
inline constexpr int kSplitCount = 3;

/// HeroCommand packed: the held/pressed flags as bits, the joystick deflection exactly.
struct PackedCommand {
    uint32_t flags = 0;
    float horizontal = 0;
    float vertical = 0;
    bool operator==(const PackedCommand&) const = default;

    static PackedCommand of(const HeroCommand& c);
    HeroCommand unpack() const;
};

struct RunRecording {
    static constexpr int kVersion = 1;
    /// A saved recording larger than this is not one of ours (an hour's run is far smaller).
    static constexpr size_t kMaxBytes = 4 << 20;

    struct Change {
        int32_t frame = 0;  ///< frames since the stage scene loaded; the command holds from here
        PackedCommand command;
    };
    struct Sample {
        Vec2 position;    ///< the hero's sprite, world units
        int16_t sprite;   ///< frame of the hero's sheet, -1: the hero was not drawn
        bool flipX;
    };

    int stage = 0;
    int difficulty = 0;
    std::array<int, 6> mastery{};
    bool forgivingJumps = false;  ///< the options menu's forgiving jumps were on
    bool won = false;
    float lapTime = 0;  ///< seconds, exactly as the run's clock held it
    int32_t frames = 0;  ///< frames recorded
    /// Lap time at each split (the last is the portal); below 0: not reached.
    std::array<float, kSplitCount> splits{-1, -1, -1};
    std::vector<Change> commands;
    std::vector<Sample> path;  ///< one every kPathEvery frames from frame 0

    /// The command in `frame` (the last change at or before it; none before the first).
    HeroCommand commandAt(int32_t frame) const;
    std::string toText() const;
    /// False with a one-line `error` when `text` is not a recording (`out` is left cleared).
    static bool parse(const std::string& text, RunRecording& out, std::string& error);
    /// Empties the recording but keeps its storage (a new run records without allocating).
    void clear();
};

/// The saved-game file a stage's best hard run is kept in ("BestRun01" ... "BestRun06").
std::string bestRunFileName(int stage);

}  // namespace vesper

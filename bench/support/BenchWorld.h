#pragma once
// What every benchmark builds on: headless worlds whose saves go into a temporary folder made for
// this program (never the player's), the committed scripted clears of the stages, and a stage run
// replayed from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace vesper {
class World;
}

namespace vesper::bench {

/// Headless options with a temporary data folder (removed when the program ends) and the
/// benchmarks' own music cache (build/bench/bench-music-cache, kept between runs: a cache, never
/// the player's).
Options benchOptions();
std::string benchMusicCacheDir();
/// A file of the source tree ("tests/fixtures/stage1_d2.txt").
std::string sourcePath(const std::string& relative);
std::string readFile(const std::string& path);

/// A stage with a committed scripted clear (tests/fixtures/stageN_d2.txt), at difficulty 2.
struct StageClear {
    std::string scene;   ///< "Stage1"
    std::string script;  ///< the script's text
};
/// Every committed clear, by stage number.
std::vector<StageClear> stageClears();
/// Script lines with every frame number moved on by `offset`.
std::string shiftScript(const std::string& text, int64_t offset);

/// A world playing a stage's clear from its scene load.
struct StageRun {
    std::unique_ptr<World> world;
    int64_t loadFrame = 0;  ///< the world frame the stage was loaded at
    /// Loads the stage (again) and its script from now; false with the reason.
    bool start(const StageClear& clear, std::string& error);
    /// Frames since the load.
    int64_t frame() const;
    /// The win board shows.
    bool won() const;
    /// The run is over (the hero reached the portal or lost): the hero is no longer free.
    bool ended() const;
    /// The hero's x, or 0 without a hero.
    float heroX() const;
};

/// Peak resident memory of this process so far, in MB.
double peakResidentMb();

}  // namespace vesper::bench

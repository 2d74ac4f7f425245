#pragma once
// The readers of outside input, each driven by arbitrary bytes: run by libFuzzer in the fuzz
// preset (./dev fuzz) and replayed from fuzz/corpus/ by the ordinary tests. A target returns
// normally for every input; a crash, a sanitizer report or a broken round trip is the fault.
#include <cstddef>
#include <cstdint>

namespace vesper::fuzz {

using Target = void (*)(const uint8_t* data, size_t size);

/// The cloud value files' two text forms.
void cloudValue(const uint8_t* data, size_t size);
/// A scene or prefab file, built into a world and stepped once.
void scene(const uint8_t* data, size_t size);
/// A Tiled map, parsed against the real assets and built.
void tiledMap(const uint8_t* data, size_t size);
/// An input script, loaded and played for a few frames.
void inputScript(const uint8_t* data, size_t size);
/// The command line, one argument per NUL-separated part.
void commandLine(const uint8_t* data, size_t size);
/// The device settings file; an accepted one must write and read back the same.
void settingsFile(const uint8_t* data, size_t size);
/// A run recording (--replay FILE, BestRun0N); an accepted one reads back as written and plays
/// its stage for a moment.
void runRecording(const uint8_t* data, size_t size);
/// Rows of leaderboards.db (the first byte picks the table's shape, the rest are rows), read
/// for the ranking screen.
void leaderboardRows(const uint8_t* data, size_t size);
/// The 21 cloud value files (one per line, in load order) loaded into a stage and played.
void cloudValuesInPlay(const uint8_t* data, size_t size);
/// A music cache file (the current format: "VSPRMUS1" header, then samples), mapped and read.
void musicCacheFile(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name;  ///< also the folder of its corpus: fuzz/corpus/<name>/
    Target run;
};
inline constexpr NamedTarget kTargets[] = {
    {"cloud_value", cloudValue},
    {"scene", scene},
    {"tiled_map", tiledMap},
    {"input_script", inputScript},
    {"command_line", commandLine},
    {"settings_file", settingsFile},
    {"run_recording", runRecording},
    {"leaderboard_rows", leaderboardRows},
    {"cloud_values_in_play", cloudValuesInPlay},
    {"music_cache_file", musicCacheFile},
};

}  // namespace vesper::fuzz

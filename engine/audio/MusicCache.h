#pragma once
// Rendered music kept on disk. Synthesising a score takes a good share of a second and its samples
// tens of megabytes, so a score is rendered once into a cache file named after a hash of its text
// and of the synthesiser's output on a probe score (a change to the synthesiser makes new names),
// then mapped read-only. The mixer reads the mapping like samples in memory; pages behind the
// play position are handed back to the system, so a playing track costs a few seconds of samples
// in resident memory rather than all of it. The cache holds plain samples: what plays is exactly
// what the renderer made.
//
// File: 32-byte header ("VSPRMUS1", channels u32, 0 u32, loopStart i64, loopEnd i64), then the
// interleaved float samples. Written beside its name and renamed into place.
#include <cstdint>
#include <memory>
#include <string>

namespace vesper {

struct AudioClip;

/// A read-only mapping of a cache file's samples.
class SampleMapping {
public:
    ~SampleMapping();
    SampleMapping(const SampleMapping&) = delete;
    SampleMapping& operator=(const SampleMapping&) = delete;

    /// Maps `path`; null with a message if it is not a whole cache file.
    static std::shared_ptr<SampleMapping> open(const std::string& path, int& channels,
                                               int64_t& loopStart, int64_t& loopEnd,
                                               std::string& error);
    const float* data() const { return data_; }
    size_t count() const { return count_; }
    /// Lets the system drop the resident pages outside the frames [from, to) (they are read
    /// again from the file if needed). Cheap when the window moved little since the last call.
    void keepOnly(int64_t from, int64_t to, int channels) const;

private:
    SampleMapping() = default;
    void* base_ = nullptr;
    size_t bytes_ = 0;
    const float* data_ = nullptr;
    size_t count_ = 0;
    mutable int64_t keptFrom_ = -1, keptTo_ = -1;
};

/// The cache folder a game run uses when none is given: $XDG_CACHE_HOME/vesper/music, else
/// ~/.cache/vesper/music; empty when neither is known.
std::string defaultMusicCacheDir();

/// Renders the score `text` into `clip` through the cache folder `dir`: maps the cached samples
/// when a file for this score is there, otherwise renders, writes the file and maps it. When the
/// folder cannot be written the samples stay in memory. False only for a score that fails.
bool renderScoreCached(const std::string& dir, const std::string& text, const std::string& label,
                       AudioClip& clip, std::string& error);

/// The cache file name for a score (without the folder).
std::string musicCacheName(const std::string& clipName, const std::string& text);

}  // namespace vesper

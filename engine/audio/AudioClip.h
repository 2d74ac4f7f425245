#pragma once
// Decoded sound in memory at the mixer's rate (48 kHz float, mono or interleaved stereo), with the
// loop region a looping source repeats. "sound:NAME" reads assets/sounds/NAME.wav, .ogg or .json
// (a synthesis description, rendered at load); "music:NAME" reads assets/music/NAME.json (a score,
// checked at load and rendered the first time it is played, see prepare) or a recorded .ogg / .wav.
// A rendered score may live in a read-only mapping of its cache file (see MusicCache.h) in place
// of `samples`: read the sound through data() and sampleCount().
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"

namespace vesper {

class SampleMapping;

constexpr int kAudioRate = 48000;  ///< frames per second everywhere in the audio path

struct AudioClip {
    static constexpr const char* kAssetKind = "sound";
    std::string name;
    int channels = 1;                              ///< 1 or 2
    std::vector<float> samples;                    ///< interleaved when stereo; empty when mapped
    std::shared_ptr<const SampleMapping> mapping;  ///< the cached samples, when mapped
    int64_t loopStart = 0;                         ///< frame a loop returns to
    int64_t loopEnd = 0;  ///< frame after the last looped one (= frames() unless a score says)

    /// A score checked at load but not rendered yet (its text and file label); empty once the
    /// samples are there. A stage needs one of the game's tracks, so the others cost nothing.
    std::string pendingScore, pendingLabel;
    /// Where the rendered score is cached (see MusicCache.h); empty: rendered into memory.
    std::string cacheDir;

    /// Renders a pending score now; call it on the main thread before the clip is heard (a
    /// source does so when it plays). False, with the error logged, if it cannot be rendered.
    bool prepare();
    bool pending() const { return !pendingScore.empty(); }

    const float* data() const;
    size_t sampleCount() const;
    int64_t frames() const {
        return channels > 0 ? static_cast<int64_t>(sampleCount()) / channels : 0;
    }
    float seconds() const { return static_cast<float>(frames()) / static_cast<float>(kAudioRate); }
    /// A clip of `channels` channels from samples at kAudioRate; the loop covers all of it.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels,
                                                  std::vector<float> samples);
};

/// Loads "sound:NAME" or "music:NAME" (a bare name is a sound).
std::shared_ptr<AudioClip> loadClip(Assets& assets, std::string_view ref, std::string& error);

/// Registers the "sound" and "music" loaders; rendered scores are cached in `musicCacheDir`
/// (empty: kept in memory).
void addAudioLoaders(Assets& assets, const std::string& musicCacheDir = {});

/// Decodes a WAV or OGG file held in memory and converts it to kAudioRate, keeping mono as mono
/// and folding more than two channels to stereo. Errors name `label`.
bool decodeWav(const std::vector<unsigned char>& bytes, const std::string& label, AudioClip& out,
               std::string& error);
bool decodeOgg(const std::vector<unsigned char>& bytes, const std::string& label, AudioClip& out,
               std::string& error);

// A clip field may name a sound or a music track ("sound:jump", "music:lobby").
template <>
struct FieldTraits<AssetRef<AudioClip>> {
    static Json dump(const AssetRef<AudioClip>& a) { return a.ref.empty() ? Json() : Json(a.ref); }
    static bool load(AssetRef<AudioClip>& out, const Json& v, LoadContext& ctx, std::string& err);
};

}  // namespace vesper

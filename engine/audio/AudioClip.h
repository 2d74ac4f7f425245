#pragma once
// Decoded sound in memory at the mixer's rate (48 kHz float, mono or interleaved stereo), with the
// loop region a looping source repeats. "sound:NAME" reads assets/sounds/NAME.wav, .ogg or .json
// (a synthesis description, rendered at load); "music:NAME" reads assets/music/NAME.json (a score,
// checked at load and rendered on the music thread when first played, see prepareSoon) or a
// recorded .ogg / .wav.
// A rendered score is a MusicTrack (compressed, decoded as it plays; see MusicCache.h) in place of
// `samples`: the mixer reads it through track().
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"

namespace vesper {

class MusicTrack;

constexpr int kAudioRate = 48000;  ///< frames per second everywhere in the audio path

struct AudioClip : std::enable_shared_from_this<AudioClip> {
    static constexpr const char* kAssetKind = "sound";
    AudioClip();
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    int channels = 1;            ///< 1 or 2
    std::vector<float> samples;  ///< interleaved when stereo; empty for a score
    int64_t loopStart = 0;       ///< frame a loop returns to
    int64_t loopEnd = 0;  ///< frame after the last looped one (= frames() unless a score says)
    /// A score's length in frames, known from its check at load (0: not a score).
    int64_t scoreFrames = 0;

    /// A score checked at load but not rendered yet (its text and file label). A stage needs
    /// one of the game's tracks, so the others cost nothing.
    std::string pendingScore, pendingLabel;
    /// Where the rendered score is cached (see MusicCache.h); empty: no cache.
    std::string cacheDir;

    /// Starts rendering a pending score on the music thread and returns at once (a clip not
    /// held by a shared_ptr renders on the calling thread). A source calls it when it plays.
    void prepareSoon();
    /// Renders a pending score and waits for it: true once the track is there, false (the error
    /// logged) if it cannot be rendered. For runs that record their mix and for tools.
    bool prepare();
    /// A score whose track is not there yet (rendering, or not started).
    bool pending() const { return isScore() && state_.load(std::memory_order_acquire) < kReady; }
    bool failed() const { return state_.load(std::memory_order_acquire) == kFailed; }
    bool isScore() const { return scoreFrames > 0; }
    /// A score's rendered track, once the music thread has it (read from any thread).
    MusicTrack* track() const { return track_.load(std::memory_order_acquire); }
    /// Renders the pending score on this thread and hands over the track (the music thread).
    void renderPendingNow();

    const float* data() const { return samples.data(); }
    size_t sampleCount() const { return samples.size(); }
    int64_t frames() const {
        if (isScore()) return failed() ? 0 : scoreFrames;
        return channels > 0 ? static_cast<int64_t>(sampleCount()) / channels : 0;
    }
    float seconds() const { return static_cast<float>(frames()) / static_cast<float>(kAudioRate); }
    /// A clip of `channels` channels from samples at kAudioRate; the loop covers all of it.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels,
                                                  std::vector<float> samples);

private:
    static constexpr int kIdle = 0, kStarted = 1, kReady = 2, kFailed = 3;
    std::atomic<int> state_{kIdle};
    std::unique_ptr<MusicTrack> trackOwner_;  ///< written once by the renderer, before track_
    std::atomic<MusicTrack*> track_{nullptr};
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

#pragma once
// A rendered score held compressed (Ogg Vorbis, about 1 MB a minute) and decoded a short chunk at a
// time as it plays, so a playing track costs a few chunks of samples in memory, not the whole of
// it. Chunks are decoded by whichever thread mixes (the SDL audio thread, or the main thread when
// mixing in step with the frames); decoding is sequential, a seek only at the loop's seam or a
// restart.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct stb_vorbis;

namespace vesper {

class MusicTrack {
public:
    static constexpr int kChunkFrames = 4096;  ///< 85 ms at 48 kHz

    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    /// Opens Ogg Vorbis bytes holding `frames` stereo frames at the mixer's rate; null with a
    /// one-line error naming `label` when they are not that.
    static std::unique_ptr<MusicTrack> open(std::vector<unsigned char> bytes, int64_t frames,
                                            const std::string& label, std::string& error);
    int64_t frames() const { return frames_; }
    size_t encodedBytes() const { return bytes_.size(); }

    /// The interleaved stereo samples of chunk `c` (kChunkFrames frames, silence past the end),
    /// decoding them when they are not at hand. Valid until the next call. Call with lock() held.
    const float* chunk(int64_t c);
    /// Taken by the thread that mixes; try_lock in the audio thread so it never waits.
    std::mutex& lock() { return mutex_; }
    /// Every sample, decoded from the start (tests and tools).
    std::vector<float> decodeAll();

private:
    MusicTrack() = default;
    void decodeInto(int64_t c, float* out);

    std::vector<unsigned char> bytes_;
    stb_vorbis* vorbis_ = nullptr;
    int64_t frames_ = 0;
    int64_t cursor_ = 0;  ///< the frame the decoder gives next
    struct Slot {
        int64_t chunk = -1;
        uint64_t used = 0;
        std::array<float, static_cast<size_t>(kChunkFrames) * 2> samples{};
    };
    // Enough for the chunks around the play position and the loop's start at the seam.
    std::array<Slot, 4> slots_{};
    uint64_t clock_ = 0;
    int64_t lastChunk_ = -1;
    const float* last_ = nullptr;
    std::mutex mutex_;
};

/// Encodes interleaved stereo float samples at the mixer's rate as Ogg Vorbis (variable bit rate,
/// `quality` -0.1 .. 1). The same samples always give the same bytes.
bool encodeVorbis(const std::vector<float>& stereo, float quality, std::vector<unsigned char>& out,
                  std::string& error);

}  // namespace vesper

#pragma once
// The mixing core: a fixed pool of voices, the music and effects groups (volume, pitch, low-pass)
// and the master limiter. The main thread talks to it through a lock-free queue of commands and
// atomic group parameters; render() runs on whichever thread owns the output (the SDL audio
// thread, or the main thread when mixing in step with the frames). Nothing allocates there. No
// command is ever dropped: when the output thread falls behind and the queue is full, commands
// wait in order on the main thread's side until there is room, and a released clip is freed only
// once the output thread has taken its voice's stop.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesper {

struct AudioClip;

enum class MixGroup : uint8_t { Master = 0, Music = 1, Effects = 2 };
constexpr int kMixGroups = 3;
constexpr int kMaxVoices = 128;
constexpr float kLowpassOpen = 22000;  ///< Hz: at or above it the group's filter is bypassed
constexpr float kSilentDb = -80;       ///< a group volume at or below it is silence

class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Main thread ---------------------------------------------------------------------------------
    /// A free voice, or -1 when all are taken.
    int acquireVoice();
    /// Stops the voice and returns it to the pool.
    void releaseVoice(int voice);
    /// Plays `clip` from its start on `voice` (restarting it if it plays). volume 0..2 linear,
    /// pitch a playback-rate factor.
    void play(int voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
              bool loop, MixGroup group);
    /// Silences the voice within a millisecond and forgets its position.
    void stop(int voice);
    void setPaused(int voice, bool paused);
    void setVoiceParams(int voice, float volume, float pitch, bool loop, MixGroup group);
    /// Playing and not paused, as far as the main thread knows: a clip that ran out counts as
    /// stopped once the output thread has mixed its end.
    bool isPlaying(int voice) const;
    bool isPaused(int voice) const;
    /// Group parameters; they reach the output at its next block.
    void setVolumeDb(MixGroup g, float db);
    void setPitch(MixGroup g, float factor);
    void setLowpass(MixGroup g, float hz);
    /// Lowers the group by `db` on top of its volume (0: not ducked); the exposed volume stays.
    void setDuckDb(MixGroup g, float db);
    float duckDb(MixGroup g) const {
        return groups_[idx(g)].duckDb.load(std::memory_order_relaxed);
    }
    float volumeDb(MixGroup g) const {
        return groups_[idx(g)].volumeDb.load(std::memory_order_relaxed);
    }
    float pitch(MixGroup g) const { return groups_[idx(g)].pitch.load(std::memory_order_relaxed); }
    float lowpass(MixGroup g) const {
        return groups_[idx(g)].lowpass.load(std::memory_order_relaxed);
    }
    /// Frees clips the output thread no longer reads and lets mapped music drop the pages far from
    /// where it plays; called by the main thread once per frame.
    void collect();

    // Output thread
    // ---------------------------------------------------------------------------------
    /// Mixes `frames` stereo frames (interleaved float) into `out`, overwriting it.
    void render(float* out, int frames);
    /// Moves every voice on by `frames` as render would (positions, ends, stops), mixing
    /// nothing: for runs nobody hears.
    void advance(int frames);
    uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
    /// Of those, the frames actually mixed (render), not only moved on (advance).
    uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

private:
    static size_t idx(MixGroup g) { return static_cast<size_t>(g); }

    enum class Op : uint8_t { Play, Stop, Pause, Resume, Params };
    struct Command {
        Op op = Op::Stop;
        uint8_t group = 0;
        bool loop = false;
        uint16_t voice = 0;
        uint32_t seq = 0;
        const AudioClip* clip = nullptr;
        float volume = 1, pitch = 1;
    };
    void push(const Command& c);
    /// Moves waiting commands into the queue while it has room (main thread).
    void flushWaiting();
    void drain();
    template <bool kMix, class Source>
    void runVoice(int v, float* bus, int frames, float groupPitch, Source& source);
    void mixVoice(int v, float* bus, int frames, float groupPitch);
    void advanceVoice(int v, int frames, float groupPitch);

    // Main thread's view of each voice.
    struct Slot {
        bool used = false;
        bool playing = false;
        bool paused = false;
        uint32_t seq = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    std::array<Slot, kMaxVoices> slots_;
    struct Retired {
        std::shared_ptr<const AudioClip> clip;
        uint64_t after = 0;  ///< free once this many commands were drained
    };
    std::vector<Retired> retired_;
    std::vector<Command> waiting_;  ///< commands that found the queue full, oldest first
    uint64_t issued_ = 0;           ///< commands given so far (queued and waiting)

    // Output thread's voices.
    enum class State : uint8_t { Idle, Playing, Paused, Stopping };
    struct Voice {
        const AudioClip* clip = nullptr;
        double pos = 0;
        float gain = 0, volume = 0, pitch = 1;
        float fade = 1;  ///< music that arrived after its play fades in
        bool loop = false;
        uint8_t group = 0;
        State state = State::Idle;
        uint32_t seq = 0;
    };
    std::array<Voice, kMaxVoices> voices_;
    std::array<std::atomic<uint32_t>, kMaxVoices> endedSeq_;
    std::array<std::atomic<int64_t>, kMaxVoices> playFrame_;  ///< each voice's frame, published

    static constexpr size_t kQueueSize = 2048;
    std::array<Command, kQueueSize> queue_;
    std::atomic<uint64_t> head_{0};  // written by the main thread
    std::atomic<uint64_t> tail_{0};  // written by the output thread

    struct GroupParams {
        std::atomic<float> volumeDb{0};
        std::atomic<float> duckDb{0};  // added to the volume, under the exposed parameter
        std::atomic<float> pitch{1};
        std::atomic<float> lowpass{kLowpassOpen};
    };
    std::array<GroupParams, kMixGroups> groups_;

    // Output thread's group state.
    struct GroupState {
        float gain = 1;
        float cutoff = kLowpassOpen;
        float wet = 0;  ///< share of the filtered signal, ramped so engaging the filter is smooth
        float ic1[2] = {0, 0}, ic2[2] = {0, 0};
    };
    std::array<GroupState, kMixGroups> state_;
    float limiterEnv_ = 0;
    std::atomic<uint64_t> framesRendered_{0};
    std::atomic<uint64_t> framesMixed_{0};
};

}  // namespace vesper

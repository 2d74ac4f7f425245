/*
 * Mixes voices into group buses and a limited stereo output, split between a game side and an
 * output side. The game side keeps slots_ and puts commands into a ring queue; the output side
 * takes them in drain, at the start of render or advance, and applies them to voices_. Ends travel
 * back through endedSeq_, while group parameters are plain atomics outside the queue. tail_ also
 * counts the commands carried out, which tells collect when a replaced clip is no longer read and
 * may be freed.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicTrack.h"
#include "engine/core/Log.h"

namespace vesper {

namespace {

constexpr int kBlock = 64;        // frames mixed between parameter updates (1.3 ms)
constexpr float kLimit = 0.891f;  // -1 dBFS
constexpr float kPiF = 3.14159265f;
constexpr float kFadeStep = 1.0f / (0.3f * kAudioRate);  // late music fades in over 0.3 s
constexpr size_t kMaxWaiting = 1u << 16;  // beyond it only parameter changes are dropped

// 20 dB gives 10 and -20 dB gives 0.1; the silent level and below give exactly 0 rather than a
// tiny gain.
float dbToGain(float db) {
    return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

// 4-point Hermite interpolation between b and c.
inline float hermite(float a, float b, float c, float d, float t) {
    // The curve gives b at t = 0 and c at t = 1, and its slope at b is half of c - a, so
    // neighbouring pieces join smoothly.
    const float c1 = 0.5f * (c - a);
    const float c2 = a - 2.5f * b + 2.0f * c - 0.5f * d;
    const float c3 = 0.5f * (d - a) + 1.5f * (b - c);
    return ((c3 * t + c2) * t + c1) * t + b;
}

}  // namespace

AudioMixer::AudioMixer() {
    for (auto& e : endedSeq_) e.store(0);
    for (auto& p : playFrame_) p.store(0);
    retired_.reserve(256);
    waiting_.reserve(kQueueSize);
}

AudioMixer::~AudioMixer() = default;

// Takes the lowest free slot, or returns -1 when all are in use. No command is sent: the output
// side learns of the voice when it plays.
int AudioMixer::acquireVoice() {
    for (int i = 0; i < kMaxVoices; ++i)
        if (!slots_[static_cast<size_t>(i)].used) {
            slots_[static_cast<size_t>(i)].used = true;
            return i;
        }
    return -1;
}

void AudioMixer::releaseVoice(int voice) {
    if (voice < 0 || voice >= kMaxVoices) return;
    // Must run first, so that its command is counted in issued_ below. The slot can be taken again
    // at once, since the queue keeps this stop ahead of any later play.
    stop(voice);
    Slot& s = slots_[static_cast<size_t>(voice)];
    // Free once the output thread has taken every command so far, the stop included.
    if (s.clip) retired_.push_back({std::move(s.clip), issued_});
    s.clip.reset();
    s.used = false;
}

void AudioMixer::flushWaiting() {
    if (waiting_.empty()) return;
    // This side alone writes head_, so a relaxed read is enough. tail_ is read with acquire so
    // that an entry is reused only after the output side has finished with it.
    uint64_t h = head_.load(std::memory_order_relaxed);
    const uint64_t t = tail_.load(std::memory_order_acquire);
    size_t n = 0;
    while (n < waiting_.size() && h - t < kQueueSize) queue_[h++ % kQueueSize] = waiting_[n++];
    // Published after the entries are written; the release pairs with the acquire in drain, which
    // therefore never sees a half-written command.
    head_.store(h, std::memory_order_release);
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<ptrdiff_t>(n));
}

void AudioMixer::push(const Command& c) {
    flushWaiting();
    // head_ and tail_ count up without wrapping to the queue size; the modulo is applied only when
    // indexing. Head 10 and tail 7 mean three commands unread.
    const uint64_t h = head_.load(std::memory_order_relaxed);
    if (!waiting_.empty() || h - tail_.load(std::memory_order_acquire) >= kQueueSize) {
        // The output thread is behind: the command waits its turn (in order) rather than being
        // lost; a stop that never arrived would leave a voice playing a freed clip. Only a
        // parameter change may go when an output that stopped for good has let far too many wait.
        if (waiting_.size() >= kMaxWaiting && c.op == Op::Params) return;
        if (waiting_.empty()) log::warning("audio: the output is behind; sound changes wait");
        waiting_.push_back(c);
        // Waiting commands are counted as well, because they reach the ring in the end. The
        // dropped parameter change is not, or issued_ would run ahead of what tail_ can reach and
        // retired clips would never be freed.
        ++issued_;
        return;
    }
    queue_[h % kQueueSize] = c;
    head_.store(h + 1, std::memory_order_release);
    ++issued_;
}

void AudioMixer::play(int voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                      bool loop, MixGroup group) {
    if (voice < 0 || voice >= kMaxVoices || !clip || clip->frames() == 0) return;
    Slot& s = slots_[static_cast<size_t>(voice)];
    // With 41 commands issued, the old clip is marked 42, the number of the play command about to
    // be pushed, and is freed once tail_ reaches 42.
    if (s.clip != clip) {
        // The old clip is read until the output thread takes this play command.
        if (s.clip) retired_.push_back({std::move(s.clip), issued_ + 1});
        s.clip = std::move(clip);
    }
    s.playing = true;
    s.paused = false;
    // A new number for each play keeps the reported end of an earlier one from being taken for the
    // end of this one.
    ++s.seq;
    // Zero is skipped because endedSeq_ starts at 0 and would make the voice look ended.
    if (s.seq == 0) s.seq = 1;
    Command c;
    c.op = Op::Play;
    c.voice = static_cast<uint16_t>(voice);
    c.seq = s.seq;
    // The command only borrows the clip; the slot, and later retired_, keeps it alive.
    c.clip = s.clip.get();
    c.volume = volume;
    c.pitch = pitch;
    c.loop = loop;
    c.group = static_cast<uint8_t>(group);
    push(c);
}

void AudioMixer::stop(int voice) {
    if (voice < 0 || voice >= kMaxVoices) return;
    Slot& s = slots_[static_cast<size_t>(voice)];
    // `playing` stays true after a clip ends by itself, so a stop may still be sent then; drain
    // ignores it on an idle voice.
    if (!s.playing) return;
    s.playing = false;
    s.paused = false;
    Command c;
    c.op = Op::Stop;
    c.voice = static_cast<uint16_t>(voice);
    push(c);
}

void AudioMixer::setPaused(int voice, bool paused) {
    if (voice < 0 || voice >= kMaxVoices) return;
    Slot& s = slots_[static_cast<size_t>(voice)];
    // A voice that was never started or has been stopped cannot be paused, and repeating the
    // current state sends nothing.
    if (!s.playing || s.paused == paused) return;
    s.paused = paused;
    Command c;
    c.op = paused ? Op::Pause : Op::Resume;
    c.voice = static_cast<uint16_t>(voice);
    push(c);
}

void AudioMixer::setVoiceParams(int voice, float volume, float pitch, bool loop, MixGroup group) {
    if (voice < 0 || voice >= kMaxVoices) return;
    // Sent even when the voice is not playing, which does no harm: the next play command
    // overwrites these values.
    Command c;
    c.op = Op::Params;
    c.voice = static_cast<uint16_t>(voice);
    c.volume = volume;
    c.pitch = pitch;
    c.loop = loop;
    c.group = static_cast<uint8_t>(group);
    push(c);
}

bool AudioMixer::isPlaying(int voice) const {
    if (voice < 0 || voice >= kMaxVoices) return false;
    const Slot& s = slots_[static_cast<size_t>(voice)];
    // The slot knows of stops and pauses at once, but of a natural end only when the output side
    // has stored this play's number.
    return s.playing && !s.paused &&
           endedSeq_[static_cast<size_t>(voice)].load(std::memory_order_acquire) != s.seq;
}

bool AudioMixer::isPaused(int voice) const {
    if (voice < 0 || voice >= kMaxVoices) return false;
    const Slot& s = slots_[static_cast<size_t>(voice)];
    return s.playing && s.paused;
}

void AudioMixer::setVolumeDb(MixGroup g, float db) {
    // Group values skip the queue. Each stands alone, so relaxed order is enough, and render picks
    // up the latest on its next call.
    groups_[idx(g)].volumeDb.store(std::clamp(db, kSilentDb, 20.0f), std::memory_order_relaxed);
}
void AudioMixer::setDuckDb(MixGroup g, float db) {
    // The upper limit of 0 dB means a duck can lower a group but never raise it.
    groups_[idx(g)].duckDb.store(std::clamp(db, kSilentDb, 0.0f), std::memory_order_relaxed);
}
void AudioMixer::setPitch(MixGroup g, float factor) {
    groups_[idx(g)].pitch.store(std::clamp(factor, 0.01f, 10.0f), std::memory_order_relaxed);
}
void AudioMixer::setLowpass(MixGroup g, float hz) {
    // The lower limit keeps the cut-off above zero, which the ratio used for the glide in render
    // depends on.
    groups_[idx(g)].lowpass.store(std::clamp(hz, 10.0f, kLowpassOpen), std::memory_order_relaxed);
}

void AudioMixer::collect() {
    // Lets waiting commands move on even in frames that push nothing new.
    flushWaiting();
    const uint64_t done = tail_.load(std::memory_order_acquire);
    // Clips are released here, on the caller's side, so the output thread does not spend time
    // freeing memory.
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                  [&](const Retired& r) { return r.after <= done; }),
                   retired_.end());
}

// Output thread
// -------------------------------------------------------------------------------------

void AudioMixer::drain() {
    uint64_t t = tail_.load(std::memory_order_relaxed);
    // The acquire makes the queue entries up to h visible. Commands pushed after this read wait
    // for the next call.
    const uint64_t h = head_.load(std::memory_order_acquire);
    for (; t < h; ++t) {
        const Command& c = queue_[t % kQueueSize];
        Voice& v = voices_[c.voice];
        switch (c.op) {
            case Op::Play:
                v.clip = c.clip;
                v.pos = 0;
                v.volume = c.volume;
                // A new play starts at its full volume; ramps are for later changes. Only a score
                // whose track is not there yet starts with fade 0.
                v.gain = c.volume;
                v.pitch = c.pitch;
                v.loop = c.loop;
                v.group = c.group;
                v.seq = c.seq;
                v.state = State::Playing;
                v.fade = c.clip->isScore() && !c.clip->track() ? 0.0f : 1.0f;
                break;
            case Op::Stop:
                // A paused voice makes no sound and can go idle at once. A playing one passes
                // through Stopping, so that the next block can ramp it down to zero without a
                // click.
                if (v.state == State::Paused)
                    v.state = State::Idle;
                else if (v.state == State::Playing)
                    v.state = State::Stopping;
                break;
            case Op::Pause:
                // A voice that is stopping or idle ignores the pause, so a late command cannot
                // bring it back.
                if (v.state == State::Playing) v.state = State::Paused;
                break;
            case Op::Resume:
                if (v.state == State::Paused) v.state = State::Playing;
                break;
            case Op::Params:
                // Sets only the target; runVoice ramps the gain to it over the next block.
                v.volume = c.volume;
                v.pitch = c.pitch;
                v.loop = c.loop;
                v.group = c.group;
                break;
        }
    }
    // Stored once after the whole batch. From here the game side may reuse the entries and free
    // the clips these commands replaced.
    tail_.store(t, std::memory_order_release);
}

namespace {
/// Samples of an ordinary clip, held in memory.
struct MemorySource {
    const float* data;
    int channels;
    float operator()(int64_t i, int c) const { return data[i * channels + c]; }
};
/// Samples of a rendered score, decoded a chunk at a time.
struct TrackSource {
    MusicTrack* track;
    float operator()(int64_t i, int c) const {
        // Frame kChunkFrames + 5 is frame 5 of chunk 1. Chunks are stereo, and the caller holds
        // the track's lock while it reads.
        const float* chunk = track->chunk(i / MusicTrack::kChunkFrames);
        return chunk[(i % MusicTrack::kChunkFrames) * 2 + c];
    }
};
struct NoSource {
    float operator()(int64_t, int) const { return 0; }
};
}  // namespace

// Moves one voice on by `frames` and, with kMix, adds its samples to the bus. Heard and unheard
// voices share the code for position, loop and end, so a clip ends on the same frame whether or
// not it is mixed.
template <bool kMix, class Source>
void AudioMixer::runVoice(int index, float* bus, int frames, float groupPitch, Source& source) {
    Voice& v = voices_[static_cast<size_t>(index)];
    const AudioClip& clip = *v.clip;
    const int ch = clip.channels;
    const int64_t total = clip.frames();
    const int64_t loopStart = std::clamp<int64_t>(clip.loopStart, 0, total);
    // A loop end that is not after the start, or lies past the clip, means the clip's end. With
    // 1000 frames, a start of 200 and an end of 800 the loop is 600 long; an end of 0 makes it
    // 800.
    const int64_t loopEnd =
        clip.loopEnd > loopStart && clip.loopEnd <= total ? clip.loopEnd : total;
    const int64_t loopLen = loopEnd - loopStart;
    const bool loop = v.loop && loopLen > 0;
    // Never negative, so a voice cannot run backwards; pitch 0 holds it in place.
    const double rate = static_cast<double>(std::max(0.0f, v.pitch * groupPitch));
    const float target = v.state == State::Stopping ? 0.0f : v.volume;
    // Spreads a volume change over the block: going from 1 to 0 in 64 frames takes 1/64 off per
    // frame.
    const float step = (target - v.gain) / static_cast<float>(frames);
    float gain = v.gain;
    float fade = v.fade;
    double pos = v.pos;
    // Interpolation reads one frame before the position and two after it. Past the loop end those
    // reads continue from the loop start, past the end of a clip that does not loop they give
    // silence, and before frame 0 they repeat the first frame.
    auto sample = [&](int64_t i, int c) -> float {
        if (loop) {
            if (i >= loopEnd) i -= loopLen;
        } else if (i >= total) {
            return 0.0f;
        }
        if (i < 0) i = 0;
        return source(i, c);
    };
    bool ended = false;
    for (int f = 0; f < frames; ++f) {
        if constexpr (kMix) {
            const auto i = static_cast<int64_t>(pos);
            const auto t = static_cast<float>(pos - static_cast<double>(i));
            gain += step;
            float l, r;
            // On a whole position the curve would return the sample itself, so the extra reads are
            // skipped. A clip at rate 1 stays on this path.
            if (t == 0.0f) {
                l = sample(i, 0);
                r = ch == 2 ? sample(i, 1) : l;
            } else {
                l = hermite(sample(i - 1, 0), sample(i, 0), sample(i + 1, 0), sample(i + 2, 0), t);
                r = ch == 2 ? hermite(sample(i - 1, 1), sample(i, 1), sample(i + 1, 1),
                                      sample(i + 2, 1), t)
                            : l;
            }
            if (fade < 1.0f) fade = std::min(1.0f, fade + kFadeStep);
            bus[2 * f] += l * gain * fade;
            bus[2 * f + 1] += r * gain * fade;
        }
        pos += rate;
        // Keeps the fraction when it wraps: 801.5 in a loop from 200 to 800 becomes 201.5. It
        // repeats because a fast rate can step over a short loop more than once.
        if (loop) {
            while (pos >= static_cast<double>(loopEnd)) pos -= static_cast<double>(loopLen);
        } else if (pos >= static_cast<double>(total)) {
            ended = true;
            break;
        }
    }
    v.pos = pos;
    v.gain = target;
    v.fade = fade;
    playFrame_[static_cast<size_t>(index)].store(static_cast<int64_t>(pos),
                                                 std::memory_order_relaxed);
    // Only a natural end reports its number. After a stop the game side has already cleared its
    // own flag.
    if (ended) {
        v.state = State::Idle;
        endedSeq_[static_cast<size_t>(index)].store(v.seq, std::memory_order_release);
    } else if (v.state == State::Stopping) {
        v.state = State::Idle;
    }
}

void AudioMixer::mixVoice(int index, float* bus, int frames, float groupPitch) {
    Voice& v = voices_[static_cast<size_t>(index)];
    const AudioClip& clip = *v.clip;
    if (!clip.isScore()) {
        MemorySource src{clip.data(), clip.channels};
        runVoice<true>(index, bus, frames, groupPitch, src);
        return;
    }
    // A score plays silent (moving on all the same) until its track is there, and while another
    // output decodes the same track.
    MusicTrack* track = clip.track();
    // try_lock keeps the output thread from waiting for another decoder.
    if (!track || !track->lock().try_lock()) {
        advanceVoice(index, frames, groupPitch);
        // Starting again from 0 lets the score return with the 0.3 s fade, 14,400 frames at 48
        // kHz, instead of cutting in.
        v.fade = 0;
        return;
    }
    TrackSource src{track};
    runVoice<true>(index, bus, frames, groupPitch, src);
    track->lock().unlock();
}

void AudioMixer::advanceVoice(int index, int frames, float groupPitch) {
    NoSource none;
    runVoice<false>(index, nullptr, frames, groupPitch, none);
}

// Does what render does to voices, in the same blocks, but makes no sound. It adds to
// framesRendered_ and not to framesMixed_.
void AudioMixer::advance(int frames) {
    drain();
    float groupPitch[kMixGroups];
    for (size_t g = 0; g < kMixGroups; ++g)
        groupPitch[g] = groups_[g].pitch.load(std::memory_order_relaxed);
    groupPitch[0] = 1;
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        for (int v = 0; v < kMaxVoices; ++v) {
            const Voice& voice = voices_[static_cast<size_t>(v)];
            if (voice.state != State::Playing && voice.state != State::Stopping) continue;
            advanceVoice(v, n, groupPitch[voice.group % kMixGroups]);
        }
        done += n;
    }
    framesRendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

void AudioMixer::render(float* out, int frames) {
    // Commands take effect at the start of a call, and group parameters are read once per call;
    // the ramps towards them then run block by block.
    drain();
    float bus[kMixGroups][kBlock * 2];
    float groupPitch[kMixGroups];
    float groupGain[kMixGroups];
    float groupCut[kMixGroups];
    for (size_t g = 0; g < kMixGroups; ++g) {
        groupPitch[g] = groups_[g].pitch.load(std::memory_order_relaxed);
        // Adding decibels multiplies gains: a volume of -6 dB ducked by -10 dB is -16 dB, a gain
        // of about 0.16. A sum below the silent level is raised to it and so gives exactly 0.
        groupGain[g] =
            dbToGain(std::max(kSilentDb, groups_[g].volumeDb.load(std::memory_order_relaxed) +
                                             groups_[g].duckDb.load(std::memory_order_relaxed)));
        groupCut[g] = groups_[g].lowpass.load(std::memory_order_relaxed);
    }
    groupPitch[0] = 1;  // the master group has no pitch of its own
    // The factor per frame that lets the limiter's envelope fall to about 37% in 0.15 s, 7,200
    // frames at 48 kHz.
    const float release = std::exp(-1.0f / (0.15f * static_cast<float>(kAudioRate)));
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        for (auto& b : bus) std::fill(b, b + n * 2, 0.0f);
        for (int v = 0; v < kMaxVoices; ++v) {
            const Voice& voice = voices_[static_cast<size_t>(v)];
            if (voice.state != State::Playing && voice.state != State::Stopping) continue;
            mixVoice(v, bus[voice.group < kMixGroups ? voice.group : 0], n,
                     groupPitch[voice.group % kMixGroups]);
        }
        float* master = bus[0];
        // Starts at 1 because bus 0 is the master itself: its voices are already in place and get
        // no group filter or gain.
        for (size_t g = 1; g < kMixGroups; ++g) {
            GroupState& s = state_[g];
            float* b = bus[g];
            // Low-pass: the cut-off glides to its target in a few milliseconds; the filter fades
            // in when engaged and out when opened again, so neither clicks.
            const float target = groupCut[g];
            // Covers a quarter of the remaining distance in octaves per block: from 22000 Hz
            // towards 220 Hz the first step lands near 6957 Hz. The snap below ends a glide that
            // would otherwise only creep closer.
            s.cutoff *= std::pow(target / s.cutoff, 0.25f);
            if (std::fabs(s.cutoff - target) < 0.5f) s.cutoff = target;
            // When the filter is opened again it stays engaged until the glide has passed 20000
            // Hz, so it fades out when it hardly changes the sound.
            const bool engaged = target < kLowpassOpen || s.cutoff < 20000.0f;
            const float wetTarget = engaged ? 1.0f : 0.0f;
            const float wet0 = s.wet;
            // A quarter per block makes the full fade last four blocks, 256 frames or about 5 ms.
            if (wetTarget > s.wet)
                s.wet = std::min(1.0f, s.wet + 0.25f);
            else if (wetTarget < s.wet)
                s.wet = std::max(0.0f, s.wet - 0.25f);
            // Testing both ends of the step lets the last block of a fade-out run down to 0.
            if (wet0 > 0 || s.wet > 0) {
                // The cut-off is held below half the sample rate, where the tangent would grow
                // without limit.
                const float gc =
                    std::tan(kPiF * std::min(s.cutoff, 0.49f * static_cast<float>(kAudioRate)) /
                             static_cast<float>(kAudioRate));
                // The square root of 2 as damping gives a flat response up to the cut-off, with no
                // peak.
                const float k = 1.41421356f;
                const float a1 = 1 / (1 + gc * (gc + k)), a2 = gc * a1, a3 = gc * a2;
                const float wstep = (s.wet - wet0) / static_cast<float>(n);
                float w = wet0;
                for (int f = 0; f < n; ++f) {
                    w += wstep;
                    for (int c = 0; c < 2; ++c) {
                        const float x = b[2 * f + c];
                        const float v3 = x - s.ic2[c];
                        const float v1 = a1 * s.ic1[c] + a2 * v3;
                        const float v2 = s.ic2[c] + a2 * s.ic1[c] + a3 * v3;
                        s.ic1[c] = 2 * v1 - s.ic1[c];
                        s.ic2[c] = 2 * v2 - s.ic2[c];
                        b[2 * f + c] = x + (v2 - x) * w;
                    }
                }
                // Clears the filter's memory so that the next time it engages it does not start
                // from old sound.
                if (s.wet == 0) s.ic1[0] = s.ic1[1] = s.ic2[0] = s.ic2[1] = 0;
            }
            // Ramps from the gain the last block ended on, so volume changes and ducks do not
            // click.
            const float gstep = (groupGain[g] - s.gain) / static_cast<float>(n);
            float gain = s.gain;
            for (int f = 0; f < n; ++f) {
                gain += gstep;
                master[2 * f] += b[2 * f] * gain;
                master[2 * f + 1] += b[2 * f + 1] * gain;
            }
            s.gain = groupGain[g];
        }
        // Limiter: instant attack, 150 ms release, so the output never passes -1 dBFS.
        float* o = out + static_cast<ptrdiff_t>(done) * 2;
        for (int f = 0; f < n; ++f) {
            float l = master[2 * f], r = master[2 * f + 1];
            // Has to happen before the envelope: an infinite peak would never decay there and
            // would mute the output for good.
            if (!std::isfinite(l)) l = 0;
            if (!std::isfinite(r)) r = 0;
            const float peak = std::max(std::fabs(l), std::fabs(r));
            // Both channels share one gain, which keeps the stereo balance. A peak of 2.0 gives
            // 0.891 / 2 = 0.4455, so that sample leaves at 0.891, and the envelope then decays so
            // the gain recovers gradually.
            limiterEnv_ = std::max(peak, limiterEnv_ * release);
            const float g = limiterEnv_ > kLimit ? kLimit / limiterEnv_ : 1.0f;
            o[2 * f] = std::clamp(l * g, -1.0f, 1.0f);
            o[2 * f + 1] = std::clamp(r * g, -1.0f, 1.0f);
        }
        done += n;
    }
    framesMixed_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    framesRendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace vesper

/*
 * Turns sound files into AudioClip objects at 48 kHz. WAV and OGG bytes are decoded and pass
 * through convert(), sound descriptions are synthesised at load, and scores are checked at load
 * but rendered only on request. Both loaders registered by addAudioLoaders go through loadFrom,
 * which picks the path by the file extension it finds. A score clip then moves through an atomic
 * state, from idle to started and on to ready or failed, and prepareSoon lets one caller at most
 * start that work. Decoded clips carry their samples from the start and never use the state.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/audio/MusicCache.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/Score.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace vesper {

// Both are defined here because the header only forward-declares MusicTrack, and the unique_ptr
// member needs the complete type to delete it.
AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

void AudioClip::prepareSoon() {
    if (!isScore()) return;
    int idle = kIdle;
    // Of several callers only the one that swaps idle for started goes on. The rest return here,
    // also after a failure, so a failed score is not tried again.
    if (!state_.compare_exchange_strong(idle, kStarted, std::memory_order_acq_rel)) return;
    // The lock yields an owning pointer to hand to the music thread. It is empty for a clip on the
    // stack or in a unique_ptr, which therefore renders before this call returns.
    if (auto self = weak_from_this().lock())
        prepareOnMusicThread(std::move(self));
    else
        renderPendingNow();
}

bool AudioClip::prepare() {
    if (!isScore()) return true;
    prepareSoon();
    // Each wait sleeps until the state differs from the value last read, so the loop reloads and
    // checks again: started still blocks, ready and failed both end it.
    for (int s = state_.load(std::memory_order_acquire); s < kReady;
         s = state_.load(std::memory_order_acquire))
        state_.wait(s, std::memory_order_acquire);
    return !failed();
}

void AudioClip::renderPendingNow() {
    // Only this thread touches the score's text from here on: the state was set to started by
    // the thread that asked, and nobody reads the text after that.
    std::string err;
    auto t = renderScoreCached(cacheDir, pendingScore, pendingLabel, name, err);
    // frames() has been answering with scoreFrames since load, so a track of another length would
    // contradict positions already worked out from it. It is dropped and the clip fails instead.
    if (t && t->frames() != scoreFrames) {
        err = pendingLabel + ": the rendered track has another length than its check said";
        t.reset();
    }
    if (t) {
        trackOwner_ = std::move(t);
        // The order matters: the owner is filled first, then the pointer, then the state. A thread
        // that reads kReady with acquire is thereby sure to get a non-null track().
        track_.store(trackOwner_.get(), std::memory_order_release);
        state_.store(kReady, std::memory_order_release);
    } else {
        log::error(err);
        state_.store(kFailed, std::memory_order_release);
    }
    // Needed on failure as well as success, since prepare() may be sleeping on the state in either
    // case.
    state_.notify_all();
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels,
                                                  std::vector<float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = channels;
    c->samples = std::move(samples);
    c->loopStart = 0;
    c->loopEnd = c->frames();
    return c;
}

namespace {

/// Changes the rate of interleaved samples to kAudioRate (4-point Hermite interpolation).
void resample(std::vector<float>& s, int channels, int rate) {
    const auto inFrames = static_cast<int64_t>(s.size()) / channels;
    // The length scales by the ratio of the rates: 44100 frames at 44100 Hz become 48000. Empty
    // input gives 0 output frames, so at() is never called with an empty range to clamp to.
    const auto outFrames = static_cast<int64_t>(static_cast<double>(inFrames) * kAudioRate / rate);
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    auto at = [&](int64_t i, int c) {
        // Clamping repeats the first and last frame, because the curve needs one neighbour before
        // and two after the position.
        return s[static_cast<size_t>(std::clamp<int64_t>(i, 0, inFrames - 1) * channels + c)];
    };
    const double step = static_cast<double>(rate) / kAudioRate;
    for (int64_t f = 0; f < outFrames; ++f) {
        const double pos = static_cast<double>(f) * step;
        const auto i = static_cast<int64_t>(pos);
        const auto t = static_cast<float>(pos - static_cast<double>(i));
        for (int c = 0; c < channels; ++c) {
            const float a = at(i - 1, c), b = at(i, c), d = at(i + 1, c), e = at(i + 2, c);
            // The curve passes through b at t = 0 and d at t = 1. For a, b, d, e = 0, 0, 1, 1 the
            // coefficients are c1 = 0.5, c2 = 1.5 and c3 = -1, which gives 0.5 at t = 0.5.
            const float c1 = 0.5f * (d - a), c2 = a - 2.5f * b + 2.0f * d - 0.5f * e,
                        c3 = 0.5f * (e - a) + 1.5f * (b - d);
            out[static_cast<size_t>(f * channels + c)] = ((c3 * t + c2) * t + c1) * t + b;
        }
    }
    s = std::move(out);
}

/// Converts raw samples of any SDL format, channel count and rate to float at kAudioRate.
bool convert(SDL_AudioFormat format, int channels, int rate, const void* data, int bytes,
             const std::string& label, AudioClip& out, std::string& error) {
    if (channels < 1 || rate < 1000 || rate > 384000) {
        error = label + ": unsupported layout (" + std::to_string(channels) + " channels at " +
                std::to_string(rate) + " Hz)";
        return false;
    }
    // Mono stays mono; 2 channels or more come out as stereo, so a 6-channel file is folded down
    // by SDL.
    const int outChannels = channels == 1 ? 1 : 2;
    // SDL converts the format and the channels; the rate we change ourselves (SDL 2's stream
    // resampler drops the end of short sounds).
    SDL_AudioStream* stream =
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                           static_cast<Uint8>(outChannels), rate);
    if (!stream) {
        error = label + ": cannot convert the samples (" + SDL_GetError() + ")";
        return false;
    }
    // The flush marks the end of the input, so that samples the stream still holds back become
    // available to the reads below.
    if (SDL_AudioStreamPut(stream, data, bytes) != 0 || SDL_AudioStreamFlush(stream) != 0) {
        error = label + ": cannot convert the samples (" + SDL_GetError() + ")";
        SDL_FreeAudioStream(stream);
        return false;
    }
    out.samples.clear();
    std::vector<float> chunk(16384);
    for (;;) {
        const int got = SDL_AudioStreamGet(stream, chunk.data(),
                                           static_cast<int>(chunk.size() * sizeof(float)));
        if (got < 0) {
            error = label + ": cannot convert the samples (" + SDL_GetError() + ")";
            SDL_FreeAudioStream(stream);
            return false;
        }
        if (got == 0) break;
        // SDL counts in bytes, so 4096 bytes received append 1024 floats.
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + got / static_cast<int>(sizeof(float)));
    }
    SDL_FreeAudioStream(stream);
    if (rate != kAudioRate) resample(out.samples, outChannels, rate);
    out.channels = outChannels;
    out.loopStart = 0;
    // frames() divides the sample count by channels, so the loop end can be taken only after both
    // have their final values.
    out.loopEnd = out.frames();
    if (out.frames() == 0) {
        error = label + ": the file holds no sound";
        return false;
    }
    return true;
}

/// A sound rendered from its description; shared by every world of the process while
/// sharingDecodedAssets(): the same text renders the same samples, and nothing changes a clip's
/// samples once it is made.
std::shared_ptr<void> renderedSound(const std::string& name, const std::string& text,
                                    const std::string& label, std::string& err) {
    constexpr size_t kMostKept = 256;  // more than the game's sounds; edited ones are not kept
    if (!sharingDecodedAssets()) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        return renderSoundDescription(text, label, *clip, err) ? clip : nullptr;
    }
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> kept;
    // The name belongs to the key because the shared clip carries it: two sounds with equal text
    // but different names must not get the same object.
    const std::string key = name + '\n' + text;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = kept.find(key); it != kept.end()) return it->second;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    if (!renderSoundDescription(text, label, *clip, err)) return nullptr;
    // The lock is not held while rendering, so two threads may render the same sound at once.
    // try_emplace then keeps the first and gives it to both. Once 256 are kept, further clips are
    // returned unshared.
    std::lock_guard<std::mutex> lock(mutex);
    if (kept.size() >= kMostKept) return clip;
    return kept.try_emplace(key, std::move(clip)).first->second;
}

/// Reads folder/NAME with the first extension that exists.
std::shared_ptr<void> loadFrom(Assets& a, const std::string& folder, const std::string& kind,
                               const std::string& name, const std::string& cacheDir,
                               std::string& err) {
    if (!checkAssetName(kind, name, err)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    const std::string base = folder + "/" + name;
    // A .json wins over a recording of the same name, and .wav wins over .ogg.
    if (a.exists(base + ".json")) {
        std::string text;
        if (!a.readText(base + ".json", text, err)) return nullptr;
        const std::string label = base + ".json";
        if (kind == "music") {
            if (!renderScore(text, label, *clip, err, false)) return nullptr;
            // The text is moved only after the check above has used it. From here the clip owns
            // everything renderPendingNow needs: text, label and cache folder.
            clip->pendingScore = std::move(text);
            clip->pendingLabel = label;
            clip->cacheDir = cacheDir;
            // Rendered (or read from the cache) on the music thread when first played: a scene
            // that names several tracks pays only for the one it plays.
            return clip;
        }
        return renderedSound(name, text, label, err);
    }
    for (const char* ext : {".wav", ".ogg"}) {
        const std::string file = base + ext;
        if (!a.exists(file)) continue;
        std::vector<unsigned char> bytes;
        if (!a.readBytes(file, bytes, err)) return nullptr;
        const bool ok =
            ext[1] == 'w' ? decodeWav(bytes, file, *clip, err) : decodeOgg(bytes, file, *clip, err);
        // The first file that exists decides the result: if a .wav cannot be decoded, the .ogg
        // beside it is not tried.
        return ok ? clip : nullptr;
    }
    err = kind + " '" + name + "': no " + base + ".json, .wav or .ogg in the assets folder";
    return nullptr;
}

}  // namespace

bool decodeWav(const std::vector<unsigned char>& bytes, const std::string& label, AudioClip& out,
               std::string& error) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close rw itself, on failure too, so only buf is left to free.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = label + ": not a WAV file we can read (" + SDL_GetError() + ")";
        return false;
    }
    const bool ok = convert(spec.format, spec.channels, spec.freq, buf, static_cast<int>(len),
                            label, out, error);
    SDL_FreeWAV(buf);
    return ok;
}

bool decodeOgg(const std::vector<unsigned char>& bytes, const std::string& label, AudioClip& out,
               std::string& error) {
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    // Returns frames per channel, and pcm is malloc'd memory that this function must free. The
    // byte count below follows from 16-bit samples: 1000 stereo frames are 1000 * 2 * 2 = 4000
    // bytes.
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &rate, &pcm);
    if (frames <= 0 || !pcm) {
        error = label + ": not an OGG Vorbis file we can read";
        std::free(pcm);
        return false;
    }
    const bool ok =
        convert(AUDIO_S16SYS, channels, rate, pcm, frames * channels * 2, label, out, error);
    std::free(pcm);
    return ok;
}

std::shared_ptr<AudioClip> loadClip(Assets& assets, std::string_view ref, std::string& error) {
    const bool music = ref.rfind("music:", 0) == 0;
    // The cast from void relies on both loaders creating AudioClip objects. A reference without
    // the music prefix, such as a bare "jump", goes to the sound loader.
    return std::static_pointer_cast<AudioClip>(
        assets.loadAny(music ? "music" : "sound", ref, error));
}

void addAudioLoaders(Assets& assets, const std::string& musicCacheDir) {
    assets.addLoader("sound", [](Assets& a, const std::string& name, std::string& err) {
        return loadFrom(a, "sounds", "sound", name, {}, err);
    });
    assets.addLoader("music",
                     [musicCacheDir](Assets& a, const std::string& name, std::string& err) {
                         // The folder is captured by copy, so the loader does not depend on the
                         // caller's string.
                         return loadFrom(a, "music", "music", name, musicCacheDir, err);
                     });
}

bool FieldTraits<AssetRef<AudioClip>>::load(AssetRef<AudioClip>& out, const Json& v,
                                            LoadContext& ctx, std::string& err) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        out = {};
        return true;
    }
    // Anything but a string becomes "" here, so the prefix tests can run before the type is
    // rejected below.
    const std::string ref = v.is_string() ? v.get<std::string>() : "";
    const bool music = ref.rfind("music:", 0) == 0;
    if (!v.is_string() ||
        (!music && ref.find(':') != std::string::npos && ref.rfind("sound:", 0) != 0)) {
        err = "expected a clip \"sound:NAME\" or \"music:NAME\", got " + detail::describe(v);
        return false;
    }
    if (!ctx.world) {
        err = "asset reference outside a world";
        return false;
    }
    // Stored before loading, so the field still names its clip when the load fails and asset is
    // null.
    out.ref = ref;
    out.asset = loadClip(ctx.world->assets(), ref, err);
    return static_cast<bool>(out.asset);
}

}  // namespace vesper

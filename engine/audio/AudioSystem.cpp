/*
 * Links the sources of the world to the mixer and moves the mix on with the frames. Sources add
 * and remove themselves; endFrame syncs those that hold a voice, lets the mixer free old clips and
 * then, with no device open, mixes the frame's share of audio for the recorder and the tap. With a
 * device open it stops before that step, since the audio thread mixes instead. beginFrame follows
 * the pause of the world, and the named parameters go straight to the mixer's groups.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace vesper {

AudioSystem::AudioSystem(bool useDevice) {
    // One second of interleaved stereo, which is also the largest piece endFrame mixes at once;
    // longer frames take several pieces.
    block_.resize(static_cast<size_t>(kAudioRate) * 2);
    sources_.reserve(256);
    heldVoices_.reserve(kMaxVoices);
    if (useDevice) {
        std::string err;
        if (!device_.open(mixer_, err)) log::warning(err + "; sound is mixed without an output");
    }
}

AudioSystem::~AudioSystem() {
    // The audio thread has to stop before the mixer it reads is destroyed.
    device_.close();
    std::string err;
    if (!finishRecording(err)) log::error(err);
}

// An empty name means the master output. On false, `out` is left as it was, so callers must not
// read it.
bool AudioSystem::groupByName(std::string_view name, MixGroup& out) {
    if (name == "Music")
        out = MixGroup::Music;
    else if (name == "Effects")
        out = MixGroup::Effects;
    else if (name.empty() || name == "Master")
        out = MixGroup::Master;
    else
        return false;
    return true;
}

namespace {
enum class Param { Volume, Pitch, Lowpass, None };
// Names are case-sensitive, and "Pitch" exists for Music alone.
Param paramOf(MixGroup g, std::string_view p) {
    if (p == "volume") return Param::Volume;
    if (p == "Lowpass") return Param::Lowpass;
    if (p == "Pitch" && g == MixGroup::Music) return Param::Pitch;
    return Param::None;
}
}  // namespace

bool AudioSystem::setFloat(std::string_view mixer, std::string_view param, float value) {
    MixGroup g;
    // The order of the tests matters: g has a value only once groupByName succeeds. Master is a
    // known group but exposes no parameters.
    const Param p =
        groupByName(mixer, g) && g != MixGroup::Master ? paramOf(g, param) : Param::None;
    // A NaN has to be refused here, because the mixer's std::clamp would let it through.
    if (p == Param::None || !std::isfinite(value)) {
        log::warning("AudioSystem: mixer '" + std::string(mixer) + "' has no exposed parameter '" +
                     std::string(param) + "'" +
                     (std::isfinite(value) ? "" : " (or the value is not a number)"));
        return false;
    }
    switch (p) {
        case Param::Volume:
            mixer_.setVolumeDb(g, value);
            break;
        case Param::Pitch:
            mixer_.setPitch(g, value);
            break;
        case Param::Lowpass:
            mixer_.setLowpass(g, value);
            break;
        case Param::None:
            break;
    }
    return true;
}

bool AudioSystem::getFloat(std::string_view mixer, std::string_view param, float& value) const {
    MixGroup g;
    const Param p =
        groupByName(mixer, g) && g != MixGroup::Master ? paramOf(g, param) : Param::None;
    switch (p) {
        case Param::Volume:
            value = mixer_.volumeDb(g);
            return true;
        case Param::Pitch:
            value = mixer_.pitch(g);
            return true;
        case Param::Lowpass:
            value = mixer_.lowpass(g);
            return true;
        case Param::None:
            break;
    }
    return false;
}

bool AudioSystem::recordTo(const std::string& path, std::string& error) {
    // endFrame returns before it reaches the recorder while a device is open, so a recording would
    // stay empty.
    if (device_.isOpen()) {
        error = "--audio-out records the mix of headless runs only";
        return false;
    }
    return recorder_.open(path, error);
}

bool AudioSystem::finishRecording(std::string& error) {
    return recorder_.finish(error);
}

void AudioSystem::add(AudioSource* s) {
    sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it != sources_.end()) sources_.erase(it);
}

void AudioSystem::sync(AudioSource& s) {
    // The name is looked up again only when it changes, or before the first sync, when sentGroup_
    // is still -1.
    if (s.output != s.lastGroupName_ || s.sentGroup_ < 0) {
        s.lastGroupName_ = s.output;
        MixGroup g;
        if (!groupByName(s.output, g)) {
            if (!s.warnedGroup_)
                log::warning("AudioSource on '" + s.gameObject().path() + "': no mixer group '" +
                             s.output + "' (Music, Effects); it plays straight to the output");
            s.warnedGroup_ = true;
            g = MixGroup::Master;
        }
        s.group_ = static_cast<int>(g);
    }
    // The volume is clamped before the distance is applied: a volume of 3 becomes 2, and at half
    // of maxDistance 1 is sent. A value that is not finite counts as silence, and for the pitch
    // below as normal speed.
    const float volume =
        std::clamp(std::isfinite(s.volume) ? s.volume : 0.0f, 0.0f, 2.0f) * distanceGain(s);
    const float pitch = std::clamp(std::isfinite(s.pitch) ? s.pitch : 1.0f, 0.0f, 8.0f);
    const bool changed = volume != s.sentVolume_ || pitch != s.sentPitch_ ||
                         s.loop != s.sentLoop_ || s.group_ != s.sentGroup_;
    // Stored even when no voice is held, because play() reads these fields right after the sync.
    s.sentVolume_ = volume;
    s.sentPitch_ = pitch;
    s.sentLoop_ = s.loop;
    s.sentGroup_ = s.group_;
    if (changed && s.voice_ >= 0)
        mixer_.setVoiceParams(s.voice_, volume, pitch, s.loop, static_cast<MixGroup>(s.group_));
}

float AudioSystem::distanceGain(const AudioSource& s) {
    // Written as a negation so that a NaN distance also means heard everywhere.
    if (!(s.maxDistance > 0)) return 1;
    const int64_t frame = world().time().frameCount;
    // The first source with a maxDistance to ask in a frame looks the camera up; the others reuse
    // that position, so a camera that moves later in the frame counts from the next one.
    if (listenerFrame_ != frame) {
        listenerFrame_ = frame;
        const GameObject* cam = world().findWithTag("MainCamera");
        hasListener_ = cam != nullptr;
        if (cam) {
            const Vec3 p = cam->transform().position();
            listenerX_ = p.x;
            listenerY_ = p.y;
        }
    }
    if (!hasListener_) return 1;
    const Vec3 p = s.transform().position();
    const float d = std::hypot(p.x - listenerX_, p.y - listenerY_);
    // Depth plays no part. With maxDistance 20, a source 5 units away gets 1 - 5/20 = 0.75, and
    // one 30 units away is clamped to 0.
    return std::clamp(1.0f - d / s.maxDistance, 0.0f, 1.0f);
}

void AudioSystem::setOutputPaused(bool paused) {
    if (paused == outputPaused_) return;
    outputPaused_ = paused;
    device_.setPaused(paused);
}

void AudioSystem::beginFrame() {
    // A pause of the world holds the effects where they are (a turret's hum, a car's engine) and
    // lowers the music, which plays on under the menu.
    const bool hold = world().paused();
    // Only a change of the pause state does any work, so the list of held voices is built once per
    // pause.
    if (hold == effectsHeld_) return;
    effectsHeld_ = hold;
    // The duck is kept apart from the group's volume, so a volume the game sets during the pause
    // survives it.
    mixer_.setDuckDb(MixGroup::Music, hold ? kPauseDuckDb : 0);
    if (hold) {
        heldVoices_.clear();
        // Voices the game had paused itself are not playing here, so they stay off the list and
        // are not resumed by mistake.
        for (AudioSource* s : sources_)
            if (s->voice_ >= 0 && s->group_ != static_cast<int>(MixGroup::Music) &&
                mixer_.isPlaying(s->voice_)) {
                mixer_.setPaused(s->voice_, true);
                heldVoices_.push_back(s->voice_);
            }
    } else {
        for (int v : heldVoices_) mixer_.setPaused(v, false);
        heldVoices_.clear();
    }
}

void AudioSystem::endFrame() {
    // Comes before the mix so that this frame's field edits are heard in this frame's audio.
    for (AudioSource* s : sources_)
        if (s->voice_ >= 0) sync(*s);
    mixer_.collect();
    if (device_.isOpen()) return;
    // Mix this frame's share of audio, carrying the fraction of a frame to the next one.
    pendingFrames_ += static_cast<double>(world().time().deltaTime) * kAudioRate;
    // At 48 kHz a frame of 16.7 ms is worth 801.6 audio frames: 801 are mixed now and 0.6 is
    // carried over, so the mix does not drift from game time.
    auto frames = static_cast<int64_t>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(frames);
    // The mixer is not run, so voices keep their positions, while the zeros written keep the
    // recording as long as the time that passed.
    if (outputPaused_) {
        // Away in the background: time passes, nothing plays.
        std::fill(block_.begin(), block_.end(), 0.0f);
        for (int64_t left = frames; left > 0;) {
            const int n = static_cast<int>(std::min<int64_t>(left, block_.size() / 2));
            if (recorder_.isOpen()) recorder_.write(block_.data(), n);
            if (tap_) tap_(block_.data(), n);
            left -= n;
        }
        return;
    }
    const int64_t chunk = static_cast<int64_t>(block_.size() / 2);
    const bool heard = hearsInStep();
    while (frames > 0) {
        const int n = static_cast<int>(std::min(frames, chunk));
        if (!heard) {
            // Moves positions on and ends clips without computing a sample.
            mixer_.advance(n);
        } else {
            mixer_.render(block_.data(), n);
            if (recorder_.isOpen()) recorder_.write(block_.data(), n);
            if (tap_) tap_(block_.data(), n);
        }
        frames -= n;
    }
}

}  // namespace vesper

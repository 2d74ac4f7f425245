/*
 * Drives one mixer voice from the component's fields. awake finds the AudioSystem and joins its
 * list; until then the playback calls do nothing. The first play that gets past its checks takes a
 * voice, and the source keeps that index through stop, pause and later plays until onDestroy gives
 * it back. play sends the values AudioSystem::sync has just worked out, and the system repeats
 * that sync at the end of each frame while a voice is held.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("output", &AudioSource::output)
        .field("maxDistance", &AudioSource::maxDistance)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause);
}

void AudioSource::awake() {
    system_ = world().system<AudioSystem>();
    if (system_) system_->add(this);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (!system_) return;
    if (voice_ >= 0) system_->mixer().releaseVoice(voice_);
    voice_ = -1;
    // The system's list holds plain pointers and is walked every frame, so the source must leave
    // it before it goes away.
    system_->remove(this);
    system_ = nullptr;
}

void AudioSource::play() {
    if (!system_ || !clip) return;
    // A score still rendering plays silent and fades in when it arrives; a recorded mix waits
    // for it, so that the recording is the same every time.
    if (clip->pending()) {
        if (system_->hearsInStep()) {
            if (!clip->prepare()) return;
        } else {
            clip->prepareSoon();
        }
    }
    if (clip->failed()) return;
    if (voice_ < 0) {
        voice_ = system_->mixer().acquireVoice();
        if (voice_ < 0) {
            log::warning("AudioSource on '" + gameObject().path() +
                         "': every voice is busy, the sound is dropped");
            return;
        }
    }
    // Must come before play: it clamps volume and pitch, applies the distance and resolves the
    // group name into the sent fields that the next call passes on.
    system_->sync(*this);
    system_->mixer().play(voice_, clip.asset, sentVolume_, sentPitch_, sentLoop_,
                          static_cast<MixGroup>(sentGroup_));
}

void AudioSource::stop() {
    if (system_ && voice_ >= 0) system_->mixer().stop(voice_);
}

void AudioSource::pause() {
    if (system_ && voice_ >= 0) system_->mixer().setPaused(voice_, true);
}

void AudioSource::unPause() {
    if (system_ && voice_ >= 0) system_->mixer().setPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    return system_ && voice_ >= 0 && system_->mixer().isPlaying(voice_);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
    // The voice stays held, so the next play() changes the clip on the same voice.
    stop();
    clip.asset = std::move(c);
    clip.ref.clear();
}

}  // namespace vesper

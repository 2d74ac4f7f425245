/*
 * Switches between three music tracks and forwards pitch and low-pass values to the audio mixers.
 * The instance is set on waking and its object is carried across scene loads, so callers in later
 * scenes reach the same tracks.
 */
#include "game/frontend/audiomanager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void audiomanager::reflect(TypeBuilder<audiomanager>& t) {
    t.field("audioBGMMixer", &audiomanager::audioBGMMixer)
        .field("audioSFXMixer", &audiomanager::audioSFXMixer)
        .field("audio01", &audiomanager::audio01)
        .field("audio02", &audiomanager::audio02)
        .field("audio03", &audiomanager::audio03)
        .op("SongPlay", &audiomanager::SongPlay)
        .op("SetBGMPitch", &audiomanager::SetBGMPitch)
        .op("SetLowpass", &audiomanager::SetLowpass)
        .op("SetSFXLowpass", &audiomanager::SetSFXLowpass);
}

void audiomanager::awake() {
    instance = this;
    world().keepAcrossLoads(gameObject());
}

void audiomanager::onDestroy() {
    // Lets go of the slot only if it still holds this copy, so destroying an older one leaves a
    // newer instance in place.
    instance.clearIf(this);
}

void audiomanager::SongPlay(int num) {
    if (num < 1 || num > 3) return;
    AudioSource* const tracks[] = {audio01, audio02, audio03};
    // Track numbers start at 1 and indices at 0: num 2 plays audio02 at i = 1 and stops the other
    // two.
    for (int i = 0; i < 3; ++i) {
        AudioSource* track = tracks[i];
        if (!track) continue;
        if (i == num - 1)
            track->play();
        else
            track->stop();
    }
}

void audiomanager::SetBGMPitch(float pitch) {
    setMixer(audioBGMMixer, "Pitch", pitch);
}

void audiomanager::SetLowpass(float lowpass) {
    setMixer(audioBGMMixer, "Lowpass", lowpass);
}

void audiomanager::SetSFXLowpass(float lowpass) {
    setMixer(audioSFXMixer, "Lowpass", lowpass);
}

void audiomanager::setMixer(const std::string& mixer, const char* param, float value) {
    if (auto* audio = world().system<AudioSystem>()) audio->setFloat(mixer, param, value);
}

}  // namespace vesper

/*
 * Plays an AudioMixer through SDL's default output: open() starts the device, whose callback then
 * pulls stereo float frames from the mixer. The callback holds a bare pointer to the mixer, which
 * must therefore outlive the device until close().
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace vesper {

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(AudioMixer& mixer, std::string& error) {
    if (!initialised_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("audio: cannot start SDL audio (") + SDL_GetError() + ")";
            return false;
        }
        // Remembered apart from the device: if opening it fails below, a retry does not start SDL
        // audio twice and close() still shuts it down.
        initialised_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &AudioDevice::callback;
    want.userdata = &mixer;
    // No changes allowed: SDL converts if the hardware wants another layout.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = std::string("audio: cannot open an output device (") + SDL_GetError() + ")";
        return false;
    }
    // SDL opens devices paused, so the callback starts running only now.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::setPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        device_ = 0;
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }
}

const char* AudioDevice::driverName() const {
    const char* n = SDL_GetCurrentAudioDriver();
    return n ? n : "none";
}

void AudioDevice::callback(void* user, unsigned char* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // A stereo float frame takes 8 bytes, so 4096 bytes ask for 512 frames.
    mixer->render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace vesper

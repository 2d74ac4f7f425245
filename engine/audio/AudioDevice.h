#pragma once
// The SDL output: float, stereo, 48 kHz, mixed by an AudioMixer on SDL's audio thread.
#include <string>

namespace vesper {

class AudioMixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the default output and starts mixing; false with a message when there is none.
    bool open(AudioMixer& mixer, std::string& error);
    /// Stops the audio thread (it no longer touches the mixer afterwards).
    void close();
    bool isOpen() const { return device_ != 0; }
    /// Holds the output (silence, the audio thread idle) or lets it play again.
    void setPaused(bool paused);
    const char* driverName() const;

private:
    static void callback(void* user, unsigned char* stream, int len);
    unsigned device_ = 0;
    bool initialised_ = false;
};

}  // namespace vesper

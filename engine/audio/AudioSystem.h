#pragma once
// The world's audio: the mixer, its exposed parameters, the output, and the sources. With a window
// the mix plays on the SDL audio device; headless (or with no device) it is mixed in step with the
// frames, and --audio-out records that mix into a WAV file. A headless run that records nothing
// mixes nothing: its sources still move on as they would be heard (positions, ends, stops), so
// what the game reads of them is the same.
//
// Exposed parameters: mixer "Music" has "volume" (dB, -80 silent .. +20), "Pitch" (playback-rate
// factor, 1 normal) and "Lowpass" (cut-off Hz, 22000 open); mixer "Effects" has "volume" and
// "Lowpass".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavWriter.h"
#include "engine/scene/World.h"

namespace vesper {

class AudioSource;

class AudioSystem : public System {
public:
    /// `useDevice`: try the SDL output (falls back to mixing in step with the frames).
    explicit AudioSystem(bool useDevice);
    ~AudioSystem() override;

    /// Sets an exposed mixer parameter; false (and a warning) for an unknown mixer or parameter.
    bool setFloat(std::string_view mixer, std::string_view param, float value);
    /// Reads an exposed parameter; false for an unknown one.
    bool getFloat(std::string_view mixer, std::string_view param, float& value) const;

    AudioMixer& mixer() { return mixer_; }
    /// The SDL device plays the mix (otherwise it is mixed in step with the frames).
    bool usesDevice() const { return device_.isOpen(); }
    /// The mix is made in step with the frames and someone takes it (a recording or a tap).
    bool hearsInStep() const { return !device_.isOpen() && (recorder_.isOpen() || tap_); }

    /// Records the frame-stepped mix into `path` (a .wav); false with a message if it can't.
    bool recordTo(const std::string& path, std::string& error);
    /// Completes the recording; true when none was made.
    bool finishRecording(std::string& error);
    /// Receives every block of the frame-stepped mix (interleaved stereo), for tests.
    void setTap(std::function<void(const float* frames, int count)> tap) { tap_ = std::move(tap); }

    /// While the world is paused the effects hold where they are and the music plays on, ducked
    /// by this much (the system follows World::paused by itself).
    static constexpr float kPauseDuckDb = -10;
    /// Holds the whole output (the app went to the background) or lets it play again. Headless,
    /// the frame-stepped mix is silence meanwhile.
    void setOutputPaused(bool paused);
    bool outputPaused() const { return outputPaused_; }
    /// The effects are held for a pause of the world.
    bool effectsHeld() const { return effectsHeld_; }

    /// Group of a mixer name; false for an unknown name.
    static bool groupByName(std::string_view name, MixGroup& out);

    void beginFrame() override;
    void endFrame() override;

private:
    /// The share of a source's volume that reaches the listener.
    float distanceGain(const AudioSource& s);

    friend class AudioSource;
    void add(AudioSource* s);
    void remove(AudioSource* s);
    void sync(AudioSource& s);

    AudioMixer mixer_;
    AudioDevice device_;
    WavWriter recorder_;
    std::function<void(const float*, int)> tap_;
    std::vector<AudioSource*> sources_;
    // Where the listener (the main camera) stands, looked up once a frame when a source asks.
    float listenerX_ = 0, listenerY_ = 0;
    bool hasListener_ = false;
    int64_t listenerFrame_ = -1;
    std::vector<float> block_;
    double pendingFrames_ = 0;
    std::vector<int> heldVoices_;  // effect voices paused for a pause of the world
    bool effectsHeld_ = false;
    bool outputPaused_ = false;
};

}  // namespace vesper

#pragma once
// The chip synthesiser behind sound descriptions (assets/sounds/NAME.json) and score instruments.
//
// A sound description:
//   {"gain": 0.8,                       linear gain of the whole sound
//    "echo": [0.09, 0.3, 0.25],         optional: delay s, feedback 0..0.95, wet level
//    "layers": [{
//      "wave": "square",                square | pulse | triangle | saw | sine | noise
//      "freq": 440,                     Hz; noise: sample-and-hold rate (absent: white noise)
//      "semi": 0,                       semitones added to the pitch
//      "duty": 0.5, "dutyEnd": 0.125,   square width, swept over the layer
//      "at": 0, "length": 0.2,          start and gate time, s (release follows the gate)
//      "env": [0.005, 0.05, 0.6, 0.1],  attack s, decay s, sustain level 0..1, release s
//      "slide": [-12, 0.1],             pitch glide: semitones over s (exponential)
//      "vibrato": [6, 0.3, 0.1],        rate Hz, depth semitones, delay s
//      "arp": [[0, 4, 7], 0.04],        semitone steps cycled every s
//      "lowpass": [3000, 500],          cut-off Hz at the start [and the end of the layer]
//      "highpass": 200, "q": 0.7,       second filter; resonance of both
//      "crush": 6,                      optional bit depth for a crunchier tone
//      "gain": 0.5}]}
// In an instrument, a layer without "freq" follows the note's pitch and without "length" the
// note's length. Unknown keys and bad values are errors naming the file and the layer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace vesper {

struct AudioClip;

enum class Wave { Square, Triangle, Saw, Sine, Noise };

struct SynthLayer {
    Wave wave = Wave::Square;
    float freq = 0;  ///< Hz; 0: the note's pitch
    float semi = 0;
    float duty = 0.5f, dutyEnd = -1;
    float at = 0;
    float length = -1;  ///< gate s; below 0: the note's length
    float attack = 0.002f, decay = 0.05f, sustain = 1.0f, release = 0.05f;
    float slideSemis = 0, slideTime = 0;
    float vibRate = 0, vibDepth = 0, vibDelay = 0;
    std::vector<float> arp;
    float arpStep = 0;
    float lp0 = 0, lp1 = 0;  ///< 0: no low-pass
    float hp0 = 0, hp1 = 0;  ///< 0: no high-pass
    float q = 0.707f;
    int crush = 0;
    float gain = 1;
};

struct SynthPatch {
    std::vector<SynthLayer> layers;
    float gain = 1;
    float echoDelay = 0, echoFeedback = 0, echoWet = 0;
};

/// Reads the layers and gain of a description object; `where` names it in errors.
bool parseSynthPatch(const Json& j, const std::string& where, SynthPatch& out, std::string& error,
                     bool instrument);
/// Seconds from the first layer's start until every layer has released, for a note of `gate` s.
float patchDuration(const SynthPatch& patch, float gate);
/// Adds one note of the patch to `out` (mono, kAudioRate) from frame `start`: `pitchHz` is used by
/// layers without a frequency of their own; `gate` s is the note length; `velocity` scales it.
void renderPatch(const SynthPatch& patch, float pitchHz, float gate, float velocity, float* out,
                 int64_t frames, int64_t start, uint32_t& noiseState);
/// Renders a sound description text into a mono clip.
bool renderSoundDescription(const std::string& text, const std::string& label, AudioClip& out,
                            std::string& error);

}  // namespace vesper

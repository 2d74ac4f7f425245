#pragma once
// A headless world whose frame-stepped mix is captured, with helpers to make tones and measure
// what came out.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/Harness.h"

namespace vesper::test {

/// A constant sine of `hz` at `amplitude`, `seconds` long, mono.
inline std::shared_ptr<AudioClip> sineClip(float hz, float amplitude, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kAudioRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.141592653589793 * hz *
                                                       static_cast<double>(i) / kAudioRate));
    return AudioClip::fromSamples("sine", 1, std::move(s));
}

struct AudioRig {
    TestWorld w;
    AudioSystem* audio = nullptr;
    std::vector<float> out;  ///< captured stereo frames

    AudioRig() {
        audio = w->system<AudioSystem>();
        audio->setTap([this](const float* f, int n) { out.insert(out.end(), f, f + 2 * n); });
    }
    AudioSource* source(const std::string& name, std::shared_ptr<AudioClip> clip,
                        const std::string& group, bool loop = false) {
        GameObject& o = w->createObject(name);
        auto* s = o.addComponent<AudioSource>();
        s->setClip(std::move(clip));
        s->output = group;
        s->loop = loop;
        return s;
    }
    /// Steps frames for `seconds`, capturing only what they mix.
    void run(float seconds) {
        out.clear();
        w.stepSeconds(seconds);
    }
    /// RMS of the left channel from `skip` seconds on.
    float rms(float skip = 0.05f) const {
        double sum = 0;
        size_t n = 0;
        for (size_t i = static_cast<size_t>(skip * kAudioRate) * 2; i < out.size(); i += 2, ++n)
            sum += out[i] * out[i];
        return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
    }
    float peak() const {
        float p = 0;
        for (float v : out) p = std::max(p, std::fabs(v));
        return p;
    }
    /// Frequency of the left channel from its rising zero crossings.
    float frequency(float skip = 0.05f) const {
        const size_t first = static_cast<size_t>(skip * kAudioRate) * 2;
        double firstCross = -1, lastCross = -1;
        int crossings = 0;
        for (size_t i = first + 2; i < out.size(); i += 2)
            if (out[i - 2] < 0 && out[i] >= 0) {
                const double at = static_cast<double>(i / 2) - out[i] / (out[i] - out[i - 2]);
                if (firstCross < 0) firstCross = at;
                lastCross = at;
                ++crossings;
            }
        return crossings > 1
                   ? static_cast<float>((crossings - 1) * kAudioRate / (lastCross - firstCross))
                   : 0.0f;
    }
};

inline float toDb(float ratio) {
    return 20.0f * std::log10(ratio);
}

}  // namespace vesper::test

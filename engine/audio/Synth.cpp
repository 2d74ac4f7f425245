/*
 * Reads synthesiser patches from JSON and renders them by adding oscillator layers into a mono
 * buffer. Parsing fills a patch with range-checked layers, and the rendering relies on those
 * ranges for its divisions and indexes. A layer's sample passes from oscillator through optional
 * low-pass, high-pass and bit reduction to the envelope, then is added to what the buffer holds.
 * The same path serves notes, which bring a pitch and a gate, and stand-alone sounds, whose layers
 * carry their own frequency and length. Noise state belongs to the caller and passes through the
 * layers in order, so a fixed seed gives repeatable output.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/data/Json.h"

namespace vesper {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kRate = static_cast<float>(kAudioRate);

/// A number, or [start, end] of a sweep.
bool readSweep(const Json& j, const char* key, float lo, float hi, float& a, float& b,
               const std::string& where, std::string& error) {
    // An absent key leaves a and b as the caller had them. renderLayer takes a start value above 0
    // as the sign that the filter is on.
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    auto ok = [&](const Json& x) {
        return x.is_number() && x.get<double>() >= lo && x.get<double>() <= hi;
    };
    if (ok(v)) {
        // Equal ends make the sweep ratio 1, so the cut-off stays constant.
        a = b = v.get<float>();
        return true;
    }
    if (v.is_array() && v.size() == 2 && ok(v[0]) && ok(v[1])) {
        a = v[0].get<float>();
        b = v[1].get<float>();
        return true;
    }
    error = where + ": '" + key + "': expected Hz from " + std::to_string(static_cast<int>(lo)) +
            " to " + std::to_string(static_cast<int>(hi)) + " or [start, end], got " +
            detail::describe(v);
    return false;
}

// Reads an optional list of numbers that are not negative. out needs room for maxN values and is
// written only after the whole list has passed; places beyond the given list keep their presets,
// so a vibrato of [6, 0.5] keeps its delay of 0.
bool readList(const Json& j, const char* key, size_t minN, size_t maxN, float* out,
              const std::string& where, const char* shape, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    bool ok = v.is_array() && v.size() >= minN && v.size() <= maxN;
    for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number() && v[i].get<double>() >= 0;
    if (!ok) {
        error = where + ": '" + key + "': expected " + shape + ", got " + detail::describe(v);
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
    return true;
}

// Fills l from one layer object. instrument relaxes what a note supplies later: the pitch and the
// length.
bool parseLayer(const Json& j, const std::string& where, SynthLayer& l, std::string& error,
                bool instrument) {
    if (!json::checkKeys(j,
                         {"wave", "freq", "semi", "duty", "dutyEnd", "at", "length", "env", "slide",
                          "vibrato", "arp", "lowpass", "highpass", "q", "crush", "gain"},
                         where, error))
        return false;
    if (j.contains("wave")) {
        const Json& w = j["wave"];
        const std::string s = w.is_string() ? w.get<std::string>() : "";
        if (s == "square" || s == "pulse")
            l.wave = Wave::Square;
        else if (s == "triangle")
            l.wave = Wave::Triangle;
        else if (s == "saw")
            l.wave = Wave::Saw;
        else if (s == "sine")
            l.wave = Wave::Sine;
        else if (s == "noise")
            l.wave = Wave::Noise;
        else {
            error = where + ": 'wave': expected square, pulse, triangle, saw, sine or noise, got " +
                    detail::describe(w);
            return false;
        }
    }
    if (!json::number(j, "freq", 1, 20000, l.freq, where, error)) return false;
    // A note brings the pitch for an instrument, and noise can do without one. Other waves in a
    // stand-alone sound are rendered with pitch 0 and would stand still.
    if (!instrument && l.freq == 0 && l.wave != Wave::Noise) {
        error = where + ": 'freq' is needed (Hz)";
        return false;
    }
    if (!json::number(j, "semi", -96, 96, l.semi, where, error)) return false;
    if (!json::number(j, "duty", 0.01f, 0.99f, l.duty, where, error)) return false;
    // Preset to duty, so the pulse width stays constant unless dutyEnd changes it. This has to
    // come after duty is read.
    l.dutyEnd = l.duty;
    if (!json::number(j, "dutyEnd", 0.01f, 0.99f, l.dutyEnd, where, error)) return false;
    if (!json::number(j, "at", 0, 60, l.at, where, error)) return false;
    // A stand-alone sound has no gate to follow, so its length must be 0 or more. The key cannot
    // set a negative length either, which is what layerGate takes as "follow the note".
    if (!instrument) l.length = 0.1f;
    if (!json::number(j, "length", 0, 60, l.length, where, error)) return false;
    float env[4] = {l.attack, l.decay, l.sustain, l.release};
    if (!readList(j, "env", 4, 4, env, where, "[attack s, decay s, sustain 0..1, release s]",
                  error))
        return false;
    // readList checks the lower bound alone, so the upper one for sustain is tested here.
    if (env[2] > 1) {
        error = where + ": 'env': the sustain level goes from 0 to 1";
        return false;
    }
    l.attack = env[0], l.decay = env[1], l.sustain = env[2], l.release = env[3];
    if (j.contains("slide")) {
        // The semitones may be negative for a downward slide, which readList would refuse.
        const Json& s = j["slide"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number() ||
            s[1].get<double>() < 0) {
            error = where + ": 'slide': expected [semitones, seconds], got " + detail::describe(s);
            return false;
        }
        l.slideSemis = s[0].get<float>();
        l.slideTime = s[1].get<float>();
    }
    float vib[3] = {0, 0, 0};
    if (!readList(j, "vibrato", 2, 3, vib, where, "[rate Hz, depth semitones, delay s]", error))
        return false;
    l.vibRate = vib[0], l.vibDepth = vib[1], l.vibDelay = vib[2];
    if (j.contains("arp")) {
        const Json& a = j["arp"];
        // renderLayer divides by the step time and takes an index modulo the list's size, so
        // neither may be 0.
        bool ok = a.is_array() && a.size() == 2 && a[0].is_array() && !a[0].empty() &&
                  a[1].is_number() && a[1].get<double>() > 0;
        for (size_t i = 0; ok && i < a[0].size(); ++i) ok = a[0][i].is_number();
        if (!ok) {
            error = where + ": 'arp': expected [[semitones...], seconds per step], got " +
                    detail::describe(a);
            return false;
        }
        for (const auto& x : a[0]) l.arp.push_back(x.get<float>());
        l.arpStep = a[1].get<float>();
    }
    if (!readSweep(j, "lowpass", 20, 22000, l.lp0, l.lp1, where, error)) return false;
    if (!readSweep(j, "highpass", 20, 22000, l.hp0, l.hp1, where, error)) return false;
    if (!json::number(j, "q", 0.3f, 12, l.q, where, error)) return false;
    float crush = 0;
    if (!json::number(j, "crush", 0, 16, crush, where, error)) return false;
    // The fraction is dropped: 4.7 becomes 4, and anything below 1 turns the effect off.
    l.crush = static_cast<int>(crush);
    if (!json::number(j, "gain", 0, 4, l.gain, where, error)) return false;
    return true;
}

// Level at t seconds for a key let go at gate. Decay and release fall along a square curve: with
// attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives u = 0.5 and 0.5 + 0.5 * 0.25 = 0.625. An
// attack or decay of 0 skips its branch, and so its division.
float envelope(const SynthLayer& l, float t, float gate) {
    auto held = [&](float x) {
        if (x < l.attack) return x / l.attack;
        const float d = x - l.attack;
        if (d < l.decay) {
            const float u = 1 - d / l.decay;
            return l.sustain + (1 - l.sustain) * u * u;
        }
        return l.sustain;
    };
    if (t < 0) return 0;
    if (t < gate) return held(t);
    if (l.release <= 0) return 0;
    const float r = (t - gate) / l.release;
    if (r >= 1) return 0;
    const float u = 1 - r;
    // Release starts from the level reached at the gate, so a note let go during its attack fades
    // from there without a jump.
    return held(gate) * u * u;
}

/// Topology-preserving state-variable filter (stable under fast cut-off sweeps).
struct Svf {
    // ic1 and ic2 are the filter's memory; the rest are coefficients. set must run before the
    // first run, since a1 to a3 start at 0. It leaves the memory alone, so the cut-off can move
    // while sound passes.
    float ic1 = 0, ic2 = 0, g = 0, k = 1.414f, a1 = 0, a2 = 0, a3 = 0;
    void set(float hz, float q) {
        // The tangent below grows without bound at half the sample rate, so the cut-off is kept
        // just under it.
        hz = std::clamp(hz, 10.0f, kRate * 0.49f);
        g = std::tan(static_cast<float>(kTwoPi * 0.5) * hz / kRate);
        k = 1.0f / q;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns the low-pass output; `high` receives the high-pass one.
    float run(float v0, float& high) {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        // v1 is the band-pass and v2 the low-pass output. Both memories are updated from them for
        // the next sample, which makes the calls depend on sample order.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        high = v0 - k * v1 - v2;
        return v2;
    }
};

// Rounds off a jump from -1 to 1 at phase 0 to cut aliasing. The correction goes from 0 to 1 in
// the last dt before the jump and from -1 to 0 in the first dt after it, so both sides meet at 0.
// With dt = 0 neither branch is taken.
inline float polyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0;
}

// Xorshift generator scaled to -1..1. The state must not be 0, as it would stay 0; a nonzero state
// does not become 0.
inline float nextNoise(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
}

// A length of 0 or more overrides the note, so a drum hit sounds the same however long its step is
// held.
float layerGate(const SynthLayer& l, float gate) {
    return l.length >= 0 ? l.length : gate;
}

// Adds one layer to out, which holds frames samples; sound past the end is dropped. start must not
// be negative, since only the upper end is checked.
void renderLayer(const SynthLayer& l, float pitchHz, float gate, float velocity, float* out,
                 int64_t frames, int64_t start, uint32_t& noise) {
    const float g = layerGate(l, gate);
    const float dur = g + l.release;
    const int64_t first = start + static_cast<int64_t>(std::lround(l.at * kRate));
    const int64_t count = static_cast<int64_t>(std::ceil(dur * kRate));
    // A frequency of its own beats the note's pitch, and semi shifts either one: 440 Hz with semi
    // 7 gives about 659 Hz.
    const float base = (l.freq > 0 ? l.freq : pitchHz) * std::exp2(l.semi / 12.0f);
    const double steadyDt = std::min(0.5, static_cast<double>(base) / kRate);  // no pitch bend
    Svf lp, hp;
    const bool useLp = l.lp0 > 0, useHp = l.hp0 > 0;
    double phase = 0;
    float held = 0;
    const float amp = l.gain * velocity;
    // Steps per unit of amplitude: crush 4 gives 8, so a sample of 0.3 becomes round(2.4) / 8 =
    // 0.25.
    const float levels = l.crush > 0 ? static_cast<float>(1 << (l.crush - 1)) : 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = first + i;
        if (at >= frames) break;
        const float t = static_cast<float>(i) / kRate;
        const float e = envelope(l, t, g);
        // The envelope is also 0 at the start of an attack, so silence ends the layer only after
        // the gate.
        if (e <= 0 && t > g) break;
        // Pitch: glide, arpeggio, vibrato, all in semitones.
        float semis = 0;
        if (l.slideSemis != 0)
            semis +=
                l.slideTime > 0 ? l.slideSemis * std::min(1.0f, t / l.slideTime) : l.slideSemis;
        // The list repeats: with [0, 4, 7] and a step of 0.05 s, t = 0.17 gives step 3, which
        // wraps to the first entry.
        if (!l.arp.empty()) semis += l.arp[static_cast<size_t>(t / l.arpStep) % l.arp.size()];
        // The sine is timed from the end of the delay, so the vibrato sets in at 0 without a pitch
        // jump.
        if (l.vibDepth > 0 && t > l.vibDelay)
            semis +=
                l.vibDepth * std::sin(static_cast<float>(kTwoPi) * l.vibRate * (t - l.vibDelay));
        const double dt =
            semis == 0
                ? steadyDt
                : std::min(0.5, static_cast<double>(base * std::exp2(semis / 12.0f)) / kRate);
        const float progress = dur > 0 ? t / dur : 0;
        float s = 0;
        switch (l.wave) {
            case Wave::Square: {
                const double duty = l.duty + (l.dutyEnd - l.duty) * progress;
                s = phase < duty ? 1.0f : -1.0f;
                s += polyBlep(phase, dt);
                // p2 is the phase counted from the falling edge at duty, wrapped into 0..1 so that
                // the correction also works across the cycle's end. It is subtracted because this
                // edge goes down.
                double p2 = phase - duty;
                if (p2 < 0) p2 += 1;
                s -= polyBlep(p2, dt);
                break;
            }
            case Wave::Saw:
                // The saw drops from 1 to -1 at the wrap, the reverse of the jump polyBlep
                // describes, hence the minus.
                s = static_cast<float>(2 * phase - 1) - polyBlep(phase, dt);
                break;
            case Wave::Triangle:
                s = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
                break;
            case Wave::Sine:
                s = static_cast<float>(std::sin(kTwoPi * phase));
                break;
            case Wave::Noise:
                // Without a pitch a fresh value is drawn for each sample, which is white noise.
                // With one, a value is held for about a cycle, so a lower pitch sounds coarser.
                // The draw at i == 0 keeps the start from being silent.
                if (base <= 0 || phase + dt >= 1.0 || i == 0) held = nextNoise(noise);
                s = held;
                break;
        }
        phase += base > 0 ? dt : 0;
        if (phase >= 1) phase -= std::floor(phase);
        // Coefficients are renewed every 32 samples to save the tan and pow calls, and at i = 0
        // before the filter is first run. The sweep is even in pitch: from 200 to 3200 Hz the
        // halfway point is 800.
        if ((i & 31) == 0) {
            if (useLp) lp.set(l.lp0 * std::pow(l.lp1 / l.lp0, progress), l.q);
            if (useHp) hp.set(l.hp0 * std::pow(l.hp1 / l.hp0, progress), l.q);
        }
        float high = 0;
        if (useLp) s = lp.run(s, high);
        if (useHp) {
            hp.run(s, high);
            s = high;
        }
        // Done after the filters, which would smooth the steps again, and before the envelope, so
        // the steps shrink as the sound fades.
        if (levels > 0) s = std::round(s * levels) / levels;
        out[at] += s * e * amp;
    }
}

}  // namespace

// On failure out may be partly filled. The extra keys allowed for an instrument, pan and note, are
// not read here, nor is its echo; renderScore does that.
bool parseSynthPatch(const Json& j, const std::string& where, SynthPatch& out, std::string& error,
                     bool instrument) {
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = where + ": expected {\"layers\": [{...}, ...]}";
        return false;
    }
    if (!(instrument ? json::checkKeys(j, {"layers", "gain", "pan", "echo", "note"}, where, error)
                     : json::checkKeys(j, {"layers", "gain", "echo"}, where, error)))
        return false;
    out.layers.clear();
    const Json& layers = j["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        SynthLayer l;
        if (!parseLayer(layers[i], where + ": layers[" + std::to_string(i) + "]", l, error,
                        instrument))
            return false;
        out.layers.push_back(std::move(l));
    }
    if (!json::number(j, "gain", 0, 4, out.gain, where, error)) return false;
    if (!instrument && j.contains("echo")) {
        float e[3] = {0, 0, 0};
        if (!readList(j, "echo", 3, 3, e, where, "[delay s, feedback, wet]", error)) return false;
        // readList has refused negative values, so the upper bounds and a delay of 0 are left to
        // check.
        if (e[0] <= 0 || e[0] > 2 || e[1] > 0.95f || e[2] > 2) {
            error = where + ": 'echo': delay 0..2 s, feedback 0..0.95, wet 0..2";
            return false;
        }
        out.echoDelay = e[0], out.echoFeedback = e[1], out.echoWet = e[2];
    }
    return true;
}

// Layers overlap, so the latest end counts, not the sum: a layer at 0.1 with length 0.2 and
// release 0.3 ends at 0.6 s.
float patchDuration(const SynthPatch& patch, float gate) {
    float d = 0;
    for (const auto& l : patch.layers) d = std::max(d, l.at + layerGate(l, gate) + l.release);
    return d;
}

void renderPatch(const SynthPatch& patch, float pitchHz, float gate, float velocity, float* out,
                 int64_t frames, int64_t start, uint32_t& noiseState) {
    // The patch gain travels inside the velocity, and renderLayer multiplies it by the layer's own
    // gain.
    for (const auto& l : patch.layers)
        renderLayer(l, pitchHz, gate, velocity * patch.gain, out, frames, start, noiseState);
}

bool renderSoundDescription(const std::string& text, const std::string& label, AudioClip& out,
                            std::string& error) {
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    SynthPatch patch;
    if (!parseSynthPatch(j, label, patch, error, false)) return false;
    float seconds = patchDuration(patch, 0);
    if (patch.echoWet > 0) {
        // Enough repeats for the echo to fall 60 dB.
        const float repeats =
            patch.echoFeedback > 0.01f ? std::log(0.001f) / std::log(patch.echoFeedback) : 1;
        // With delay 0.2 and feedback 0.5 there are about 9.97 repeats, so 0.2 * 10.97 gives some
        // 2.2 s more. The cap of 3 s cuts longer echoes short.
        seconds += std::min(3.0f, patch.echoDelay * (repeats + 1));
    }
    // At least one frame, so a patch with no duration still gives a clip with a sample in it.
    const int64_t frames = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds * kRate)));
    std::vector<float> buf(static_cast<size_t>(frames), 0.0f);
    uint32_t noise = 0x9e3779b9u;
    // Pitch and gate can be 0 because parsing without instrument gave the layers a length, and a
    // frequency except for noise.
    renderPatch(patch, 0, 0, 1, buf.data(), frames, 0, noise);
    if (patch.echoWet > 0) {
        const auto d = static_cast<size_t>(patch.echoDelay * kRate);
        std::vector<float> echo(buf.size(), 0.0f);
        // Rising order matters: echo[i - d] has to be finished before it feeds the next repeat.
        for (size_t i = d; i < buf.size(); ++i)
            echo[i] = buf[i - d] + echo[i - d] * patch.echoFeedback;
        for (size_t i = 0; i < buf.size(); ++i) buf[i] += echo[i] * patch.echoWet;
    }
    out.channels = 1;
    out.samples = std::move(buf);
    out.loopStart = 0;
    // frames() is asked after channels and samples are set, so the loop spans the whole new clip.
    out.loopEnd = out.frames();
    return true;
}

}  // namespace vesper

/*
 * Turns a JSON score into one stereo stretch of samples that loops. The whole text is parsed and
 * checked first, instruments before patterns before song rows, since each refers to the one
 * before. Steps are then laid out in time, each instrument is synthesised in mono and panned into
 * a dry and an echo bus, and the echo and the ringing tail are mixed in. Without `render` the work
 * stops after the layout, with the same loop points a full render gives. `out` is written only on
 * success.
 */
#include "engine/audio/Score.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/data/Json.h"

namespace vesper {

namespace {

// `echo` is the share sent to the echo bus, 0 to 1, and `pan` runs from -1 (left) to 1 (right).
// `note` is the MIDI number an 'x' step plays, 60 being C4.
struct Instrument {
    SynthPatch patch;
    float pan = 0;
    float echo = 0;
    int note = 60;
};

// Only a Play step uses `notes`, of which the first `count` are set. A Hold makes the sound before
// it longer, and a Rest lets it end.
struct Step {
    enum Kind { Rest, Hold, Play } kind = Rest;
    int notes[4] = {0, 0, 0, 0};
    int count = 0;
    float velocity = 1;
};

// `inst` is a name, checked against the instruments when the pattern is read and compared again
// while rendering.
struct Pattern {
    std::string inst;
    std::vector<Step> steps;
};

// Accepts a capital letter, at most one '#' or 'b', and one octave digit from 0 to 8. `midi` is
// left alone on failure.
bool parseNote(const std::string& s, int& midi) {
    // Semitones above C, indexed from the letter A: octaves change at C, so A is 9 and B is 11.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int n = base[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#')
        ++n, ++i;
    else if (s[i] == 'b')
        --n, ++i;
    // The digit must be the last character. The length is tested first, so "C#" fails before
    // anything past its end is looked at.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return false;
    // C4 gives 0 + 12 * 5 = 60 and Bb3 gives 10 + 12 * 4 = 58.
    midi = n + 12 * (s[i] - '0' + 1);
    return true;
}

bool parseSteps(const std::string& text, int defaultNote, std::vector<Step>& out,
                const std::string& where, std::string& error) {
    size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t'))
            ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find_first_of(" \n\t", pos);
        if (end == std::string::npos) end = text.size();
        std::string tok = text.substr(pos, end - pos);
        pos = end;
        // A bar line is only for the reader: it adds no step and does not move the step number
        // used in error messages.
        if (tok == "|") continue;
        Step st;
        if (tok == ".") {
            st.kind = Step::Rest;
        } else if (tok == "-") {
            st.kind = Step::Hold;
        } else {
            st.kind = Step::Play;
            // The accent is taken off before the chord is split, so it applies to all its notes:
            // "C3+G3!" plays both louder.
            if (tok.back() == '!')
                st.velocity = 1.35f, tok.pop_back();
            else if (tok.back() == '_')
                st.velocity = 0.6f, tok.pop_back();
            size_t s = 0;
            // `<=` lets an empty last part through to parseNote, so "C4+" is refused. Without a
            // trailing '+', `s` ends one past the size and the loop stops.
            while (s <= tok.size()) {
                size_t plus = tok.find('+', s);
                if (plus == std::string::npos) plus = tok.size();
                const std::string one = tok.substr(s, plus - s);
                int midi = 0;
                if (one == "x")
                    midi = defaultNote;
                else if (!parseNote(one, midi)) {
                    error = where + ": step " + std::to_string(index) + ": '" + one +
                            "' is not a note (C4, F#3, Bb5), 'x', '-' or '.'";
                    return false;
                }
                // Tested before storing, as `notes` has room for four.
                if (st.count == 4) {
                    error =
                        where + ": step " + std::to_string(index) + ": at most 4 notes in a chord";
                    return false;
                }
                st.notes[st.count++] = midi;
                s = plus + 1;
            }
        }
        out.push_back(st);
        ++index;
    }
    if (out.empty()) {
        error = where + ": no steps";
        return false;
    }
    return true;
}

}  // namespace

bool renderScore(const std::string& text, const std::string& label, AudioClip& out,
                 std::string& error, bool render) {
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!j.is_object()) {
        error = label + ": expected a score object";
        return false;
    }
    if (!json::checkKeys(
            j,
            {"tempo", "steps", "swing", "gain", "echo", "instruments", "patterns", "song", "loop"},
            label, error))
        return false;
    auto number = [&](const Json& o, const char* key, double lo, double hi, double def,
                      const std::string& where, double& outv) {
        outv = def;
        return json::number(o, key, lo, hi, outv, where, error);
    };
    double tempo = 120, stepsPerBeat = 4, swing = 0, gain = 1, echoBeats = 0, echoFeedback = 0;
    if (!number(j, "tempo", 20, 400, 120, label, tempo) ||
        !number(j, "steps", 1, 16, 4, label, stepsPerBeat) ||
        !number(j, "swing", 0, 0.75, 0, label, swing) || !number(j, "gain", 0, 4, 1, label, gain))
        return false;
    if (j.contains("echo")) {
        const Json& e = j["echo"];
        // The size is tested before the elements are read. Feedback stops at 0.9 so that each
        // repeat is quieter than the one before.
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number() ||
            e[0].get<double>() <= 0 || e[0].get<double>() > 8 || e[1].get<double>() < 0 ||
            e[1].get<double>() > 0.9) {
            error = label + ": 'echo': expected [delay in beats 0..8, feedback 0..0.9]";
            return false;
        }
        echoBeats = e[0].get<double>();
        echoFeedback = e[1].get<double>();
    }

    std::map<std::string, Instrument> instruments;
    if (!j.contains("instruments") || !j["instruments"].is_object() || j["instruments"].empty()) {
        error = label + ": 'instruments': expected {\"name\": {\"layers\": [...]}, ...}";
        return false;
    }
    for (const auto& [name, ij] : j["instruments"].items()) {
        const std::string where = label + ": instruments." + name;
        Instrument inst;
        if (!parseSynthPatch(ij, where, inst.patch, error, true)) return false;
        double pan = 0, echo = 0;
        if (!number(ij, "pan", -1, 1, 0, where, pan) || !number(ij, "echo", 0, 1, 0, where, echo))
            return false;
        inst.pan = static_cast<float>(pan);
        inst.echo = static_cast<float>(echo);
        // parseNote writes straight into inst.note; without the key it keeps its default of 60.
        if (ij.contains("note") &&
            (!ij["note"].is_string() || !parseNote(ij["note"].get<std::string>(), inst.note))) {
            error = where + ": 'note': expected a note name such as \"C4\"";
            return false;
        }
        instruments[name] = std::move(inst);
    }

    std::map<std::string, Pattern> patterns;
    if (!j.contains("patterns") || !j["patterns"].is_object()) {
        error = label + ": 'patterns': expected {\"name\": {\"inst\": ..., \"notes\": ...}, ...}";
        return false;
    }
    for (const auto& [name, pj] : j["patterns"].items()) {
        const std::string where = label + ": patterns." + name;
        if (!pj.is_object() || !pj.contains("inst") || !pj["inst"].is_string() ||
            !pj.contains("notes") || !pj["notes"].is_string() || pj.size() != 2) {
            error = where + ": expected {\"inst\": NAME, \"notes\": \"C4 - . ...\"}";
            return false;
        }
        Pattern p;
        p.inst = pj["inst"].get<std::string>();
        auto it = instruments.find(p.inst);
        if (it == instruments.end()) {
            error = where + ": no instrument '" + p.inst + "'";
            return false;
        }
        // The instrument must be known by now, because its note is what 'x' stands for in the
        // steps.
        if (!parseSteps(pj["notes"].get<std::string>(), it->second.note, p.steps, where, error))
            return false;
        patterns[name] = std::move(p);
    }

    // Points into `patterns`, a std::map that is complete by now and must stay unchanged while the
    // rows are in use.
    struct Entry {
        const Pattern* pattern;
        int transpose;
    };
    std::vector<std::vector<Entry>> rows;
    if (!j.contains("song") || !j["song"].is_array() || j["song"].empty()) {
        error = label + ": 'song': expected a list of rows of pattern names";
        return false;
    }
    for (size_t r = 0; r < j["song"].size(); ++r) {
        const Json& row = j["song"][r];
        const std::string where = label + ": song[" + std::to_string(r) + "]";
        if (!row.is_array() || row.empty()) {
            error = where + ": expected a list of pattern names";
            return false;
        }
        std::vector<Entry> entries;
        for (const auto& e : row) {
            if (!e.is_string()) {
                error = where + ": expected pattern names, got " + detail::describe(e);
                return false;
            }
            std::string name = e.get<std::string>();
            int transpose = 0;
            // A sign followed only by digits is a transposition in semitones: "p+3" is p raised by
            // 3, while "a-b" stays a name. Only the last sign counts, so a pattern called "lead-2"
            // has to be written "lead-2+0".
            const size_t sign = name.find_last_of("+-");
            if (sign != std::string::npos && sign > 0) {
                const std::string num = name.substr(sign + 1);
                if (!num.empty() && num.find_first_not_of("0123456789") == std::string::npos) {
                    transpose = std::stoi(num) * (name[sign] == '-' ? -1 : 1);
                    name = name.substr(0, sign);
                }
            }
            auto it = patterns.find(name);
            if (it == patterns.end()) {
                error = where + ": no pattern '" + name + "'";
                return false;
            }
            entries.push_back({&it->second, transpose});
        }
        rows.push_back(std::move(entries));
    }
    double loopRow = 0;
    // `rows` has at least one entry here, since an empty song was refused above, so the upper
    // bound does not wrap.
    if (!number(j, "loop", 0, static_cast<double>(rows.size() - 1), 0, label, loopRow))
        return false;

    // At tempo 120 with 4 steps a beat this is 60 / 120 / 4 = 0.125 s, or 6000 frames at 48 kHz.
    const double stepSeconds = 60.0 / tempo / stepsPerBeat;
    std::vector<int64_t> rowStart;
    int64_t totalSteps = 0;
    for (const auto& row : rows) {
        rowStart.push_back(totalSteps);
        // A row lasts as long as its longest pattern; the shorter ones repeat to fill it.
        size_t longest = 0;
        for (const auto& e : row) longest = std::max(longest, e.pattern->steps.size());
        totalSteps += static_cast<int64_t>(longest);
    }
    // Converts from the start of the song each time and rounds once, so rounding errors do not add
    // up over a long score.
    auto frameOf = [&](double step) {
        return static_cast<int64_t>(std::llround(step * stepSeconds * kAudioRate));
    };
    const int64_t loopStart = frameOf(static_cast<double>(rowStart[static_cast<size_t>(loopRow)]));
    const int64_t loopEnd = frameOf(static_cast<double>(totalSteps));
    // Four more seconds are rendered for releases and echoes that ring on past the loop's end.
    const int64_t tail = kAudioRate * 4;
    const int64_t frames = loopEnd + tail;
    // Every check has passed by this point, so this path refuses the same bad scores as a full
    // render. A nonzero scoreFrames carries the length while `samples` is empty.
    if (!render) {
        out.channels = 2;
        out.samples.clear();
        out.loopStart = loopStart;
        out.loopEnd = loopEnd;
        out.scoreFrames = loopEnd;
        return true;
    }

    // Each instrument renders mono, then is panned into the dry and echo buses.
    std::vector<float> dry(static_cast<size_t>(frames) * 2, 0.0f),
        wet(static_cast<size_t>(frames) * 2, 0.0f);
    // One buffer serves all the instruments in turn, so it is cleared before each.
    std::vector<float> mono(static_cast<size_t>(frames));
    // The start value is fixed and the map is walked in name order, so the same score makes the
    // same sequence of synthesiser calls. The cache relies on repeatable output.
    uint32_t noise = 0x2545f491u;
    for (auto& [name, inst] : instruments) {
        std::fill(mono.begin(), mono.end(), 0.0f);
        bool used = false;
        for (size_t r = 0; r < rows.size(); ++r) {
            size_t longest = 0;
            for (const auto& e : rows[r]) longest = std::max(longest, e.pattern->steps.size());
            for (const auto& e : rows[r]) {
                if (e.pattern->inst != name) continue;
                used = true;
                const auto& steps = e.pattern->steps;
                for (size_t s = 0; s < longest; ++s) {
                    // Wraps a short pattern: 4 steps in a row of 16 are played four times.
                    const Step& st = steps[s % steps.size()];
                    if (st.kind != Step::Play) continue;
                    size_t len = 1;
                    // Counts the holds after the note, across the pattern's repeat but not past
                    // the row. With "- C4" in a row of 4, the note at step 1 also takes step 2,
                    // the repeat's leading hold, and has length 2.
                    while (s + len < longest && steps[(s + len) % steps.size()].kind == Step::Hold)
                        ++len;
                    double at = static_cast<double>(rowStart[r] + static_cast<int64_t>(s));
                    // Every second step of the row starts late by a fraction of a step: with swing
                    // 0.5, step 1 starts at 1.5. The note's length is not changed.
                    if (s % 2 == 1) at += swing;
                    // Held for 92% of its steps, which leaves a short gap before a following note:
                    // two steps of 0.125 s give 0.23 s.
                    const float gate =
                        static_cast<float>(static_cast<double>(len) * stepSeconds * 0.92);
                    for (int n = 0; n < st.count; ++n) {
                        const int midi = st.notes[n] + e.transpose;
                        // MIDI note 69 is 440 Hz and 12 semitones double the frequency, so 60
                        // gives about 261.6 Hz.
                        const float hz = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
                        renderPatch(inst.patch, hz, gate, st.velocity, mono.data(), frames,
                                    frameOf(at), noise);
                    }
                }
            }
        }
        if (!used) continue;
        // Panning only lowers the far side: -0.4 gives 1 on the left and 0.6 on the right, and the
        // centre leaves both at full level.
        const float l = std::min(1.0f, 1.0f - inst.pan), rgt = std::min(1.0f, 1.0f + inst.pan);
        for (int64_t i = 0; i < frames; ++i) {
            const float v = mono[static_cast<size_t>(i)];
            dry[static_cast<size_t>(2 * i)] += v * l;
            dry[static_cast<size_t>(2 * i + 1)] += v * rgt;
            if (inst.echo > 0) {
                wet[static_cast<size_t>(2 * i)] += v * l * inst.echo;
                wet[static_cast<size_t>(2 * i + 1)] += v * rgt * inst.echo;
            }
        }
    }
    // The delay is turned from beats into whole frames: half a beat at tempo 400 is 0.075 s, or
    // 3600 frames at 48 kHz.
    if (echoBeats > 0) {
        // Ping-pong echo: each repeat crosses to the other side.
        const auto d = static_cast<size_t>(echoBeats * 60.0 / tempo * kAudioRate);
        const auto fb = static_cast<float>(echoFeedback);
        const auto n = static_cast<size_t>(frames);
        // A delay shorter than a frame truncates to 0. The in-place method below would then read
        // the bus where it expects the echo line, so this case gets its own buffer.
        if (d == 0) {
            std::vector<float> line(wet.size(), 0.0f);
            for (size_t i = 0; i < n; ++i) {
                line[2 * i] = wet[2 * i + 1] + line[2 * i + 1] * fb;
                line[2 * i + 1] = wet[2 * i] + line[2 * i] * fb;
            }
            for (size_t i = 0; i < dry.size(); ++i) dry[i] += line[i];
        } else {
            // The echo line's frame j is kept in the echo bus's frame j - d, which step j reads
            // for the last time just before: no third buffer of the track's length. The same
            // sums in the same order as with one.
            auto lineAt = [&](size_t at, int c) {
                // The line is silent for its first d frames. Later frames may be asked for only
                // once the loop below has reached them; before that, the place still holds the
                // bus.
                return at < d ? 0.0f : wet[2 * (at - d) + static_cast<size_t>(c)];
            };
            // With d = 3, step 3 replaces bus frame 0 with line frame 3. Step 6 reads bus frame 3
            // and line frame 3, then overwrites bus frame 3.
            for (size_t i = d; i < n; ++i) {
                // Both sides are worked out before either is stored, because each one reads the
                // other channel of the frame being replaced.
                const float l = wet[2 * (i - d) + 1] + lineAt(i - d, 1) * fb;
                const float r = wet[2 * (i - d)] + lineAt(i - d, 0) * fb;
                wet[2 * (i - d)] = l;
                wet[2 * (i - d) + 1] = r;
            }
            // Runs after the line is complete. It reads the bus only up to frame n - 1 - d, so the
            // last d frames, which still hold unechoed input, are not heard.
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c) dry[2 * i + static_cast<size_t>(c)] += lineAt(i, c);
        }
    }
    // Lay the tail over the loop's start, so the loop's end flows into its start.
    for (int64_t i = 0; i < tail && loopStart + i < loopEnd; ++i)
        for (int c = 0; c < 2; ++c)
            dry[static_cast<size_t>(2 * (loopStart + i) + c)] +=
                dry[static_cast<size_t>(2 * (loopEnd + i) + c)];
    // Cut only now, because the fold above reads the frames past loopEnd. If the loop is shorter
    // than the tail, only as many tail frames as the loop holds are laid over it.
    dry.resize(static_cast<size_t>(loopEnd) * 2);
    // Applied last, so that notes, echoes and the folded tail are scaled alike.
    for (float& v : dry) v *= static_cast<float>(gain);
    out.channels = 2;
    out.samples = std::move(dry);
    out.loopStart = loopStart;
    out.loopEnd = loopEnd;
    out.scoreFrames = 0;  // the samples are here: an ordinary clip
    return true;
}

}  // namespace vesper

// Clips from WAV, OGG, synthesis descriptions and scores, and the errors bad files give.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/Score.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavWriter.h"
#include "tests/engine/audio/AudioRig.h"

namespace vesper::test {
namespace {

// These tests build or read audio data, pass it to a decoder or renderer with a label, and check
// the resulting clip or the error text. WAV and OGG bytes, sound descriptions and scores are
// handed over directly, while the loader, recording and playback tests go through a world or a
// file. Success is asserted before a clip is examined, because the later checks read its samples.
// One small score serves the loop, pitch and deferred-rendering tests, so their step numbers all
// depend on its layout. readFile gives an empty vector when a file cannot be opened, so a missing
// file shows up as a decoding failure.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A 16-bit mono WAV of a 1 kHz square at `rate`.
std::vector<unsigned char> squareWav(int rate, int frames) {
    std::vector<unsigned char> b(44 + static_cast<size_t>(frames) * 2);
    // Stores the lowest n bytes of v with the least significant first, the order WAV needs.
    // Offsets are not checked, so every write must fit in the buffer sized above.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    std::memcpy(b.data(), "RIFF", 4);
    // The RIFF size leaves out its own tag and size field, 8 bytes in all: 24000 frames make 48044
    // bytes, so 48036 is stored.
    put(4, static_cast<uint32_t>(b.size() - 8), 4);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    // A 16-byte format block: PCM, one channel, the rate, bytes per second, 2 bytes per frame and
    // 16 bits per sample. The fields must agree, so a change of channels or sample width also
    // alters the byte rate and frame size.
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, static_cast<uint32_t>(rate), 4);
    put(28, static_cast<uint32_t>(rate * 2), 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(b.data() + 36, "data", 4);
    put(40, static_cast<uint32_t>(frames * 2), 4);
    // The samples follow a 500 Hz sine of amplitude 16384, half of the 16-bit full scale of 32768,
    // hence the decoded peak near 0.5. Casting through uint16_t keeps the bits of negative values.
    for (int i = 0; i < frames; ++i)
        put(44 + static_cast<size_t>(i) * 2,
            static_cast<uint16_t>(
                static_cast<int16_t>(16384 * std::sin(2 * 3.14159265 * 500 * i / rate))),
            2);
    return b;
}

TEST(Clip, WavIsConvertedToTheMixRate) {
    for (int rate : {48000, 22050}) {
        SCOPED_TRACE(rate);
        AudioClip c;
        std::string err;
        // rate / 2 frames last half a second at either rate, so 11025 frames at 22050 Hz must come
        // out as about kAudioRate / 2.
        ASSERT_TRUE(decodeWav(squareWav(rate, rate / 2), "sounds/square.wav", c, err)) << err;
        EXPECT_EQ(c.channels, 1);
        EXPECT_NEAR(static_cast<double>(c.frames()), kAudioRate / 2, 64);
        EXPECT_EQ(c.loopEnd, c.frames());
        float peak = 0;
        for (float v : c.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_NEAR(peak, 0.5f, 0.1f);
    }
}

TEST(Clip, RecordedWavReadsBack) {
    TempDir dir;
    WavWriter w;
    std::string err;
    ASSERT_TRUE(w.open(dir.file("out.wav"), err)) << err;
    std::vector<float> frames(2 * 4800);
    // Even samples are left and odd ones right; the different values would expose swapped or
    // merged channels.
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = (i % 2 ? -0.25f : 0.5f);
    w.write(frames.data(), 4800);
    EXPECT_FALSE(std::ifstream(dir.file("out.wav")).good());  // only the finished file has the name
    // finish must come before the read, since the file has its final name only after it.
    ASSERT_TRUE(w.finish(err)) << err;
    AudioClip c;
    ASSERT_TRUE(decodeWav(readFile(dir.file("out.wav")), "out.wav", c, err)) << err;
    EXPECT_EQ(c.channels, 2);
    EXPECT_EQ(c.frames(), 4800);
    EXPECT_NEAR(c.samples[0], 0.5f, 1e-3f);
    EXPECT_NEAR(c.samples[1], -0.25f, 1e-3f);
}

TEST(Clip, OggDecodes) {
    AudioClip c;
    std::string err;
    // The second argument is a label for error messages, so it need not match the path the bytes
    // came from.
    ASSERT_TRUE(decodeOgg(readFile(fixturePath("audio/tone.ogg")), "music/tone.ogg", c, err))
        << err;
    EXPECT_EQ(c.channels, 1);
    EXPECT_NEAR(c.seconds(), 0.25f, 0.01f);
}

TEST(Clip, DamagedFilesNameTheFile) {
    // Has the right RIFF tag but ends after 7 bytes, so the WAV decoder has to notice the
    // truncation, while the OGG decoder meets the wrong tag.
    const std::vector<unsigned char> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
    AudioClip c;
    std::string err;
    EXPECT_FALSE(decodeWav(junk, "sounds/Jump.wav", c, err));
    EXPECT_NE(err.find("sounds/Jump.wav"), std::string::npos) << err;
    EXPECT_FALSE(decodeOgg(junk, "music/Track1.ogg", c, err));
    EXPECT_NE(err.find("music/Track1.ogg: not an OGG"), std::string::npos) << err;
}

TEST(Clip, LoaderRefusesMissingAndEscapingNames) {
    TestWorld w;
    std::string err;
    EXPECT_FALSE(w->assets().load<AudioClip>("sound:NoSuchSound", err));
    EXPECT_NE(err.find("no sounds/NoSuchSound.json, .wav or .ogg"), std::string::npos) << err;
    // The name is turned down for its characters, a different error from the one for a sound that
    // is not found.
    EXPECT_FALSE(w->assets().load<AudioClip>("sound:../scenes/Login", err));
    EXPECT_NE(err.find("may hold only"), std::string::npos) << err;
    // A clip field takes sounds and music, nothing else.
    std::string buildErr;
    EXPECT_FALSE(w.tryBuild(R"({"objects": [{"name": "A", "components": [{"type": "AudioSource",
        "fields": {"clip": "sprite:hero"}}]}]})",
                            buildErr));
    EXPECT_NE(buildErr.find("expected a clip"), std::string::npos) << buildErr;
}

TEST(Synth, DescriptionRendersItsLayers) {
    AudioClip c;
    std::string err;
    // A 0.2 s gate and a 0.1 s release; the second layer starts later.
    ASSERT_TRUE(renderSoundDescription(R"({"gain": 0.5, "layers": [
        {"wave": "square", "freq": 440, "length": 0.2, "env": [0, 0, 1, 0.1]},
        {"wave": "noise", "at": 0.35, "length": 0.05, "env": [0, 0, 1, 0]}]})",
                                       "sounds/t.json", c, err))
        << err;
    EXPECT_EQ(c.channels, 1);
    // The clip lasts until its latest layer ends: the first is over at 0.2 + 0.1 = 0.3 s, the
    // second at 0.35 + 0.05 = 0.4 s.
    EXPECT_NEAR(c.seconds(), 0.4f, 0.002f);
    // Peak level between two times in seconds, with the end excluded.
    auto level = [&](float from, float to) {
        float p = 0;
        for (auto i = static_cast<size_t>(from * kAudioRate);
             i < static_cast<size_t>(to * kAudioRate); ++i)
            p = std::max(p, std::fabs(c.samples[i]));
        return p;
    };
    EXPECT_NEAR(level(0.01f, 0.19f), 0.5f, 0.05f);           // square at the gain
    // At 0.24 s the release has run for 0.04 s of its 0.1 s, so the level is 0.5 * (1 - 0.4)^2 =
    // 0.18. The window is only 1 ms long because the level keeps falling.
    EXPECT_NEAR(level(0.24f, 0.241f), 0.5f * 0.36f, 0.02f);  // released along (1 - t/0.1 s)^2
    EXPECT_EQ(level(0.301f, 0.35f), 0.0f);                   // silent between the layers
    EXPECT_GT(level(0.35f, 0.4f), 0.2f);                     // the noise burst
}

TEST(Synth, BadDescriptionsSayWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is a fragment to be found in the message, so the wording around it may change.
    const Case cases[] = {
        {R"({"layers": []})", "sounds/x.json: expected {\"layers\""},
        {R"({"layers": [{"wave": "organ", "freq": 440}]})", "layers[0]: 'wave': expected square"},
        {R"({"layers": [{"wave": "sine"}]})", "layers[0]: 'freq' is needed"},
        {R"({"layers": [{"freq": 440, "env": [0, 0, 2, 0]}]})", "sustain level goes from 0 to 1"},
        {R"({"layers": [{"freq": 440}, {"freq": 440, "loud": 1}]})",
         "layers[1]: unknown key 'loud'"},
        {R"({"layers": [{"freq": 440, "lowpass": [100, 90000]}]})", "layers[0]: 'lowpass'"},
        {R"({"layers": [{"freq": 440}]} x)", "sounds/x.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh clip and message per case keep one case's error from satisfying the next.
        AudioClip clip;
        std::string err;
        EXPECT_FALSE(renderSoundDescription(c.text, "sounds/x.json", clip, err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

// The rows last 4, 8 and 8 steps, 20 in all; the bar sign takes no step. Notes start at steps 0,
// 11 and 19, and loop 1 is the second row, which starts at step 4. Changing a pattern moves the
// numbers in the tests below.
constexpr const char* kScore = R"({"tempo": 120, "steps": 4,
  "instruments": {"beep": {"layers": [{"wave": "sine", "env": [0, 0, 1, 0.2]}]}},
  "patterns": {"intro": {"inst": "beep", "notes": "A4 . . ."},
               "body":  {"inst": "beep", "notes": ". . . . | . . . A4"}},
  "song": [["intro"], ["body"], ["body+12"]],
  "loop": 1})";

TEST(Score, LoopRegionRunsFromTheLoopRowToTheEnd) {
    AudioClip c;
    std::string err;
    ASSERT_TRUE(renderScore(kScore, "music/t.json", c, err)) << err;
    const int64_t step = kAudioRate / 8;  // 120 bpm, 4 steps a beat
    EXPECT_EQ(c.channels, 2);
    EXPECT_EQ(c.loopStart, 4 * step);
    EXPECT_EQ(c.loopEnd, 20 * step);
    EXPECT_EQ(c.frames(), c.loopEnd);
    // The last note (A5) rings past the end; its tail is laid over the loop's first, silent steps.
    float tail = 0, body = 0;
    // Index 2 * i reads the left channel. The 0.2 s release lasts 1.6 steps, so the tail covers
    // steps 4 to 5.6 and is measured in the first half step.
    for (int64_t i = c.loopStart; i < c.loopStart + step / 2; ++i)
        tail = std::max(tail, std::fabs(c.samples[static_cast<size_t>(2 * i)]));
    // Step 6 lies after the tail and before the note at step 11, so it must be exactly silent.
    for (int64_t i = c.loopStart + 2 * step; i < c.loopStart + 3 * step; ++i)
        body = std::max(body, std::fabs(c.samples[static_cast<size_t>(2 * i)]));
    EXPECT_GT(tail, 0.05f);
    EXPECT_EQ(body, 0.0f);
}

TEST(Score, TranspositionMovesThePitch) {
    AudioClip c;
    std::string err;
    ASSERT_TRUE(renderScore(kScore, "music/t.json", c, err)) << err;
    // Counts rising zero crossings of the left channel and divides by the window's length. One
    // step is 0.125 s, so 440 Hz gives about 55 crossings and a miscount of one shifts the result
    // by 8 Hz, within the tolerance of 10.
    auto hz = [&](int64_t from, int64_t to) {
        int crossings = 0;
        for (int64_t i = from + 1; i < to; ++i)
            if (c.samples[static_cast<size_t>(2 * (i - 1))] < 0 &&
                c.samples[static_cast<size_t>(2 * i)] >= 0)
                ++crossings;
        return static_cast<float>(crossings) * kAudioRate / static_cast<float>(to - from);
    };
    const int64_t step = kAudioRate / 8;
    EXPECT_NEAR(hz(11 * step, 12 * step), 440, 10);  // "body" A4
    // Step 19 is the last of the third row, 12 + 7; twelve semitones up double 440 Hz to 880 Hz.
    EXPECT_NEAR(hz(19 * step, 20 * step), 880, 10);  // "body+12"
}

TEST(Score, BadScoresSayWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Positions in messages count from zero: 'H4' is the second note, reported as step 1. A loop
    // of 3 fails because the song has a single row.
    const Case cases[] = {
        {R"({"instruments": {"b": {"layers": [{"wave": "sine"}]}}, "patterns": {"p": {"inst": "b", "notes": "C4 H4"}}, "song": [["p"]]})",
         "patterns.p: step 1: 'H4' is not a note"},
        {R"({"instruments": {"b": {"layers": [{"wave": "sine"}]}}, "patterns": {"p": {"inst": "lead", "notes": "C4"}}, "song": [["p"]]})",
         "patterns.p: no instrument 'lead'"},
        {R"({"instruments": {"b": {"layers": [{"wave": "sine"}]}}, "patterns": {"p": {"inst": "b", "notes": "C4"}}, "song": [["p", "q"]]})",
         "song[0]: no pattern 'q'"},
        {R"({"instruments": {"b": {"layers": [{"wave": "sine"}]}}, "patterns": {"p": {"inst": "b", "notes": "C4"}}, "song": [["p"]], "loop": 3})",
         "'loop'"},
        {R"({"tempo": 0, "instruments": {}, "patterns": {}, "song": []})", "'tempo'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AudioClip clip;
        std::string err;
        EXPECT_FALSE(renderScore(c.text, "music/x.json", clip, err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_NE(err.find("music/x.json"), std::string::npos) << err;
    }
}

// Music is checked when it loads (its length known) and rendered on the music thread; a recorded
// mix waits for it; a score that cannot be rendered then says so once and stays silent.
TEST(Score, AMusicClipIsRenderedWhenFirstPlayed) {
    const int64_t step = kAudioRate / 8;
    for (const bool good : {true, false}) {
        SCOPED_TRACE(good);
        AudioRig rig;
        auto clip = std::make_shared<AudioClip>();
        std::string err;
        // The final false checks the score and sets its length without rendering it, so frames()
        // is already 20 steps here.
        ASSERT_TRUE(renderScore(kScore, "music/t.json", *clip, err, false)) << err;
        EXPECT_EQ(clip->frames(), 20 * step);
        EXPECT_EQ(clip->loopEnd, 20 * step);
        // The bad text is put in only after the valid score has passed its check, so the failure
        // comes at rendering time. Both pending fields must be set before play.
        clip->pendingScore = good ? kScore : "{\"tempo\": 0}";
        clip->pendingLabel = "music/t.json";
        AudioSource* s = rig.source("Music", clip, "Music", true);
        s->play();
        rig.w.step(10);
        // The score stops being pending whether rendering succeeded or failed.
        EXPECT_FALSE(clip->pending());
        float peak = 0;
        for (float v : rig.out) peak = std::max(peak, std::fabs(v));
        if (good) {
            EXPECT_EQ(clip->frames(), 20 * step);
            EXPECT_GT(peak, 0.05f);
        } else {
            // A failed rendering drops the length found earlier to zero.
            EXPECT_EQ(clip->frames(), 0);
            EXPECT_EQ(peak, 0.0f);
            EXPECT_EQ(rig.w.log().count(LogLevel::Error), 1);
        }
    }
}

}  // namespace
}  // namespace vesper::test

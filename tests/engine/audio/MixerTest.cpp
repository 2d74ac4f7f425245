// Offline mixing through the engine: sources in the music and effects groups, the exposed mixer
// parameters, the limiter, and what play, stop, pause and loop do to the output.
#include <gtest/gtest.h>

#include "engine/audio/MusicTrack.h"
#include "engine/audio/Score.h"
#include "tests/engine/audio/AudioRig.h"

namespace vesper::test {
namespace {

// Plays generated sines through sources in a stepped world and measures level, pitch and silence
// in the captured mix. A test usually sets up a rig, plays, runs some time, changes a source or a
// mixer parameter, then runs again and compares. Each run clears the capture first, so a
// measurement covers just the latest run. By default rms() and frequency() also skip the first
// 0.05 s, which hides the moment of change, while peak() looks at every sample.
struct LowpassCase {
    const char* group;  // where the tone plays
    const char* mixer;  // whose cut-off is lowered
    float toneHz;
    float minDropDb, maxDropDb;
};

class LowpassTest : public testing::TestWithParam<LowpassCase> {};

TEST_P(LowpassTest, CutOffShapesTheGroupsOutput) {
    const LowpassCase c = GetParam();
    AudioRig rig;
    AudioSource* s = rig.source("Tone", sineClip(c.toneHz, 0.5f, 1), c.group, true);
    s->play();
    rig.run(0.3f);
    const float open = rig.rms();
    // A sine of amplitude 0.5 has an RMS of about 0.354; this makes sure there is a tone before
    // its drop is measured.
    ASSERT_GT(open, 0.3f);
    ASSERT_TRUE(rig.audio->setFloat(c.mixer, "Lowpass", 1000));
    rig.run(0.3f);
    // Positive when the tone got quieter: a tenth of the level is 20 dB.
    const float drop = -toDb(rig.rms() / open);
    EXPECT_GE(drop, c.minDropDb);
    EXPECT_LE(drop, c.maxDropDb);
    // 22000 opens the filter again completely.
    ASSERT_TRUE(rig.audio->setFloat(c.mixer, "Lowpass", 22000));
    rig.run(0.3f);
    EXPECT_NEAR(rig.rms(), open, open * 1e-3f);
}

// With the cut-off at 1000 Hz, a 5000 Hz tone must lose at least 20 dB and a 200 Hz tone at most 1
// dB. The last two cases lower the other group's cut-off, which must leave the tone alone. The
// upper bound of 200 also rejects total silence, whose drop would be infinite.
INSTANTIATE_TEST_SUITE_P(Groups, LowpassTest,
                         testing::Values(LowpassCase{"Music", "Music", 5000, 20, 200},
                                         LowpassCase{"Music", "Music", 200, 0, 1},
                                         LowpassCase{"Effects", "Effects", 5000, 20, 200},
                                         LowpassCase{"Effects", "Effects", 200, 0, 1},
                                         LowpassCase{"Effects", "Music", 5000, -0.01f, 0.01f},
                                         LowpassCase{"Music", "Effects", 5000, -0.01f, 0.01f}),
                         [](const testing::TestParamInfo<LowpassCase>& i) {
                             // GoogleTest wants unique names of letters and digits, such as
                             // MusicTone5000HzMusicCutoff.
                             return std::string(i.param.group) + "Tone" +
                                    std::to_string(static_cast<int>(i.param.toneHz)) + "Hz" +
                                    i.param.mixer + "Cutoff";
                         });

TEST(Mixer, MusicPitchChangesThePlaybackRateOfTheGroup) {
    AudioRig rig;
    AudioSource* music = rig.source("Music", sineClip(440, 0.5f, 2), "Music", true);
    AudioSource* effect = rig.source("Effect", sineClip(440, 0.5f, 2), "Effects", true);
    music->play();
    rig.run(0.5f);
    EXPECT_NEAR(rig.frequency(), 440, 1);
    ASSERT_TRUE(rig.audio->setFloat("Music", "Pitch", 1.15f));
    rig.run(0.5f);
    // 440 * 1.15 = 506.
    EXPECT_NEAR(rig.frequency(), 506, 2);
    // The effects group keeps its rate.
    music->stop();
    effect->play();
    rig.run(0.5f);
    EXPECT_NEAR(rig.frequency(), 440, 1);
}

TEST(Mixer, VolumeInDecibels) {
    AudioRig rig;
    AudioSource* s = rig.source("Tone", sineClip(300, 0.5f, 1), "Music", true);
    s->play();
    rig.run(0.2f);
    const float expected = 0.5f / std::sqrt(2.0f);
    EXPECT_NEAR(rig.rms(), expected, expected * 1e-3f);  // 0 dB is unity
    // -6.0206 dB is a factor of 0.5.
    rig.audio->setFloat("Music", "volume", -6.0206f);
    rig.run(0.2f);
    EXPECT_NEAR(rig.rms(), expected / 2, expected * 1e-3f);
    // Taken as a plain gain, -80 dB would be 0.0001 and leave a faint signal. The check for
    // exactly 0 requires real silence at this setting.
    rig.audio->setFloat("Music", "volume", -80);
    // Lets the volume change settle. The next run clears the capture, which matters because peak()
    // skips nothing.
    rig.run(0.02f);
    rig.run(0.2f);
    EXPECT_EQ(rig.peak(), 0.0f);
    float v = 0;
    ASSERT_TRUE(rig.audio->getFloat("Music", "volume", v));
    EXPECT_EQ(v, -80);
}

TEST(Mixer, SourceVolumeAndPitchReachAPlayingSource) {
    AudioRig rig;
    AudioSource* s = rig.source("Tone", sineClip(300, 0.25f, 1), "Effects", true);
    s->play();
    rig.run(0.2f);
    const float before = rig.rms();
    // Plain field writes on a source that is already playing; the frames stepped next must pick
    // them up.
    s->volume = 2;
    s->pitch = 2;
    rig.run(0.2f);
    EXPECT_NEAR(rig.rms(), before * 2, before * 0.01f);
    EXPECT_NEAR(rig.frequency(), 600, 2);
    s->volume = 5;  // beyond the range: held at 2
    rig.run(0.2f);
    EXPECT_NEAR(rig.rms(), before * 2, before * 0.01f);
}

// A source with a reach is heard by the main camera louder the nearer it is; one without is
// heard the same everywhere, and so is every source in a world without a main camera.
TEST(Mixer, SourcesWithAReachFadeWithTheDistanceToTheCamera) {
    struct Case {
        const char* what;
        float maxDistance, x, y;
        bool camera;
        float share;
    };
    // Loudness falls in a straight line with distance: (6, 8) is 10 away, half of a reach of 20,
    // so 0.5. The camera sits at z = -10 and that offset must not count, or the source with no
    // reach would come out louder than the first case.
    const Case cases[] = {
        {"at the camera", 20, 0, 0, true, 1}, {"half way", 20, 6, 8, true, 0.5f},
        {"at its reach", 20, 20, 0, true, 0}, {"far beyond", 20, -300, 0, true, 0},
        {"no reach", 0, -300, 0, true, 1},    {"no camera", 20, -300, 0, false, 1},
    };
    float full = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioRig rig;
        if (c.camera) {
            GameObject& cam = rig.w->createObject("Cam");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0, 0, -10});
        }
        AudioSource* s = rig.source("Tone", sineClip(300, 0.25f, 1), "Effects", true);
        s->maxDistance = c.maxDistance;
        s->transform().setPosition({c.x, c.y, 0});
        s->play();
        rig.run(0.2f);
        // The first case sets the reference for all later ones, so it has to stay first and have a
        // share of 1.
        if (full == 0) full = rig.rms();  // the first case is heard in full
        EXPECT_NEAR(rig.rms(), full * c.share, full * 0.02f);
    }
    // A source moving away fades while it plays.
    AudioRig rig;
    rig.w->createObject("Cam").setTag("MainCamera");
    AudioSource* s = rig.source("Tone", sineClip(300, 0.25f, 1), "Effects", true);
    s->maxDistance = 10;
    s->play();
    rig.run(0.1f);
    // 5 of a reach of 10 is half again. The change falls in the part rms() skips.
    s->transform().setPosition({5, 0, 0});
    rig.run(0.2f);
    EXPECT_NEAR(rig.rms(), full * 0.5f, full * 0.02f);
}

TEST(Mixer, UnknownParametersAreRefused) {
    AudioRig rig;
    EXPECT_FALSE(rig.audio->setFloat("Effects", "Pitch", 2));
    EXPECT_FALSE(rig.audio->setFloat("Voice", "volume", 0));
    // NaN is refused along with unknown names.
    EXPECT_FALSE(rig.audio->setFloat("Music", "Lowpass", std::nanf("")));
    EXPECT_EQ(rig.w.log().countContaining("has no exposed parameter"), 3);
    float v = 0;
    // Names are case sensitive: "pitch" fails where "Pitch" works. This call comes after the log
    // count above, so it plays no part in it.
    EXPECT_FALSE(rig.audio->getFloat("Music", "pitch", v));
    ASSERT_TRUE(rig.audio->getFloat("Music", "Pitch", v));
    // The values before anything is set: normal rate and an open filter.
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(rig.audio->getFloat("Effects", "Lowpass", v));
    EXPECT_EQ(v, 22000);
}

TEST(Mixer, LimiterKeepsALoudMixFromClipping) {
    AudioRig rig;
    // Six tones of 0.9 * 2 = 1.8 could add up to 10.8, far above full scale. Their frequencies
    // differ, so the peaks drift in and out of line.
    for (int i = 0; i < 6; ++i)
        rig.source("Loud" + std::to_string(i), sineClip(220 + 10.0f * i, 0.9f, 1), "Effects", true)
            ->volume = 2;
    for (int i = 0; i < 6; ++i) rig.w.get<AudioSource>("Loud" + std::to_string(i))->play();
    rig.run(0.5f);
    // About -1 dB. The RMS check beside it rules out a limiter that simply mutes the mix.
    EXPECT_LE(rig.peak(), 0.8913f);
    EXPECT_GT(rig.rms(), 0.2f);
}

TEST(Mixer, LoopingSourceHasNoGapAtTheSeam) {
    AudioRig rig;
    // 100 whole cycles of 480 Hz: the clip's end meets its start.
    AudioSource* s =
        rig.source("Loop", sineClip(480, 0.5f, 10000.0f / kAudioRate), "Effects", true);
    s->play();
    rig.run(0.5f);
    // 20000 frames are two passes of the 10000-frame clip, so the seam at frame 10000 is inside
    // the range.
    ASSERT_GE(rig.out.size(), 2u * 20000);
    float worst = 0;
    for (size_t i = 0; i < 20000; ++i) {
        // The reference sine runs straight on past the seam. Comparing from frame 0 also means the
        // source must start without a delay or a fade-in.
        const float want = 0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 480.0 *
                                                              static_cast<double>(i) / kAudioRate));
        worst = std::max(worst, std::fabs(rig.out[2 * i] - want));
    }
    EXPECT_LT(worst, 1e-4f);
    EXPECT_TRUE(s->isPlaying());
}

TEST(Mixer, StopEndsASourceAtOnce) {
    AudioRig rig;
    AudioSource* s = rig.source("Tone", sineClip(300, 0.5f, 5), "Effects", true);
    s->play();
    rig.run(0.1f);
    s->stop();
    // Holds at once, before another frame is stepped.
    EXPECT_FALSE(s->isPlaying());
    rig.run(0.1f);
    // A fade of a fraction of a millisecond keeps the stop from clicking; then silence.
    for (size_t i = 2 * 96; i < rig.out.size(); ++i)
        ASSERT_EQ(rig.out[i], 0.0f) << "frame " << i / 2;
}

TEST(Mixer, ClipThatEndsStopsPlaying) {
    AudioRig rig;
    AudioSource* s = rig.source("Blip", sineClip(300, 0.5f, 0.1f), "Effects");
    s->play();
    EXPECT_TRUE(s->isPlaying());
    rig.run(0.05f);
    EXPECT_TRUE(s->isPlaying());
    rig.run(0.1f);
    EXPECT_FALSE(s->isPlaying());
    s->play();  // from the start again
    EXPECT_TRUE(s->isPlaying());
    rig.run(0.05f);
    // The skip must be 0 here: the run is only 0.05 s long, so the default would leave nothing to
    // measure and return 0.
    EXPECT_GT(rig.rms(0), 0.3f);
}

// The clip lasts 0.2 s. It plays 0.1 s, is held for 0.5 s, then plays 0.05 s and is still going at
// 0.15 s; the final 0.1 s takes it past its end. Had the pause used up clip time, it would be over
// before unPause().
TEST(Mixer, PauseHoldsThePlaceAndUnPauseResumes) {
    AudioRig rig;
    AudioSource* s = rig.source("Blip", sineClip(300, 0.5f, 0.2f), "Effects");
    s->play();
    rig.run(0.1f);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    rig.run(0.5f);
    EXPECT_EQ(rig.peak(), 0.0f);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    rig.run(0.05f);
    EXPECT_TRUE(s->isPlaying());  // the rest of the clip is still there
    EXPECT_GT(rig.rms(0), 0.3f);
    rig.run(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(Mixer, PlayOnAwakeAndDisabling) {
    AudioRig rig;
    rig.w.build(R"({"objects": [{"name": "Hum", "components": [{"type": "AudioSource",
        "fields": {"clip": "sound:Footstep", "loop": true, "output": "Effects"}}]}]})");
    auto* s = rig.w.get<AudioSource>("Hum");
    ASSERT_NE(s, nullptr);
    // Nothing called play(): the source starts by itself when the scene is built, and again when
    // its object is reactivated. Both switches take effect without a frame in between.
    EXPECT_TRUE(s->isPlaying());
    rig.w.find("Hum")->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    rig.w.find("Hum")->setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST(Mixer, UnknownGroupWarnsAndPlaysToTheOutput) {
    AudioRig rig;
    AudioSource* s = rig.source("Tone", sineClip(300, 0.5f, 1), "Voices", true);
    s->play();
    rig.run(0.1f);
    EXPECT_GT(rig.rms(), 0.3f);
    // One warning for the whole run, not one for each frame.
    EXPECT_EQ(rig.w.log().countContaining("no mixer group 'Voices'"), 1);
}

}  // namespace
}  // namespace vesper::test

namespace vesper::test {
namespace {

// A headless run that nobody hears mixes nothing, yet its sources end, stop and report playing at
// the same frames as a heard one: what the game reads of them does not depend on being heard.
TEST(Mixer, AnUnheardRunMixesNothingButItsSourcesMoveOnAsHeard) {
    auto endFrame = [](bool heard, uint64_t& mixed) {
        TestWorld w;
        auto* audio = w->system<AudioSystem>();
        if (heard) audio->setTap([](const float*, int) {});
        GameObject& o = w->createObject("Blip");
        auto* s = o.addComponent<AudioSource>();
        s->setClip(sineClip(300, 0.5f, 0.25f));
        s->pitch = 1.37f;
        s->play();
        int frame = 0;
        while (s->isPlaying() && frame < 100) {
            w.step();
            ++frame;
        }
        mixed = audio->mixer().framesMixed();
        return frame;
    };
    uint64_t heardMix = 0, unheardMix = 0;
    const int heard = endFrame(true, heardMix);
    EXPECT_GT(heard, 5);
    EXPECT_LT(heard, 100);
    EXPECT_EQ(endFrame(false, unheardMix), heard);
    EXPECT_GT(heardMix, 0u);
    EXPECT_EQ(unheardMix, 0u);
}

// An output that falls behind never loses a command: a voice's stop that found the queue full
// still arrives, and the clip it played is freed only after it has.
TEST(Mixer, AFullQueueLosesNoStopAndFreesNoClipStillPlaying) {
    AudioMixer mixer;
    std::weak_ptr<AudioClip> gone;
    const int voice = mixer.acquireVoice();
    {
        auto clip = sineClip(300, 0.5f, 2);
        gone = clip;
        mixer.play(voice, clip, 1, 1, true, MixGroup::Effects);
    }
    // The output thread is stalled: far more changes than the queue holds, then the release.
    for (int i = 0; i < 3000; ++i)
        mixer.setVoiceParams(voice, 0.5f + 0.0001f * static_cast<float>(i), 1, true,
                             MixGroup::Effects);
    mixer.releaseVoice(voice);
    mixer.collect();
    EXPECT_FALSE(gone.expired());
    std::vector<float> out(2 * 1024);
    // The output catches up over a few blocks; the stop comes after every queued change.
    for (int i = 0; i < 4; ++i) {
        mixer.render(out.data(), 1024);
        mixer.collect();
    }
    EXPECT_TRUE(gone.expired());
    mixer.render(out.data(), 1024);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

// Music that is still rendering when its source plays comes in a moment later, faded in, at the
// place it has reached meanwhile.
TEST(Mixer, MusicThatArrivesLateFadesIn) {
    constexpr const char* kScore = R"({"tempo": 120, "steps": 4,
      "instruments": {"b": {"layers": [{"wave": "square", "env": [0.001, 0.01, 1, 0.01]}]}},
      "patterns": {"p": {"inst": "b", "notes": "A4 - - - A4 - - - A4 - - - A4 - - -"}},
      "song": [["p"], ["p"], ["p"], ["p"]], "loop": 0})";
    auto clip = std::make_shared<AudioClip>();
    std::string err;
    ASSERT_TRUE(renderScore(kScore, "music/late.json", *clip, err, false)) << err;
    clip->pendingScore = kScore;
    clip->pendingLabel = "music/late.json";
    AudioMixer mixer;
    const int voice = mixer.acquireVoice();
    mixer.play(voice, clip, 1, 1, true, MixGroup::Music);
    std::vector<float> out(2 * 4800);
    mixer.render(out.data(), 4800);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(mixer.isPlaying(voice));
    clip->renderPendingNow();
    ASSERT_TRUE(clip->track());
    auto rmsOf = [&](int from, int to) {
        double sum = 0;
        for (int i = from; i < to; ++i) sum += out[2 * i] * out[2 * i];
        return std::sqrt(sum / (to - from));
    };
    out.resize(2 * 19200);
    mixer.render(out.data(), 19200);
    const double start = rmsOf(0, 480), later = rmsOf(15000, 19000);
    EXPECT_GT(later, 0.05);
    EXPECT_LT(start, later * 0.5);
}

}  // namespace
}  // namespace vesper::test

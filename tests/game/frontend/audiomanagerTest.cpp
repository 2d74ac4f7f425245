// The music player: one of three tracks at a time, restarted from its beginning on request, and
// the mood controls reaching the mixers' exposed parameters.
#include "game/frontend/audiomanager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

constexpr const char* kMusic = R"({"objects": [{"prefab": "AudioManager"}]})";

// A track that sounds for its first 0.1 s and is silent for the rest of its 2 s, so the mix
// shows whether a track was started from its beginning.
std::shared_ptr<AudioClip> track(int n) {
    std::vector<float> samples(2 * kAudioRate, 0.0f);
    for (int i = 0; i < kAudioRate / 10; ++i) samples[i] = 0.25f;
    return AudioClip::fromSamples("track" + std::to_string(n), 1, std::move(samples));
}

struct MusicTest : ::testing::Test {
    TestWorld w;
    float loudest = 0;  // of the last frame's mix
    audiomanager* music = nullptr;

    void SetUp() override {
        // The committed prefab names no clips yet: give its template three test tracks.
        std::string error;
        auto prefab = w->assets().load<Prefab>("AudioManager", error);
        ASSERT_TRUE(prefab) << error;
        for (int n = 1; n <= 3; ++n)
            prefab->root->findChild("Track" + std::to_string(n))
                ->getComponent<AudioSource>()
                ->clip.asset = track(n);
        w->system<AudioSystem>()->setTap([this](const float* frames, int count) {
            for (int i = 0; i < 2 * count; ++i) loudest = std::max(loudest, std::fabs(frames[i]));
        });
        w.build(kMusic);
        music = audiomanager::instance;
        ASSERT_NE(music, nullptr);
    }
    std::array<AudioSource*, 3> sources() {
        return {music->audio01, music->audio02, music->audio03};
    }
    /// Which tracks play, as "1--", "-2-" ...
    std::string playing() {
        std::string s;
        int n = 1;
        for (AudioSource* a : sources())
            s += a->isPlaying() ? static_cast<char>('0' + n++) : (++n, '-');
        return s;
    }
    /// Steps one frame; true if the mix sounded in it.
    bool sounds() {
        loudest = 0;
        w.step();
        return loudest > 0.01f;
    }
};

TEST_F(MusicTest, TrackOnePlaysFromTheStartOfTheGameAndEveryTrackGoesToTheMusicMixer) {
    EXPECT_EQ(playing(), "1--");
    EXPECT_TRUE(sounds());
    for (AudioSource* s : sources()) {
        EXPECT_EQ(s->output, "Music");
        EXPECT_TRUE(s->loop);
    }
}

TEST_F(MusicTest, SongPlayStartsTheTrackFromItsBeginningAndStopsTheOthers) {
    const struct {
        int num;
        const char* playing;
    } cases[] = {{1, "1--"}, {2, "-2-"}, {3, "--3"}, {1, "1--"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        music->SongPlay(c.num);
        EXPECT_EQ(playing(), c.playing);
        EXPECT_TRUE(sounds());
        w.stepSeconds(0.5f);
        EXPECT_FALSE(sounds()) << "past the track's opening";
    }
    // Asked again while it plays, track 1 restarts.
    music->SongPlay(1);
    EXPECT_TRUE(sounds());
    EXPECT_EQ(playing(), "1--");
}

TEST_F(MusicTest, SongPlayOfAnyOtherNumberChangesNothing) {
    music->SongPlay(2);
    w.stepSeconds(0.5f);
    for (int num : {0, 4, -1}) {
        SCOPED_TRACE(num);
        music->SongPlay(num);
        EXPECT_EQ(playing(), "-2-");
        EXPECT_FALSE(sounds()) << "track 2 carries on where it was";
    }
    EXPECT_EQ(w.log().count(LogLevel::Warning), 0);
}

TEST_F(MusicTest, MoodControlsSetTheMixersExposedParameters) {
    const struct {
        const char* op;
        float value;
        const char* mixer;
        const char* param;
    } cases[] = {
        {"SetBGMPitch", 1.15f, "Music", "Pitch"},  {"SetBGMPitch", 0.85f, "Music", "Pitch"},
        {"SetLowpass", 1000, "Music", "Lowpass"},  {"SetSFXLowpass", 1000, "Effects", "Lowpass"},
        {"SetLowpass", 22000, "Music", "Lowpass"}, {"SetSFXLowpass", 22000, "Effects", "Lowpass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        ASSERT_TRUE(music->call(c.op, OpArg::ofFloat(c.value)));
        float v = 0;
        ASSERT_TRUE(w->system<AudioSystem>()->getFloat(c.mixer, c.param, v));
        EXPECT_EQ(v, c.value);
    }
    float lowpass = 0;
    w->system<AudioSystem>()->getFloat("Effects", "Lowpass", lowpass);
    music->SetLowpass(500);
    float after = 0;
    w->system<AudioSystem>()->getFloat("Effects", "Lowpass", after);
    EXPECT_EQ(after, lowpass) << "the music's cut-off leaves the effects alone";
}

TEST_F(MusicTest, TheLatestCopyIsTheInstanceAndEveryCopyOutlivesSceneLoads) {
    w.build(kMusic);
    audiomanager* second = audiomanager::instance;
    EXPECT_NE(second, music);
    ASSERT_TRUE(w.loadScene("UIGallery"));
    w.step();
    std::vector<audiomanager*> all;
    w->findObjectsOfType(all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(audiomanager::instance, second);
}

}  // namespace
}  // namespace vesper::test

// The game's own sounds and music: each one the game names loads, is heard, does not clip, and the
// tracks are long enough and loop.
#include <gtest/gtest.h>

#include "engine/audio/MusicCache.h"
#include "engine/audio/MusicTrack.h"
#include "tests/engine/audio/AudioRig.h"

namespace vesper::test {
namespace {

float peakOf(const AudioClip& c) {
    float p = 0;
    for (float v : c.samples) p = std::max(p, std::fabs(v));
    return p;
}

TEST(GameSounds, EverySoundTheGamePlaysIsThere) {
    const char* names[] = {"Dash",          "WallSlide",      "RunStop",      "Footstep",
                           "Footstep2",     "Jump",           "Landing",      "Parry",
                           "DrawSword",     "AirSlamLanding", "Hurt",         "Death",
                           "SwordAttack",   "SheathSword",    "Dodge",        "LedgeGrab",
                           "TurretReady",   "TurretShot",     "BulletImpact", "UIClick",
                           "CountdownStep", "CountdownGo",    "WinStinger",   "LoseStinger"};
    TestWorld w;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        std::string err;
        auto clip = w->assets().load<AudioClip>(std::string("sound:") + n, err);
        ASSERT_TRUE(clip) << err;
        EXPECT_GT(peakOf(*clip), 0.2f);
        EXPECT_LT(peakOf(*clip), 0.95f);
        EXPECT_LT(clip->seconds(), 4.0f);
    }
}

TEST(GameSounds, MusicTracksAreLongAndLoopAndTheirCacheIsSmall) {
    TempDir cache;
    Options o;
    o.cacheDir = cache.path();
    TestWorld w(o);
    for (const char* n : {"music:Track1", "music:Track2", "music:Track3"}) {
        SCOPED_TRACE(n);
        std::string err;
        auto clip = loadClip(w->assets(), n, err);
        ASSERT_TRUE(clip) << err;
        // Checked at load (its length known), rendered on the music thread.
        EXPECT_TRUE(clip->isScore());
        const int64_t loopEnd = clip->loopEnd;
        EXPECT_EQ(clip->frames(), loopEnd);
        ASSERT_TRUE(clip->prepare());
        EXPECT_FALSE(clip->pending());
        ASSERT_TRUE(clip->track());
        EXPECT_EQ(clip->loopEnd, loopEnd);
        EXPECT_EQ(clip->channels, 2);
        EXPECT_GE(static_cast<double>(clip->loopEnd - clip->loopStart) / kAudioRate, 60.0);
        EXPECT_EQ(clip->loopEnd, clip->frames());
        const std::vector<float> samples = clip->track()->decodeAll();
        ASSERT_EQ(static_cast<int64_t>(samples.size()), 2 * clip->frames());
        float peak = 0;
        for (float v : samples) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.95f);
        // Heard all along: no stretch of 4 s in the loop is near silence.
        for (int64_t at = clip->loopStart; at + 4 * kAudioRate <= clip->loopEnd;
             at += 4 * kAudioRate) {
            double sum = 0;
            for (int64_t i = at; i < at + 4 * kAudioRate; ++i)
                sum += samples[static_cast<size_t>(2 * i)] * samples[static_cast<size_t>(2 * i)];
            EXPECT_GT(std::sqrt(sum / (4.0 * kAudioRate)), 0.03)
                << "quiet at " << static_cast<double>(at) / kAudioRate << " s";
        }
    }
    // Every track together costs a player's disk at most 10 MB.
    EXPECT_LE(musicCacheBytes(cache.path()), 10u << 20);
}

}  // namespace
}  // namespace vesper::test

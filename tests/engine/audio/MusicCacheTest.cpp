// Rendered music cached on disk plays exactly the samples the renderer makes, and a damaged or
// unwritable cache never costs the music.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/audio/MusicCache.h"
#include "engine/audio/Score.h"
#include "tests/engine/audio/AudioRig.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

void expectSameSound(const AudioClip& want, const AudioClip& got) {
    EXPECT_EQ(got.channels, want.channels);
    EXPECT_EQ(got.loopStart, want.loopStart);
    EXPECT_EQ(got.loopEnd, want.loopEnd);
    ASSERT_EQ(got.sampleCount(), want.sampleCount());
    EXPECT_EQ(std::memcmp(got.data(), want.data(), want.sampleCount() * sizeof(float)), 0);
}

constexpr const char* kShortScore = R"({"tempo": 240, "steps": 4, "echo": [0.5, 0.3],
  "instruments": {"beep": {"layers": [{"wave": "square", "lowpass": [4000, 300]}], "echo": 0.4},
                  "hat": {"layers": [{"wave": "noise", "length": 0.02}], "note": "C4"}},
  "patterns": {"a": {"inst": "beep", "notes": "A4 - C5 ."}, "h": {"inst": "hat", "notes": "x . x x"}},
  "song": [["a", "h"], ["a+5", "h"]], "loop": 1})";

TEST(MusicCache, AShippedTrackPlaysTheSameSamplesFromTheCache) {
    const std::string text =
        readFile(std::string(VESPER_TEST_DIR) + "/../assets/music/Track3.json");
    ASSERT_FALSE(text.empty());
    AudioClip inMemory;
    std::string err;
    ASSERT_TRUE(renderScore(text, "music/Track3.json", inMemory, err)) << err;

    TempDir cache;
    AudioClip firstPlay, laterPlay;
    firstPlay.name = laterPlay.name = "Track3";
    // The first play renders and writes the file; a later one only maps it.
    ASSERT_TRUE(renderScoreCached(cache.path(), text, "music/Track3.json", firstPlay, err)) << err;
    ASSERT_TRUE(firstPlay.mapping);
    EXPECT_TRUE(firstPlay.samples.empty());
    expectSameSound(inMemory, firstPlay);
    ASSERT_TRUE(renderScoreCached(cache.path(), text, "music/Track3.json", laterPlay, err)) << err;
    ASSERT_TRUE(laterPlay.mapping);
    expectSameSound(inMemory, laterPlay);
}

TEST(MusicCache, ASourcePlaysTheCachedTrackAsItWouldFromMemory) {
    TempDir cache;
    // The same score through a world without a cache and through one with it, twice.
    auto mix = [&](const std::string& cacheDir) {
        AudioRig rig;
        auto clip = std::make_shared<AudioClip>();
        clip->name = "short";
        std::string err;
        EXPECT_TRUE(cacheDir.empty()
                        ? renderScore(kShortScore, "music/short.json", *clip, err)
                        : renderScoreCached(cacheDir, kShortScore, "music/short.json", *clip, err))
            << err;
        rig.source("Music", clip, "Music", true)->play();
        rig.run(3.0f);
        return rig.out;
    };
    const std::vector<float> want = mix("");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(mix(cache.path()), want);
    EXPECT_EQ(mix(cache.path()), want);
}

TEST(MusicCache, ADamagedOrUnwritableCacheStillGivesTheMusic) {
    AudioClip want;
    std::string err;
    ASSERT_TRUE(renderScore(kShortScore, "music/short.json", want, err)) << err;
    const std::string name = musicCacheName("short", kShortScore);

    TempDir cache;
    for (const char* damage :
         {"", "VSPRMUS1 and then nothing of use", "not a cache at all......."}) {
        SCOPED_TRACE(damage);
        std::ofstream(cache.file(name), std::ios::binary) << damage;
        AudioClip got;
        got.name = "short";
        ASSERT_TRUE(renderScoreCached(cache.path(), kShortScore, "music/short.json", got, err));
        expectSameSound(want, got);
        // The damaged file was replaced by a whole one.
        int channels = 0;
        int64_t a = 0, b = 0;
        EXPECT_TRUE(SampleMapping::open(cache.file(name), channels, a, b, err)) << err;
    }

    // A cache folder that cannot be made keeps the samples in memory.
    std::ofstream(cache.file("plain-file")) << "x";
    AudioClip got;
    got.name = "short";
    ASSERT_TRUE(renderScoreCached(cache.file("plain-file") + "/music", kShortScore,
                                  "music/short.json", got, err));
    EXPECT_FALSE(got.mapping);
    expectSameSound(want, got);
}

}  // namespace
}  // namespace vesper::test

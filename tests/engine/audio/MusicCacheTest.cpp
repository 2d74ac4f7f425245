// Rendered music cached on disk: compressed, close to what the renderer made, the same whether it
// came from the cache or a fresh render, and a damaged, hostile or unwritable cache never costs the
// music nor anything outside the cache.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/MusicCache.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/Score.h"
#include "tests/engine/audio/AudioRig.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

constexpr const char* kShortScore = R"({"tempo": 240, "steps": 4, "echo": [0.5, 0.3],
  "instruments": {"beep": {"layers": [{"wave": "square", "lowpass": [4000, 300]}], "echo": 0.4},
                  "hat": {"layers": [{"wave": "noise", "length": 0.02}], "note": "C4"}},
  "patterns": {"a": {"inst": "beep", "notes": "A4 - C5 ."}, "h": {"inst": "hat", "notes": "x . x x"}},
  "song": [["a", "h"], ["a+5", "h"]], "loop": 1})";

/// Signal-to-error ratio in dB of `got` against `want`.
double snrDb(const std::vector<float>& want, const std::vector<float>& got) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        signal += static_cast<double>(want[i]) * want[i];
        const double d = static_cast<double>(got[i]) - want[i];
        noise += d * d;
    }
    return 10 * std::log10(signal / std::max(noise, 1e-30));
}

TEST(MusicCache, AShippedTrackIsSmallAndSoundsAsRenderedFromTheCacheAndAfresh) {
    const std::string text =
        readFile(std::string(VESPER_TEST_DIR) + "/../assets/music/Track3.json");
    ASSERT_FALSE(text.empty());
    AudioClip inMemory;
    std::string err;
    ASSERT_TRUE(renderScore(text, "music/Track3.json", inMemory, err)) << err;

    TempDir cache;
    // The first play renders and writes the file; a later one only reads it.
    auto first = renderScoreCached(cache.path(), text, "music/Track3.json", "Track3", err);
    ASSERT_TRUE(first) << err;
    auto later = renderScoreCached(cache.path(), text, "music/Track3.json", "Track3", err);
    ASSERT_TRUE(later) << err;
    EXPECT_EQ(first->frames(), inMemory.frames());
    const std::vector<float> a = first->decodeAll(), b = later->decodeAll();
    ASSERT_EQ(a.size(), inMemory.samples.size());
    EXPECT_EQ(a, b);
    EXPECT_GT(snrDb(inMemory.samples, a), 20.0);
    // About a megabyte a minute: three tracks stay well inside 10 MB.
    const uint64_t bytes = musicCacheBytes(cache.path());
    EXPECT_LT(static_cast<double>(bytes) / (static_cast<double>(a.size()) / 2 / kAudioRate),
              25000.0);

    // Chunks in any order (the loop's seam, a restart) decode as the whole does.
    const int64_t k = MusicTrack::kChunkFrames;
    const int64_t last = (first->frames() - 1) / k;
    std::lock_guard<std::mutex> hold(first->lock());
    for (const int64_t c : {int64_t{7}, int64_t{0}, last, int64_t{1}, last / 2, int64_t{8}}) {
        SCOPED_TRACE(c);
        const float* got = first->chunk(c);
        const int64_t n = std::min(k, first->frames() - c * k);
        EXPECT_TRUE(std::equal(got, got + n * 2, a.begin() + c * k * 2));
    }
}

TEST(MusicCache, ASourcePlaysTheCachedTrackAsAFreshRender) {
    TempDir cache;
    // The same score through a world without a cache and through one with it, twice.
    auto mix = [&](const std::string& cacheDir) {
        AudioRig rig;
        auto clip = std::make_shared<AudioClip>();
        clip->name = "short";
        std::string err;
        EXPECT_TRUE(renderScore(kShortScore, "music/short.json", *clip, err, false)) << err;
        clip->pendingScore = kShortScore;
        clip->pendingLabel = "music/short.json";
        clip->cacheDir = cacheDir;
        rig.source("Music", clip, "Music", true)->play();
        rig.run(3.0f);
        return rig.out;
    };
    const std::vector<float> want = mix("");
    ASSERT_FALSE(want.empty());
    float peak = 0;
    for (float v : want) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_EQ(mix(cache.path()), want);
    EXPECT_EQ(mix(cache.path()), want);
}

TEST(MusicCache, DamagedHostileOrUnwritableCachesStillGiveTheMusicAndHarmNothing) {
    std::string err;
    auto want = renderScoreCached("", kShortScore, "music/short.json", "short", err);
    ASSERT_TRUE(want) << err;
    const std::vector<float> samples = want->decodeAll();
    const std::string name = musicCacheName("short", kShortScore);

    TempDir outside;
    const std::string victim = outside.file("victim");
    std::ofstream(victim) << "keep me";
    struct Case {
        const char* what;
        bool replaced;  // a whole cache file is there afterwards
        std::function<void(const std::string&)> plant;
    };
    const Case cases[] = {
        {"empty", true, [](const std::string& p) { std::ofstream(p, std::ios::binary); }},
        {"old header", true,
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << "VSPRMUS1 and then nothing of use";
         }},
        {"garbage", true,
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << "VSPRMUS2 but not a cache at all......";
         }},
        // A pipe is neither waited on nor replaced; a link is not followed, its target untouched.
        {"pipe", false, [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link", false,
         [&](const std::string& p) { ASSERT_EQ(::symlink(victim.c_str(), p.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir cache;
        // An older render of the same track goes once a new one is written.
        std::ofstream(cache.file("short-0123456789abcdef.f32")) << "stale";
        c.plant(cache.file(name));
        auto got = renderScoreCached(cache.path(), kShortScore, "music/short.json", "short", err);
        ASSERT_TRUE(got) << err;
        EXPECT_EQ(got->decodeAll(), samples);
        struct stat st {};
        ASSERT_EQ(::lstat(cache.file(name).c_str(), &st), 0);
        EXPECT_EQ(S_ISREG(st.st_mode), c.replaced);
        EXPECT_EQ(std::filesystem::exists(cache.file("short-0123456789abcdef.f32")), !c.replaced);
        if (c.replaced) {
            auto again =
                renderScoreCached(cache.path(), kShortScore, "music/short.json", "short", err);
            ASSERT_TRUE(again) << err;
            EXPECT_EQ(again->decodeAll(), samples);
        }
        // No temporary file is left beside it.
        for (const auto& e : std::filesystem::directory_iterator(cache.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
    }
    EXPECT_EQ(readFile(victim), "keep me");

    // A cache folder that cannot be made still gives the music.
    TempDir plain;
    std::ofstream(plain.file("file")) << "x";
    auto got = renderScoreCached(plain.file("file") + "/music", kShortScore, "music/short.json",
                                 "short", err);
    ASSERT_TRUE(got) << err;
    EXPECT_EQ(got->decodeAll(), samples);
}

}  // namespace
}  // namespace vesper::test

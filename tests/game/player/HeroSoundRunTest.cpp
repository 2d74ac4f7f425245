// A scripted HeroLab run recorded with --audio-out: each of the hero's moves must be heard in the
// frame its animation event fires, and nothing in between.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

/// Loudness (RMS of both channels, 0..1) of each 1/60 s frame of a 16-bit stereo 48 kHz WAV.
std::vector<float> frameLoudness(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    if (b.size() < 44) return out;
    const size_t perFrame = 48000 / 60 * 2;  // samples of both channels in one frame
    const auto* s = reinterpret_cast<const int16_t*>(b.data() + 44);
    const size_t n = (b.size() - 44) / 2;
    for (size_t f = 0; f + perFrame <= n; f += perFrame) {
        double sum = 0;
        for (size_t i = f; i < f + perFrame; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
        out.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(perFrame))));
    }
    return out;
}

TEST(HeroSoundRun, MovesAreHeardWhereTheyHappen) {
    test::TempDir tmp;
    const std::string wav = tmp.file("run.wav");
    // Through runGame: the run sees no device settings file, so the player's own key bindings
    // cannot silence the scripted jump.
    const test::GameRun r = test::runGame("--scene HeroLab --frames 240 --input " +
                                          test::fixturePath("herolab_sounds.txt") +
                                          " --audio-out " + wav);
    ASSERT_EQ(r.code, 0) << r.log;
    const std::vector<float> loud = frameLoudness(wav);
    ASSERT_GE(loud.size(), 235u);
    auto peak = [&](int from, int to) {
        float m = 0;
        for (int f = from; f <= to; ++f) m = std::max(m, loud[static_cast<size_t>(f)]);
        return m;
    };
    constexpr float kHeard = 0.05f, kQuiet = 0.01f;
    EXPECT_LT(peak(0, 10), kQuiet) << "standing still makes no sound";
    EXPECT_GT(peak(11, 22), kHeard) << "the first footstep";
    EXPECT_GT(peak(45, 58), kHeard) << "a later footstep";
    EXPECT_GT(peak(70, 76), kHeard) << "the run stop";
    EXPECT_LT(peak(90, 99), kQuiet) << "quiet before the jump";
    EXPECT_GT(peak(100, 104), kHeard) << "the jump";
    EXPECT_LT(peak(120, 150), kQuiet) << "quiet in the air";
    EXPECT_GT(peak(160, 178), kHeard) << "the landing";
    EXPECT_GT(peak(180, 186), kHeard) << "the dash";
}

}  // namespace
}  // namespace vesper

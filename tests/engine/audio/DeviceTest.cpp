// The SDL output (the dummy driver in tests) and --audio-out of a headless run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/WavWriter.h"
#include "tests/engine/audio/AudioRig.h"

namespace vesper::test {
namespace {

// Runs the audio output outside the frame-stepped rig: once on SDL's own thread, then as whole
// runs of the engine binary that write their mix to a file. The first test polls the mixer from
// the test thread; the others judge a run by its exit code, the WAV it leaves and its redirected
// error output.
TEST(AudioDevice, SdlOutputMixesOnItsOwnThread) {
    // Must come before the audio system is made, since SDL looks at the variable when it opens its
    // audio. The 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
    World world;
    auto& audio = world.addSystem<AudioSystem>(true);
    ASSERT_TRUE(audio.usesDevice()) << "no SDL audio output (SDL_AUDIODRIVER=dummy expected)";
    const int voice = audio.mixer().acquireVoice();
    audio.mixer().play(voice, sineClip(440, 0.5f, 0.05f), 1, 1, false, MixGroup::Effects);
    audio.setFloat("Effects", "Lowpass", 1000);  // no lock: just an atomic store
    // Wait (generously) for the audio thread to mix past the clip's end.
    for (int i = 0; i < 500 && audio.mixer().isPlaying(voice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.mixer().isPlaying(voice));
    EXPECT_GT(audio.mixer().framesRendered(), 0u);
    audio.mixer().releaseVoice(voice);
}

TEST(AudioOut, HeadlessRunWritesTheMixInStepWithTheFrames) {
    TempDir dir;
    const std::string wav = dir.file("run.wav");
    const std::string cmd =
        std::string(VESPER_BINARY) + " --headless --assets " + fixturePath("audio/assets") +
        " --scene Jukebox --frames 90 --audio-out " + wav + " 2>" + dir.file("log.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir.file("log.txt")).rdbuf();
    std::vector<float> s;
    int channels = 0, rate = 0;
    std::string err;
    ASSERT_TRUE(readWavFile(wav, s, channels, rate, err)) << err;
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 48000);
    // 90 frames of 1/60 s.
    EXPECT_NEAR(static_cast<double>(s.size() / 2), 72000, 1);
    // RMS over both channels together.
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    EXPECT_GT(std::sqrt(sum / static_cast<double>(s.size())), 0.01) << "the music is not heard";
}

TEST(AudioOut, UnwritableFileIsAClearError) {
    TempDir dir;
    const std::string cmd = std::string(VESPER_BINARY) + " --headless --assets " +
                            fixturePath("audio/assets") +
                            " --scene Jukebox --frames 2 --audio-out " +
                            dir.file("no/such/dir/run.wav") + " 2>" + dir.file("log.txt");
    // The run has to fail by its exit code as well as in its log.
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream log(dir.file("log.txt"));
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(
        text.find("error: " + dir.file("no/such/dir/run.wav") + ": cannot write the audio file"),
        std::string::npos)
        << text;
}

}  // namespace
}  // namespace vesper::test

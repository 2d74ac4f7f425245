// Cost of mixing 32 looping sources (half music, half effects, both low-pass filters engaged and
// the music pitched) per second of audio, and the allocations that makes (must be 0).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/AllocCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace {

using namespace vesper;

std::shared_ptr<AudioClip> tone(float hz, int channels) {
    std::vector<float> s(static_cast<size_t>(kAudioRate) * static_cast<size_t>(channels));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.05f * std::sin(2.0f * 3.14159265f * hz *
                                static_cast<float>(i / static_cast<size_t>(channels)) / kAudioRate);
    return AudioClip::fromSamples("tone", channels, std::move(s));
}

void BM_MixOneSecondOf32SourcesBothFilters(benchmark::State& state) {
    AudioMixer mixer;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 32; ++i) {
        clips.push_back(tone(110.0f + 37.0f * static_cast<float>(i), i % 2 ? 1 : 2));
        const int v = mixer.acquireVoice();
        // Off-unity source pitches take the interpolating path, as most game sounds do.
        mixer.play(v, clips.back(), 0.5f, 0.9f + 0.01f * static_cast<float>(i), true,
                   i % 2 ? MixGroup::Music : MixGroup::Effects);
    }
    mixer.setLowpass(MixGroup::Music, 1000);
    mixer.setLowpass(MixGroup::Effects, 1000);
    mixer.setPitch(MixGroup::Music, 1.15f);
    std::vector<float> out(static_cast<size_t>(kAudioRate) * 2);
    mixer.render(out.data(), 4800);  // let the filters settle
    const uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        mixer.render(out.data(), kAudioRate);  // one second of audio, in the device's block size
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - before);
    // Each iteration mixes one second, so the time per iteration is the cost per second of audio
    // (20 ms: 2 % of one core).
}
BENCHMARK(BM_MixOneSecondOf32SourcesBothFilters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

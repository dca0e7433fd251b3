// What the audio thread costs the phone: one second of 48 kHz stereo mixed
// from a busy slope's worth of voices — skiing loops, rain, babble, a
// helicopter and one-shots — each looping at its own pitch, pulled in the
// device's block size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"

namespace {

constexpr int DEVICE_BLOCK = 512;

void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  fl::AudioMixer mixer;
  const auto wind = fl::AudioClip::Make("wind", fl::ClipLibrary::Wind());
  const auto roar = fl::AudioClip::Make("roar", fl::ClipLibrary::Roar());
  for (int i = 0; i < voices; ++i) {
    fl::VoiceSettings s;
    s.volume = 0.04f;
    s.pitch = 0.5f + 0.0625f * static_cast<float>(i);  // 0.5 to about 2
    s.loop = true;
    mixer.Play(i % 2 == 0 ? wind : roar, s);
  }
  std::vector<float> buffer(static_cast<size_t>(DEVICE_BLOCK) * fl::AudioMixer::OUTPUT_CHANNELS);
  const int rate = mixer.sampleRate();
  for (auto _ : state) {
    for (int done = 0; done < rate; done += DEVICE_BLOCK) {
      mixer.Mix(buffer.data(), std::min(DEVICE_BLOCK, rate - done));
      benchmark::DoNotOptimize(buffer.data());
    }
    benchmark::ClobberMemory();
  }
  state.counters["voices"] = voices;
  state.SetItemsProcessed(state.iterations() * rate);
}
BENCHMARK(BM_MixOneSecond)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_SynthesiseExampleClips(benchmark::State& state) {
  for (auto _ : state) {
    fl::ClipLibrary library = fl::ClipLibrary::Examples();
    benchmark::DoNotOptimize(library);
  }
}
BENCHMARK(BM_SynthesiseExampleClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The game's mixer load on the audio thread: the three skiing loops (the soft one at a skiing pitch), a
// dialogue voice, the rain and six one-shots playing at once, from the game's own catalogue, mixed in the
// mixer. Each iteration mixes 10 ms of audio, so the time shown is microseconds per 10 ms; the goal is under
// 500 µs, a twentieth of the time, so one core has room to spare.
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/GameClips.h"
#include "engine/audio/AudioMixer.h"

namespace {

void BM_GameMixTenMilliseconds(benchmark::State& state) {
  const fl::ClipLibrary& clips = fl::GameClips::Library();
  fl::AudioMixer mixer;
  auto loop = [&](const char* name, float volume, float pitch) {
    fl::VoiceSettings s;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = true;
    mixer.Play(clips.Get(name), s);
  };
  loop("skiingSoft", 0.6f, 1.3f);
  loop("skiingDeep", 0.2f, 1.0f);
  loop("skiingIce", 0.1f, 1.0f);
  loop("dialogueGary", 0.7f, 1.0f);
  loop("rainLoop", 0.8f, 1.0f);
  const char* shots[] = {"thunder2", "roar1", "crash", "finishGold", "birdFlutter0", "addMoreMoney"};
  auto fire = [&] {
    for (const char* name : shots) {
      fl::VoiceSettings s;
      s.volume = 0.8f;
      // Looped here so all six play through every measured block, the worst case.
      s.loop = true;
      mixer.Play(clips.Get(name), s);
    }
  };
  fire();
  // One iteration mixes exactly 10 ms of audio (480 frames at 48 kHz): its time is the figure wanted.
  const int tenMs = mixer.sampleRate() / 100;
  std::vector<float> buffer(static_cast<size_t>(tenMs) * fl::AudioMixer::OUTPUT_CHANNELS);
  for (auto _ : state) {
    mixer.Mix(buffer.data(), tenMs);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["voices"] = mixer.activeVoiceCount();
}
BENCHMARK(BM_GameMixTenMilliseconds)->Unit(benchmark::kMicrosecond);

void BM_MakeTheGameCatalogue(benchmark::State& state) {
  for (auto _ : state) {
    for (const fl::GameClips::Entry& e : fl::GameClips::Entries()) benchmark::DoNotOptimize(e.make());
  }
}
BENCHMARK(BM_MakeTheGameCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

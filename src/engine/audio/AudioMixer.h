#pragma once
// The mixer sums every playing voice into the stereo output at the device's
// rate. It knows nothing of SDL or of the scene: the device's callback pulls
// from Mix() on the audio thread, tests pull from it into a buffer, and the
// game talks to it through voice ids from its own thread.
//
// Threading: one mutex guards the voices. The audio thread holds it for the
// duration of one Mix() call (a block of a few hundred frames, well under a
// millisecond); game-thread calls hold it just long enough to read or write a
// voice. Mix() never allocates or frees: voices are a fixed pool made up
// front, and a clip a finished voice still holds is released later, on the
// game thread, when its slot is reused.
//
// Clicks: a voice never jumps in level. Stop, pause and volume changes ramp
// over RAMP_SECONDS; a clip that ends by itself fades over its last
// RAMP_SECONDS; a resumed voice fades back in. A loop reads across its end
// into its start, so a seamless clip loops seamlessly at any pitch.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace fl {

// Names one voice: a pool slot and the slot's generation, so an id kept after
// its voice has finished and the slot was reused reads as not playing.
struct VoiceId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 = none
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

struct VoiceSettings {
  float volume = 1.0f;  // clamped to [0, MAX_VOLUME]
  float pitch = 1.0f;   // playback speed; 2 plays twice as fast, an octave up. Clamped to [0, MAX_PITCH]
  bool loop = false;
  // Voices started by one audio source share its group, so the source can
  // silence all of them (its clip and its one-shots) at once. 0 = no group.
  uint32_t group = 0;
};

class AudioMixer {
 public:
  static constexpr int OUTPUT_CHANNELS = 2;
  static constexpr int MAX_VOICES = 64;
  static constexpr float RAMP_SECONDS = 0.003f;
  // A single voice may be louder than the source volume range (a one-shot
  // scaled up); the sum is clamped to [-1, 1] at the output.
  static constexpr float MAX_VOLUME = 4.0f;
  static constexpr float MAX_PITCH = 4.0f;
  // Mixing happens in blocks of at most this many frames (longer requests are split).
  static constexpr int BLOCK_FRAMES = 1024;

  explicit AudioMixer(int sampleRate = AudioClip::SAMPLE_RATE);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The mixer the game's audio sources play on: the last one made that still lives.
  static AudioMixer* Current();
  // A fresh group number for an audio source.
  static uint32_t NewGroup();

  int sampleRate() const { return sampleRate_; }
  int rampFrames() const { return rampFrames_; }

  // --- Game thread ---

  // Starts the clip at startSeconds into it. With every voice busy it takes
  // over the oldest voice that does not loop; if all of them loop it plays
  // nothing and returns a none id (warned once).
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
               float startSeconds = 0.0f);
  void Stop(VoiceId id);
  void StopGroup(uint32_t group);
  void StopAll();
  // Pause keeps the position: UnPause carries on from the very sample at
  // which Pause was called.
  void Pause(VoiceId id);
  void UnPause(VoiceId id);

  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  // Volume, pitch and loop in one go (the group is kept).
  void Apply(VoiceId id, const VoiceSettings& settings);
  // Jumps to a point of the clip (fading across the jump).
  void SetPosition(VoiceId id, float seconds);

  // Sounding and not paused or stopped. False once the voice has ended.
  bool IsPlaying(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  // Seconds into the clip (the pause point while paused); 0 for an ended voice.
  float Position(VoiceId id) const;
  // Voices in use: playing, fading out or paused.
  int activeVoiceCount() const;

  // Scales the whole output; clamped to [0, 1]. Changes ramp like voice volumes.
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // --- Audio thread (or a test) ---

  // Writes frames of interleaved stereo (L, R) into out, replacing its contents.
  void Mix(float* out, int frames);
  // Moves every voice on by that many frames exactly as Mix would (positions, fades, voices ending,
  // pausing and stopping), without making a sample: a headless run that writes no sound keeps the same
  // voices, and so the same game, at a fraction of the cost.
  void Advance(int frames);

 private:
  enum class VoiceState : uint8_t { Free, Playing, Stopping, Pausing, Paused };

  struct Voice {
    std::shared_ptr<const AudioClip> clip;  // released only on the game thread
    const float* data = nullptr;
    uint64_t end = 0;       // clip length, 32.32 fixed point
    uint64_t position = 0;  // read position, 32.32 fixed point
    uint64_t pausedAt = 0;
    uint64_t step = 0;  // position advance per output frame
    float volume = 1.0f;
    float gain = 0.0f;  // current level, ramping towards the target
    uint32_t generation = 0;
    uint32_t group = 0;
    uint64_t startOrder = 0;
    VoiceState state = VoiceState::Free;
    bool loop = false;
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  uint64_t StepFor(const Voice& v, float pitch) const;
  void BeginStop(Voice& v);
  // Adds one voice's next frames into the mono accumulator.
  void MixVoice(Voice& v, float* acc, int frames);
  // MixVoice without the samples.
  void AdvanceVoice(Voice& v, int frames);
  // The voice's state once its fade has settled or its clip has ended, as MixVoice leaves it.
  static void Settle(Voice& v, bool ended);
  float StepGain(float gain, float target) const;

  const int sampleRate_;
  const int rampFrames_;
  const float rampStep_;  // gain change per frame of a full-scale ramp

  mutable std::mutex mutex_;
  std::array<Voice, MAX_VOICES> voices_;
  uint64_t nextStartOrder_ = 1;
  float masterTarget_ = 1.0f;
  float masterGain_ = 1.0f;
  bool warnedFull_ = false;
  std::vector<float> scratch_;  // mono accumulator, BLOCK_FRAMES long

  AudioMixer* previous_ = nullptr;
};

}  // namespace fl

#pragma once
// The sound part of `fallline --demo`: the wind loops while its
// pitch sweeps slowly up and back down, as it would while a skier gathers
// speed down a pitch and scrubs it off again.
//
// The demo plays on the game's mixer when there is one. Otherwise it opens
// its own mixer and device (the null device when headless) and keeps them for
// as long as it lives, drawing the device along once a frame, so the game's
// executable needs to know nothing about it.

#include <memory>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace fl {

namespace sound_demo {
inline constexpr std::string_view OBJECT_NAME = "Sound Demo";
inline constexpr std::string_view CLIP_NAME = "wind";
// The pitch swings between these, one full sweep up and down every SWEEP_SECONDS.
inline constexpr float PITCH_LOW = 0.7f;
inline constexpr float PITCH_HIGH = 1.4f;
inline constexpr float SWEEP_SECONDS = 4.0f;
inline constexpr float VOLUME = 0.5f;
}  // namespace sound_demo

class SoundDemo : public Component {
 public:
  // headless: no sound device is wanted, only the null one.
  explicit SoundDemo(bool headless);
  SoundDemo(const SoundDemo&) = delete;
  ~SoundDemo() override;

  // The demo's object: this component and an audio source looping the wind.
  static SoundDemo& Build(Scene& scene, bool headless);

  // The pitch at game time t: starts at PITCH_LOW and eases up and back.
  static float PitchAt(float t);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // True when the demo opened the mixer and device itself.
  bool ownsAudio() const { return mixer_ != nullptr; }
  const AudioDevice* device() const { return device_.get(); }
  AudioSource* source() const { return source_.Get(); }

 private:
  void Close();

  bool headless_;
  Handle<AudioSource> source_;
  float lowestPitch_ = 0.0f;
  float highestPitch_ = 0.0f;
  bool swept_ = false;
  // The device is declared after its mixer so that it is closed first.
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace fl

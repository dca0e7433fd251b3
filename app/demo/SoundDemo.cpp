#include "demo/SoundDemo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace fl {

using namespace sound_demo;

SoundDemo::SoundDemo(bool headless) : headless_(headless) {}

SoundDemo::~SoundDemo() {
  Close();
}

SoundDemo& SoundDemo::Build(Scene& scene, bool headless) {
  SceneObject& object = scene.CreateObject(std::string(OBJECT_NAME));
  // Awake opens the audio, so the source below has a mixer to play on.
  SoundDemo& demo = object.AddComponent<SoundDemo>(headless);
  AudioSource& source = object.AddComponent<AudioSource>();
  // Started by hand once its clip is set: switched on with no clip it would play nothing.
  source.playOnAwake = false;
  source.clip = AudioClip::Make(std::string(CLIP_NAME), ClipLibrary::Wind());
  source.loop = true;
  source.volume = VOLUME;
  source.pitch = PitchAt(0.0f);
  source.Play();
  demo.source_ = Handle<AudioSource>(source);
  return demo;
}

float SoundDemo::PitchAt(float t) {
  const float phase = t / SWEEP_SECONDS * 6.2831853f;
  return PITCH_LOW + (PITCH_HIGH - PITCH_LOW) * 0.5f * (1.0f - std::cos(phase));
}

void SoundDemo::Awake() {
  if (AudioMixer::Current() != nullptr) {
    Log::MessageF("Sound demo: \"{}\" plays on the game's mixer", CLIP_NAME);
    return;
  }
  mixer_ = std::make_unique<AudioMixer>();
  AudioDeviceOptions options;
  options.headless = headless_;
  device_ = AudioDevice::Open(*mixer_, options);
  Log::MessageF("Sound demo: \"{}\" loops on the {} device, its pitch sweeping {:.2f} to {:.2f} every {:g} s",
                CLIP_NAME, device_->driverName(), PITCH_LOW, PITCH_HIGH, SWEEP_SECONDS);
}

void SoundDemo::Update() {
  if (AudioSource* s = source()) {
    const float pitch = PitchAt(Time::time());
    s->pitch = pitch;
    lowestPitch_ = swept_ ? std::min(lowestPitch_, pitch) : pitch;
    highestPitch_ = swept_ ? std::max(highestPitch_, pitch) : pitch;
    swept_ = true;
  }
  // The null device mixes only when told how much real time went by.
  if (device_ != nullptr) device_->Update(Time::unscaledDeltaTime());
}

void SoundDemo::OnDestroy() {
  Close();
}

void SoundDemo::Close() {
  if (device_ == nullptr) return;
  if (AudioSource* s = source()) s->Stop();
  Log::MessageF("Sound demo: {} frames mixed on the {} device; pitch swept {:.2f} to {:.2f}",
                device_->framesMixed(), device_->driverName(), lowestPitch_, highestPitch_);
  device_.reset();
  mixer_.reset();
}

}  // namespace fl

/*
 * Turns the component's plain fields into calls on the current mixer. The source's own clip plays
 * on one remembered voice, while one-shots are started and forgotten, tied to the source only by
 * its group number. Starting replaces the remembered voice, and LateUpdate then passes field
 * changes on to it. Silencing works by group, so it reaches both kinds of sound. Without a current
 * mixer, these calls make no sound and the queries read as not playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace fl {

AudioSource::AudioSource() : group_(AudioMixer::NewGroup()) {}

// The copy draws its own group; with a shared one, stopping either source would silence both.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      group_(AudioMixer::NewGroup()) {}

AudioSource::~AudioSource() {
  Silence();
}

VoiceSettings AudioSource::Settings() const {
  VoiceSettings s;
  // The mixer would accept up to MAX_VOLUME, so the source's 0 to 1 range has to be enforced here.
  // Pitch goes through raw because the mixer clamps it.
  s.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  s.pitch = pitch;
  s.loop = loop;
  s.group = group_;
  return s;
}

void AudioSource::StartVoice(AudioMixer& mixer) {
  if (voice_) mixer.Stop(voice_);  // the old sound fades out under the new one
  voice_ = {};
  // Kept only to compare addresses, never to read the clip.
  voiceClip_ = clip.get();
  if (!clip) return;
  applied_ = Settings();
  voice_ = mixer.Play(clip, applied_);
}

void AudioSource::Silence() {
  if (AudioMixer* mixer = AudioMixer::Current()) mixer->StopGroup(group_);
  voice_ = {};
}

void AudioSource::Play() {
  AudioMixer* mixer = AudioMixer::Current();
  if (mixer == nullptr) return;
  if (!isActiveAndEnabled()) {
    if (!warnedInactive_) {
      Log::WarningF("AudioSource {}: cannot play while switched off", gameObject().name());
      warnedInactive_ = true;
    }
    return;
  }
  // A clip swapped during the pause fails this test and starts from its beginning instead.
  if (voice_ && voiceClip_ == clip.get() && mixer->IsPaused(voice_)) {
    mixer->Apply(voice_, Settings());
    applied_ = Settings();
    mixer->UnPause(voice_);
    return;
  }
  StartVoice(*mixer);
}

void AudioSource::Pause() {
  if (AudioMixer* mixer = AudioMixer::Current()) mixer->Pause(voice_);
}

void AudioSource::UnPause() {
  if (AudioMixer* mixer = AudioMixer::Current()) mixer->UnPause(voice_);
}

void AudioSource::Stop() {
  Silence();
}

bool AudioSource::isPlaying() const {
  const AudioMixer* mixer = AudioMixer::Current();
  return mixer != nullptr && mixer->IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
  const AudioMixer* mixer = AudioMixer::Current();
  return mixer != nullptr && mixer->IsPaused(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  AudioMixer* mixer = AudioMixer::Current();
  if (mixer == nullptr || !oneShot) return;
  if (!isActiveAndEnabled()) {
    if (!warnedInactive_) {
      Log::WarningF("AudioSource {}: cannot play while switched off", gameObject().name());
      warnedInactive_ = true;
    }
    return;
  }
  VoiceSettings s = Settings();
  // Scaling comes after the clamp, so volume 0.5 with scale 3 plays at 1.5; the mixer caps the
  // result at MAX_VOLUME.
  s.volume *= std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  s.loop = false;
  // The returned id is dropped, so Pause and LateUpdate cannot touch this voice; only its group
  // can stop it.
  mixer->Play(std::move(oneShot), s);
}

void AudioSource::PlayOneShotAtVolume(std::shared_ptr<const AudioClip> oneShot, float absoluteVolume) {
  AudioMixer* mixer = AudioMixer::Current();
  if (mixer == nullptr || !oneShot) return;
  if (!isActiveAndEnabled()) {
    if (!warnedInactive_) {
      Log::WarningF("AudioSource {}: cannot play while switched off", gameObject().name());
      warnedInactive_ = true;
    }
    return;
  }
  VoiceSettings s = Settings();
  s.volume = std::isfinite(absoluteVolume) ? std::clamp(absoluteVolume, 0.0f, AudioMixer::MAX_VOLUME) : 0.0f;
  s.loop = false;
  mixer->Play(std::move(oneShot), s);
}

float AudioSource::time() const {
  const AudioMixer* mixer = AudioMixer::Current();
  return mixer != nullptr ? mixer->Position(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (AudioMixer* mixer = AudioMixer::Current()) mixer->SetPosition(voice_, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) {
    if (AudioMixer* mixer = AudioMixer::Current()) StartVoice(*mixer);
  }
}

void AudioSource::OnDisable() {
  Silence();
}

void AudioSource::OnDestroy() {
  Silence();
}

void AudioSource::LateUpdate() {
  // An id whose voice has ended still passes this check, but the mixer no longer finds that voice
  // and ignores the call.
  if (!voice_) return;
  const VoiceSettings s = Settings();
  if (s.volume == applied_.volume && s.pitch == applied_.pitch && s.loop == applied_.loop) return;
  if (AudioMixer* mixer = AudioMixer::Current()) mixer->Apply(voice_, s);
  applied_ = s;
}

}  // namespace fl

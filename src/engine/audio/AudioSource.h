#pragma once
// A sound-making component: it plays its clip on the current mixer, at its
// volume and pitch, once or looping, and fires one-shots that overlap freely.
//
//   Play()     starts the clip from the beginning; on a paused source it
//              resumes where the clip was, so a dialogue voice or the rain
//              picks up mid-babble rather than starting over
//   Pause()    holds the clip where it is (silent, position kept)
//   UnPause()  resumes a paused clip; does nothing otherwise
//   Stop()     silences the clip and the source's one-shots (with a short fade)
//
// volume (0..1, clamped when applied), pitch and loop are plain fields the
// game may write at any time; a playing clip follows them at the end of the
// frame. A source switched off or destroyed falls silent. With
// playOnAwake it starts its clip whenever it is switched on.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace fl {

class AudioSource : public Component {
 public:
  AudioSource();
  // A copy (a template instantiated) takes the authored fields, not the sound.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const;

  // Plays a clip once over whatever the source is doing, at volume ×
  // volumeScale (the scale may exceed 1) and the source's pitch. Not
  // affected by later Play, Pause or field changes; Stop ends it.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  // The same at a volume of its own, whatever the source's (up to AudioMixer::MAX_VOLUME).
  void PlayOneShotAtVolume(std::shared_ptr<const AudioClip> oneShot, float absoluteVolume);

  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  VoiceSettings Settings() const;
  void StartVoice(AudioMixer& mixer);
  void Silence();

  uint32_t group_;
  VoiceId voice_;
  const AudioClip* voiceClip_ = nullptr;  // which clip voice_ plays, to notice a swap while paused
  VoiceSettings applied_;                 // what the voice was last told
  bool warnedInactive_ = false;
};

}  // namespace fl

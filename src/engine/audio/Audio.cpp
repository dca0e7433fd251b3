/*
 * Looks the current mixer up on each call, so a volume set while none exists is not remembered.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioMixer.h"

namespace fl {

float Audio::masterVolume() {
  const AudioMixer* mixer = AudioMixer::Current();
  return mixer != nullptr ? mixer->masterVolume() : 1.0f;
}

void Audio::SetMasterVolume(float volume) {
  if (AudioMixer* mixer = AudioMixer::Current()) mixer->SetMasterVolume(volume);
}

}  // namespace fl

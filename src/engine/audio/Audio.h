#pragma once
// The listener's end of the audio: one master volume over everything the game
// plays. The game's mute setting sets it to 0 or 1; all sounds go on running
// underneath, so unmuting brings back the loops where they are.

namespace fl {

class Audio {
 public:
  // Forwarded to AudioMixer::Current(); without a mixer there is nothing to
  // hear, the setter does nothing and the volume reads 1.
  static float masterVolume();
  static void SetMasterVolume(float volume);
};

}  // namespace fl

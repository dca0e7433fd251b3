/*
 * Turns elapsed time into whole frames and pulls them from the mixer into a scratch buffer, block
 * by block.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace fl {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer)
    : mixer_(mixer), sink_(static_cast<size_t>(AudioMixer::BLOCK_FRAMES) * AudioMixer::OUTPUT_CHANNELS) {}

void NullAudioDevice::Update(float realDeltaSeconds) {
  if (!(realDeltaSeconds > 0.0f)) return;
  owed_ += std::min(realDeltaSeconds, MAX_CATCH_UP_SECONDS) * static_cast<double>(mixer_.sampleRate());
  int frames = static_cast<int>(std::floor(owed_));
  // The fraction stays owed: 100.6 frames mixes 100 and carries 0.6 into the next call.
  owed_ -= frames;
  while (frames > 0) {
    const int block = std::min(frames, AudioMixer::BLOCK_FRAMES);
    mixer_.Mix(sink_.data(), block);
    framesMixed_ += static_cast<uint64_t>(block);
    frames -= block;
  }
}

}  // namespace fl

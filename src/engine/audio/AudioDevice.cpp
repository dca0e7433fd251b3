#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace fl {

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, const AudioDeviceOptions& options) {
  if (options.headless) return std::make_unique<NullAudioDevice>(mixer);
  std::string error;
  if (auto device = SdlAudioDevice::TryOpen(mixer, options, error)) {
    Log::MessageF("Audio: {} Hz stereo on \"{}\"", mixer.sampleRate(), device->driverName());
    return device;
  }
  // The one line about it: everything after this is silent and quiet.
  Log::WarningF("Audio: no sound device ({}); the game goes on without sound", error);
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace fl

#include "engine/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>

namespace fl {

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, bool ownsSubsystem)
    : mixer_(mixer), ownsSubsystem_(ownsSubsystem) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen(AudioMixer& mixer, const AudioDeviceOptions& options,
                                                        std::string& error) {
  bool ownsSubsystem = false;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    ownsSubsystem = true;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer, ownsSubsystem));
  if (const char* driver = SDL_GetCurrentAudioDriver()) device->driver_ = driver;

  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::OUTPUT_CHANNELS;
  want.samples = static_cast<Uint16>(options.bufferFrames > 0 ? options.bufferFrames : 512);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the
  // callback always sees exactly the mixer's format.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    error = SDL_GetError();
    return nullptr;  // the destructor gives the subsystem back
  }
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing waits for a callback in progress, so the mixer is no longer
  // touched once this returns.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::OUTPUT_CHANNELS);
  device.mixer_.Mix(reinterpret_cast<float*>(stream), frames);
  device.framesMixed_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace fl

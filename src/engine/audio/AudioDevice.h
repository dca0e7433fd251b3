#pragma once
// The sound output. The real device is SDL's audio device, whose callback
// pulls each block from the mixer on SDL's audio thread. When there is no
// sound to be had — a headless run, a machine without audio, a driver that
// fails to open — Open() gives the null device instead, writes one warning
// line, and the game goes on silently: the null device still draws the mixer
// along in real time, so clips end and one-shots finish just as if heard.
//
// Lifetime: the device must be closed (destroyed) before its mixer.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace fl {

struct AudioDeviceOptions {
  // No sound device at all (--headless): the null device, without a warning.
  bool headless = false;
  // Frames per callback: about 11 ms at 48 kHz, small enough for a click
  // under the finger to be heard at once.
  int bufferFrames = 512;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer, const AudioDeviceOptions& options = {});

  // True for the silent stand-in.
  virtual bool isNull() const = 0;
  // The driver in use ("pulseaudio", "alsa", "dummy", ...) or "null".
  virtual const std::string& driverName() const = 0;
  // Called once a frame with the frame's real duration (Engine::SetFrameHook
  // is the place). Only the null device needs it.
  virtual void Update(float realDeltaSeconds) = 0;
  // Frames pulled from the mixer so far.
  virtual uint64_t framesMixed() const = 0;
};

}  // namespace fl

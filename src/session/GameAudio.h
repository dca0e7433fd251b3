#pragma once
// The game's sound output for one session: the mixer every audio source plays on, and where its output
// goes. With a window it is the sound device (or the silent stand-in when none opens). Headless there is
// no device: after each frame the mixer is drawn along by exactly that frame's worth of samples at the
// game's own clock, and, with an output file, those samples are written to a WAV file, so the same run
// always gives the same file.
//
// Made before the game's scene (the sources find the mixer when they play) and destroyed after it.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace fl {

class AudioDevice;
class AudioMixer;

struct GameAudioOptions {
  bool headless = true;
  // Headless only: the WAV file everything played is written to; empty for none.
  std::string outPath;
};

class GameAudio {
 public:
  explicit GameAudio(const GameAudioOptions& options);
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // False when the output file could not be created (logged).
  bool ok() const { return ok_; }
  AudioMixer& mixer() { return *mixer_; }

  // After each frame: the frame's real duration in seconds.
  void AfterFrame(float seconds);
  // Completes the output file; false when it could not be written. Also done when destroyed.
  bool Close();
  // Frames of output written to the file so far.
  uint64_t framesWritten() const { return wav_.framesWritten(); }

 private:
  bool ok_ = true;
  bool headless_ = true;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  WavStreamWriter wav_;
  std::vector<float> block_;
  double owed_ = 0.0;  // frames of time not yet mixed
};

}  // namespace fl

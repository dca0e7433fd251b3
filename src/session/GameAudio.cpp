#include "session/GameAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace fl {

namespace {
// Headless frames are 1/60 s: 800 frames at 48 kHz. A longer frame is mixed in several blocks.
constexpr int BLOCK = 1024;
}  // namespace

GameAudio::GameAudio(const GameAudioOptions& options) : headless_(options.headless) {
  mixer_ = std::make_unique<AudioMixer>();
  block_.assign(static_cast<size_t>(BLOCK) * AudioMixer::OUTPUT_CHANNELS, 0.0f);
  if (!headless_) {
    AudioDeviceOptions o;
    device_ = AudioDevice::Open(*mixer_, o);
    if (!options.outPath.empty()) Log::Warning("--audio-out writes the sound of a headless run only");
    return;
  }
  if (!options.outPath.empty()) {
    ok_ = wav_.Open(options.outPath, AudioMixer::OUTPUT_CHANNELS, mixer_->sampleRate());
    if (ok_) Log::MessageF("Writing the game's sound to {}", options.outPath);
  }
}

GameAudio::~GameAudio() {
  Close();
  device_.reset();  // the device goes before its mixer
}

void GameAudio::AfterFrame(float seconds) {
  if (!headless_) {
    if (device_) device_->Update(seconds);
    return;
  }
  if (!(seconds > 0.0f)) return;
  owed_ += static_cast<double>(seconds) * mixer_->sampleRate();
  int frames = static_cast<int>(std::floor(owed_ + 1e-6));
  owed_ -= frames;
  // With no file to write, nobody hears the sound: the voices only move on, as mixing would move them.
  if (!wav_.isOpen()) {
    mixer_->Advance(frames);
    return;
  }
  while (frames > 0) {
    const int n = std::min(frames, BLOCK);
    mixer_->Mix(block_.data(), n);
    wav_.Append(block_.data(), n);
    frames -= n;
  }
}

bool GameAudio::Close() {
  if (!wav_.isOpen()) return true;
  return wav_.Close();
}

}  // namespace fl

#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace fl {

namespace {

constexpr double FIXED_ONE = 4294967296.0;  // 2^32: positions are 32.32 fixed point
constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;

AudioMixer*& CurrentMixer() {
  static AudioMixer* current = nullptr;
  return current;
}

// Generations are unique across every mixer, so a source that outlives one
// mixer can never reach a voice of the next.
uint32_t NextGeneration() {
  static std::atomic<uint32_t> next{1};
  uint32_t g = next.fetch_add(1, std::memory_order_relaxed);
  if (g == 0) g = next.fetch_add(1, std::memory_order_relaxed);
  return g;
}

float ClampVolume(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, AudioMixer::MAX_VOLUME) : 0.0f;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::SAMPLE_RATE),
      rampFrames_(std::max(1, static_cast<int>(std::lround(RAMP_SECONDS * sampleRate_)))),
      rampStep_(1.0f / static_cast<float>(rampFrames_)),
      scratch_(BLOCK_FRAMES, 0.0f) {
  previous_ = CurrentMixer();
  CurrentMixer() = this;
}

AudioMixer::~AudioMixer() {
  if (CurrentMixer() == this) CurrentMixer() = previous_;
}

AudioMixer* AudioMixer::Current() {
  return CurrentMixer();
}

uint32_t AudioMixer::NewGroup() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  if (!id || id.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[id.slot];
  if (v.generation != id.generation || v.state == VoiceState::Free) return nullptr;
  return &v;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  return const_cast<AudioMixer*>(this)->Find(id);
}

uint64_t AudioMixer::StepFor(const Voice& v, float pitch) const {
  const double p = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, MAX_PITCH) : 1.0;
  const double rate = v.clip ? static_cast<double>(v.clip->sampleRate()) : static_cast<double>(sampleRate_);
  return static_cast<uint64_t>(std::llround(p * rate / static_cast<double>(sampleRate_) * FIXED_ONE));
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                         float startSeconds) {
  if (!clip || clip->frames() == 0) return {};
  std::shared_ptr<const AudioClip> released;  // freed after the lock, off the audio thread's way
  VoiceId id;
  bool dropped = false;
  {
    std::lock_guard lock(mutex_);
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
      if (v.state == VoiceState::Free) {
        slot = &v;
        break;
      }
    }
    if (slot == nullptr) {
      // Every voice is busy: a long-running one-shot gives way, a loop never does.
      for (Voice& v : voices_) {
        if (!v.loop && (slot == nullptr || v.startOrder < slot->startOrder)) slot = &v;
      }
    }
    if (slot == nullptr) {
      dropped = !warnedFull_;
      warnedFull_ = true;
    } else {
      Voice& v = *slot;
      released = std::move(v.clip);
      v.clip = std::move(clip);
      v.data = v.clip->data();
      v.end = static_cast<uint64_t>(v.clip->frames()) << 32;
      const double start = std::max(0.0f, std::isfinite(startSeconds) ? startSeconds : 0.0f);
      v.position =
          std::min<uint64_t>(static_cast<uint64_t>(start * v.clip->sampleRate() * FIXED_ONE), v.end - 1);
      v.pausedAt = v.position;
      v.step = StepFor(v, settings.pitch);
      v.volume = ClampVolume(settings.volume);
      // A clip starts on its own first sample, so its attack stays as sharp as
      // it was made; starting part-way in fades in instead.
      v.gain = v.position == 0 ? v.volume : 0.0f;
      v.loop = settings.loop;
      v.group = settings.group;
      v.startOrder = nextStartOrder_++;
      v.state = VoiceState::Playing;
      v.generation = NextGeneration();
      id = VoiceId{static_cast<uint32_t>(slot - voices_.data()), v.generation};
    }
  }
  if (dropped) {
    Log::WarningF("AudioMixer: all {} voices are busy with loops; a sound was dropped", MAX_VOICES);
  }
  return id;
}

void AudioMixer::BeginStop(Voice& v) {
  if (v.state == VoiceState::Paused) {
    v.state = VoiceState::Free;  // already silent
  } else {
    v.state = VoiceState::Stopping;
  }
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) BeginStop(*v);
}

void AudioMixer::StopGroup(uint32_t group) {
  if (group == 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.state != VoiceState::Free && v.group == group) BeginStop(v);
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.state != VoiceState::Free) BeginStop(v);
}

void AudioMixer::Pause(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (v == nullptr || v->state != VoiceState::Playing) return;
  // The voice fades out over the ramp and plays on meanwhile; the position
  // the game sees, and resumes from, is the one at this moment.
  v->pausedAt = v->position;
  v->state = VoiceState::Pausing;
}

void AudioMixer::UnPause(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (v == nullptr) return;
  if (v->state == VoiceState::Paused) {
    v->position = v->pausedAt;
    v->gain = 0.0f;
    v->state = VoiceState::Playing;
  } else if (v->state == VoiceState::Pausing) {
    // Resumed before the fade-out finished: carry on from where it has got to.
    v->state = VoiceState::Playing;
  }
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->step = StepFor(*v, pitch);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::Apply(VoiceId id, const VoiceSettings& settings) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    v->volume = ClampVolume(settings.volume);
    v->step = StepFor(*v, settings.pitch);
    v->loop = settings.loop;
  }
}

void AudioMixer::SetPosition(VoiceId id, float seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (v == nullptr || v->state == VoiceState::Stopping) return;
  const double s = std::max(0.0f, std::isfinite(seconds) ? seconds : 0.0f);
  const uint64_t target =
      std::min<uint64_t>(static_cast<uint64_t>(s * v->clip->sampleRate() * FIXED_ONE), v->end - 1);
  if (v->state == VoiceState::Paused || v->state == VoiceState::Pausing) {
    v->pausedAt = target;
    return;
  }
  // Crossfade across the jump: a copy fades out from the old place while
  // this voice fades in from the new one.
  for (Voice& spare : voices_) {
    if (spare.state != VoiceState::Free) continue;
    const uint32_t generation = spare.generation;
    spare = *v;  // game thread: releasing the spare's old clip here is safe
    spare.generation = generation;
    spare.group = 0;
    spare.state = VoiceState::Stopping;
    break;
  }
  v->position = target;
  v->gain = 0.0f;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v != nullptr && v->state == VoiceState::Playing;
}

bool AudioMixer::IsPaused(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v != nullptr && (v->state == VoiceState::Paused || v->state == VoiceState::Pausing);
}

float AudioMixer::Position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  if (v == nullptr) return 0.0f;
  const bool paused = v->state == VoiceState::Paused || v->state == VoiceState::Pausing;
  const uint64_t p = paused ? v->pausedAt : v->position;
  return static_cast<float>(static_cast<double>(p) / FIXED_ONE / v->clip->sampleRate());
}

int AudioMixer::activeVoiceCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_)
    if (v.state != VoiceState::Free) ++n;
  return n;
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterTarget_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterTarget_;
}

void AudioMixer::MixVoice(Voice& v, float* acc, int frames) {
  const float* d = v.data;
  const uint64_t end = v.end;
  const uint64_t n = end >> 32;
  const uint64_t step = v.step;
  const bool loop = v.loop;
  const float target = v.state == VoiceState::Playing ? v.volume : 0.0f;
  // A clip that ends by itself fades over the frames that remain in its last ramp.
  const double endZone = static_cast<double>(step) * rampFrames_;
  uint64_t pos = v.position;
  float gain = v.gain;
  bool ended = false;

  for (int f = 0; f < frames; ++f) {
    if (pos >= end) {
      if (!loop) {
        ended = true;
        break;
      }
      pos %= end;
    }
    const uint64_t i = pos >> 32;
    const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * FRACTION_SCALE;
    const float s0 = d[i];
    // A loop reads across its end into its start; a one-shot holds its last
    // sample while the end fade takes it to silence.
    const float s1 = i + 1 < n ? d[i + 1] : (loop ? d[0] : s0);
    if (gain != target) gain = StepGain(gain, target);
    float g = gain;
    if (!loop) {
      const double left = static_cast<double>(end - pos);
      if (left < endZone) g *= static_cast<float>(left / endZone);
    }
    acc[f] += (s0 + (s1 - s0) * frac) * g;
    pos += step;
  }

  v.position = pos;
  v.gain = gain;
  Settle(v, ended);
}

float AudioMixer::StepGain(float gain, float target) const {
  return gain < target ? std::min(target, gain + rampStep_) : std::max(target, gain - rampStep_);
}

void AudioMixer::Settle(Voice& v, bool ended) {
  if (ended || (v.state == VoiceState::Stopping && v.gain == 0.0f)) {
    // The clip stays held until the game thread reuses the slot.
    v.state = VoiceState::Free;
  } else if (v.state == VoiceState::Pausing && v.gain == 0.0f) {
    v.state = VoiceState::Paused;
  }
}

void AudioMixer::AdvanceVoice(Voice& v, int frames) {
  const uint64_t end = v.end;
  const uint64_t step = v.step;
  const float target = v.state == VoiceState::Playing ? v.volume : 0.0f;
  uint64_t pos = v.position;
  bool ended = false;
  // The frames MixVoice would play: all of them, or a one-shot's up to the frame that finds it at its end.
  uint64_t played = static_cast<uint64_t>(frames);
  if (v.loop) {
    // MixVoice wraps a position at or past the end before it reads, so after the last frame the position
    // is the wrapped one before it plus a step.
    pos = (pos % end + (played - 1) * step) % end + step;
  } else if (pos >= end) {
    played = 0;
    ended = true;
  } else {
    // Frame k reads at pos + k * step: it plays while that is short of the end, and the first frame that
    // finds it at the end ends the voice (one past the last frame of the block is left to the next one).
    const uint64_t left = (end - pos + step - 1) / (step == 0 ? 1 : step);
    if (step != 0 && left < played) {
      played = left;
      ended = true;
    }
    pos += played * step;
  }
  // The fade moves one ramp step a played frame until it meets its target, as MixVoice steps it.
  float gain = v.gain;
  for (uint64_t f = 0; f < played && gain != target; ++f) gain = StepGain(gain, target);
  v.position = pos;
  v.gain = gain;
  Settle(v, ended);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  while (frames > 0) {
    const int block = std::min(frames, BLOCK_FRAMES);
    for (Voice& v : voices_) {
      if (v.state == VoiceState::Free || v.state == VoiceState::Paused) continue;
      AdvanceVoice(v, block);
    }
    float master = masterGain_;
    for (int f = 0; f < block && master != masterTarget_; ++f) master = StepGain(master, masterTarget_);
    masterGain_ = master;
    frames -= block;
  }
}

void AudioMixer::Mix(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::lock_guard lock(mutex_);
  float* acc = scratch_.data();
  while (frames > 0) {
    const int block = std::min(frames, BLOCK_FRAMES);
    std::fill(acc, acc + block, 0.0f);
    for (Voice& v : voices_) {
      if (v.state == VoiceState::Free || v.state == VoiceState::Paused) continue;
      MixVoice(v, acc, block);
    }
    float master = masterGain_;
    const float masterTarget = masterTarget_;
    for (int f = 0; f < block; ++f) {
      if (master != masterTarget) master = StepGain(master, masterTarget);
      const float s = std::clamp(acc[f] * master, -1.0f, 1.0f);
      out[2 * f] = s;
      out[2 * f + 1] = s;
    }
    masterGain_ = master;
    out += 2 * block;
    frames -= block;
  }
}

}  // namespace fl

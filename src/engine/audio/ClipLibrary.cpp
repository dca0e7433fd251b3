#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fl {

// The helper threads and what they share: the clips to make, the next one to take and the stop sign.
struct ClipLibrary::Helpers {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  std::vector<std::shared_ptr<const AudioClip>> promised;  // every promised clip, for whenAllMade
  std::function<void(const std::vector<std::shared_ptr<const AudioClip>>&)> whenAllMade;
  std::mutex telling;
  bool told = false;  // under `telling`
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::atomic<int> working{0};
  std::vector<std::thread> threads;

  // Takes the next clip not taken until none is left.
  void Take() {
    while (!stop.load(std::memory_order_relaxed)) {
      const size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= clips.size()) break;
      clips[i]->EnsureMade();
    }
  }
  // Tells whenAllMade once every promised clip is made; a second caller waits until the telling is done.
  void TellIfAllMade() {
    if (!whenAllMade || stop.load(std::memory_order_relaxed)) return;
    for (const auto& clip : promised)
      if (!clip->made()) return;
    std::lock_guard lock(telling);
    if (!told) {
      told = true;
      whenAllMade(promised);
    }
  }
  void Work() {
    // Below the game's thread: on a machine with few cores the first frame comes first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    Take();
    TellIfAllMade();
    working.fetch_sub(1, std::memory_order_release);
  }

  // Stops the helpers after the clip each is making. A game closed before its sound was all made does
  // not wait for a long clip to finish: the helpers still at work are let go with what they share, which
  // stays until the process ends (they touch nothing else).
  static void Stop(std::unique_ptr<Helpers> h) {
    if (!h) return;
    h->stop = true;
    if (h->working.load(std::memory_order_acquire) == 0) {
      for (std::thread& t : h->threads)
        if (t.joinable()) t.join();  // Settle may have joined them already
      return;
    }
    for (std::thread& t : h->threads)
      if (t.joinable()) t.detach();
    static std::vector<Helpers*>* const letGo = new std::vector<Helpers*>();
    static std::mutex letGoMutex;
    std::lock_guard lock(letGoMutex);
    letGo->push_back(h.release());
  }
};

ClipLibrary::ClipLibrary() = default;
ClipLibrary::~ClipLibrary() {
  Helpers::Stop(std::move(helpers_));
}
ClipLibrary::ClipLibrary(ClipLibrary&&) noexcept = default;
ClipLibrary& ClipLibrary::operator=(ClipLibrary&& other) noexcept {
  if (this != &other) {
    Helpers::Stop(std::move(helpers_));
    clips_ = std::move(other.clips_);
    promised_ = std::move(other.promised_);
    whenAllMade_ = std::move(other.whenAllMade_);
    toldWithoutHelpers_ = other.toldWithoutHelpers_;
    warned_ = std::move(other.warned_);
    helpers_ = std::move(other.helpers_);
  }
  return *this;
}

void ClipLibrary::Promise(std::string name, AudioClip::Recipe recipe) {
  auto clip = AudioClip::Promise(std::move(name), std::move(recipe));
  promised_.push_back(clip);
  Add(std::move(clip));
}

void ClipLibrary::MakeInBackground(int threads) {
  if (helpers_ || threads <= 0) return;
  helpers_ = std::make_unique<Helpers>();
  helpers_->promised = promised_;
  helpers_->whenAllMade = whenAllMade_;
  for (const auto& clip : promised_)
    if (!clip->made()) helpers_->clips.push_back(clip);
  if (helpers_->clips.empty()) return;
  const int n = std::min<int>(threads, static_cast<int>(helpers_->clips.size()));
  helpers_->threads.reserve(static_cast<size_t>(n));
  helpers_->working = n;
  for (int t = 0; t < n; ++t) helpers_->threads.emplace_back([h = helpers_.get()] { h->Work(); });
}

void ClipLibrary::MakeAll() const {
  if (helpers_) helpers_->Take();  // this thread joins in
  for (const auto& clip : promised_) clip->EnsureMade();
  if (helpers_) {
    helpers_->TellIfAllMade();
  } else if (whenAllMade_ && !toldWithoutHelpers_) {
    toldWithoutHelpers_ = true;
    whenAllMade_(promised_);
  }
}

void ClipLibrary::Settle() const {
  MakeAll();
  if (!helpers_) return;
  for (std::thread& t : helpers_->threads)
    if (t.joinable()) t.join();
}

void ClipLibrary::WhenAllMade(
    std::function<void(const std::vector<std::shared_ptr<const AudioClip>>&)> done) {
  whenAllMade_ = std::move(done);
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  clips_[clip->name()] = std::move(clip);
}

void ClipLibrary::Add(std::string name, Samples samples) {
  Add(AudioClip::Make(std::move(name), std::move(samples)));
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) const {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (warned_.insert(std::string(name)).second) Log::WarningF("ClipLibrary: no clip named \"{}\"", name);
  return nullptr;
}

bool ClipLibrary::Contains(std::string_view name) const {
  return clips_.find(name) != clips_.end();
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

ClipLibrary ClipLibrary::Examples() {
  ClipLibrary library;
  library.Add("wind", Wind());
  library.Add("click", Click());
  library.Add("chime", Chime());
  library.Add("thud", Thud());
  library.Add("roar", Roar());
  library.Add("beep", Beep());
  return library;
}

Samples ClipLibrary::Wind() {
  // Wind: a band of pink noise with a slow swell. Two seconds, made seamless
  // so it can loop for as long as it is wanted.
  Samples s = Synth::PinkNoise(2.1f, 101);
  Synth::BandPass(s, 500.0f, 6000.0f);
  Synth::Tremolo(s, 2.0f, 0.25f);  // two swells a second: a whole number over the loop
  Synth::MakeLoopable(s, 0.1f);
  Synth::Normalise(s, 0.6f);
  return s;
}

Samples ClipLibrary::Click() {
  // A button under the finger: a short bright tick with a little body.
  Samples tick = Synth::WhiteNoise(0.025f, 202);
  Synth::HighPass(tick, 2500.0f);
  Samples body = Synth::Tone(Waveform::Sine, 1800.0f, 0.025f);
  Samples s = Synth::Mix(tick, body, 0.6f, 0.5f);
  Synth::ApplyExpDecay(s, 0.0005f, 0.004f);
  Synth::Fade(s, 0.0f, 0.003f);
  Synth::Normalise(s, 0.8f);
  return s;
}

Samples ClipLibrary::Chime() {
  // A bright bell: a fundamental with two softer, slightly stretched partials.
  Samples s = Synth::Tone(Waveform::Sine, 1046.5f, 1.2f);
  Synth::MixInto(s, Synth::Tone(Waveform::Sine, 2093.0f * 1.002f, 1.2f), 0.0f, 0.45f);
  Synth::MixInto(s, Synth::Tone(Waveform::Sine, 3139.5f * 1.005f, 1.2f), 0.0f, 0.2f);
  Synth::ApplyExpDecay(s, 0.002f, 0.35f);
  Synth::Fade(s, 0.0f, 0.05f);
  Synth::Normalise(s, 0.7f);
  return s;
}

Samples ClipLibrary::Thud() {
  // A body meeting hard snow: a falling low tone with a muffled crunch.
  Samples s = Synth::Sweep(Waveform::Sine, 130.0f, 45.0f, 0.35f);
  Samples crunch = Synth::BrownNoise(0.35f, 303);
  Synth::LowPass(crunch, 700.0f);
  Synth::MixInto(s, crunch, 0.0f, 0.5f);
  Synth::ApplyExpDecay(s, 0.003f, 0.08f);
  Synth::Fade(s, 0.0f, 0.02f);
  Synth::Normalise(s, 0.9f);
  return s;
}

Samples ClipLibrary::Roar() {
  // A big beast's growl: a low saw sagging in pitch, thickened with rumble,
  // darkened, and pulsing as the throat rattles.
  Samples s = Synth::Sweep(Waveform::Saw, 95.0f, 68.0f, 1.4f);
  Samples rumble = Synth::BrownNoise(1.4f, 404);
  Synth::MixInto(s, rumble, 0.0f, 0.6f);
  Synth::LowPass(s, 900.0f);
  Synth::Tremolo(s, 11.0f, 0.45f);
  Synth::ApplyAdsr(s, Adsr{0.15f, 0.3f, 0.75f, 0.5f});
  Synth::Normalise(s, 0.9f);
  return s;
}

Samples ClipLibrary::Beep() {
  // A countdown beep: a softened square, crisp on and off.
  Samples s = Synth::Tone(Waveform::Square, 1000.0f, 0.12f, 0.5f);
  Synth::LowPass(s, 5000.0f);
  Synth::ApplyAdsr(s, Adsr{0.004f, 0.02f, 0.8f, 0.015f});
  return s;
}

}  // namespace fl

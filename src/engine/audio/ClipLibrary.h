#pragma once
// Clips by name. The game's catalogue of sounds fills one at start-up from
// synthesis recipes; Examples() holds a handful of recipes that show the kinds
// of sound the synth makes (a looping wind, a click, a chime, a thud, a
// roar, a beep).

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace fl {

class ClipLibrary {
 public:
  ClipLibrary();
  ~ClipLibrary();  // stops the helpers (see MakeInBackground)
  ClipLibrary(ClipLibrary&&) noexcept;
  ClipLibrary& operator=(ClipLibrary&&) noexcept;

  // Adds or replaces the clip of that name.
  void Add(std::shared_ptr<const AudioClip> clip);
  void Add(std::string name, Samples samples);
  // Adds a promised clip: its recipe runs on a helper (MakeInBackground) or when it is first played.
  void Promise(std::string name, AudioClip::Recipe recipe);
  // Makes the promised clips not made yet on up to `threads` helper threads, in the order they were
  // promised, at a lower priority than the game's own thread, so a start-up never waits for its sound.
  // Returns at once. When the library goes, the helpers stop after the clip each is making; those still
  // at it are not waited for.
  void MakeInBackground(int threads);
  // Called once, with the promised clips in the order promised, when every one is made: on the helper
  // that made the last of them, or in MakeAll (a catalogue keeps them on disk for the next launch).
  void WhenAllMade(std::function<void(const std::vector<std::shared_ptr<const AudioClip>>&)> done);
  // Waits until every clip is made, this thread taking its share of those the helpers have not taken.
  void MakeAll() const;
  // MakeAll, then waits for the helper threads to end, so the process has no thread of the library left
  // (a process that forks needs that: a child holds no thread, only what the threads held locked).
  void Settle() const;
  // Null for an unknown name, with one warning per name.
  std::shared_ptr<const AudioClip> Get(std::string_view name) const;
  bool Contains(std::string_view name) const;
  std::vector<std::string> names() const;
  size_t size() const { return clips_.size(); }

  static ClipLibrary Examples();

  // The example recipes. Wind loops; the others start and end on silence.
  static Samples Wind();
  static Samples Click();
  static Samples Chime();
  static Samples Thud();
  static Samples Roar();
  static Samples Beep();

 private:
  struct Helpers;

  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::vector<std::shared_ptr<const AudioClip>> promised_;  // in the order promised
  std::function<void(const std::vector<std::shared_ptr<const AudioClip>>&)> whenAllMade_;
  mutable bool toldWithoutHelpers_ = false;
  mutable std::set<std::string, std::less<>> warned_;
  std::unique_ptr<Helpers> helpers_;
};

}  // namespace fl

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
  // Adds or replaces the clip of that name.
  void Add(std::shared_ptr<const AudioClip> clip);
  void Add(std::string name, Samples samples);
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
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace fl

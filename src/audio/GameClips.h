#pragma once
// The game's sound catalogue: every clip the sound manager plays, by name, each made by a recipe of our own
// from the synth (no recorded sample anywhere). Arrays are numbered names: "roar0", "roar1", "roar2".
//
// The library is made once, on first use, and shared by everything in the process (clips never change).
// Levels are set here, clip against clip: the skiing loops are the quiet bed, interface sounds sit just
// above it, crashes and thunder are the loudest; clips the manager plays above their source's volume
// (the failed-run sting at 1.75) are made quieter so that they do not clip either.

#include <span>

#include "engine/audio/ClipLibrary.h"

namespace fl {

class GameClips {
 public:
  struct Entry {
    const char* name;
    bool loop;
    Samples (*make)();
  };

  // Every recipe in the catalogue, in a fixed order.
  static std::span<const Entry> Entries();
  // The clips, made on first use.
  static const ClipLibrary& Library();

  // How many clips each array holds.
  static constexpr int PASS_FLAG_SEQ = 8;
  static constexpr int CLIP_FLAG = 3;
  static constexpr int FALL_LANDING = 3;
  static constexpr int ROAR = 3;
  static constexpr int BIRD_FLUTTER = 3;
  static constexpr int DEAR_GALLOP = 3;
  static constexpr int THUNDER = 3;
  static constexpr int YETI_FOOTSTEPS = 3;
};

}  // namespace fl

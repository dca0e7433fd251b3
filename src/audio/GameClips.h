#pragma once
// The game's sound catalogue: every clip the sound manager plays, by name, each made by a recipe of our own
// from the synth (no recorded sample anywhere). Arrays are numbered names: "roar0", "roar1", "roar2".
//
// The library is made once, on first use, and shared by everything in the process (clips never change).
// Made clips are kept in the user's cache folder, so later launches read them instead of making them.
// Levels are set here, clip against clip: the skiing loops are the quiet bed, interface sounds sit just
// above it, crashes and thunder are the loudest; clips the manager plays above their source's volume
// (the failed-run sting at 1.75) are made quieter so that they do not clip either.

#include <filesystem>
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
  // The clips, made on first use: read from the cache file when it holds this build's clips, else
  // promised and made in the background (see ClipLibrary), the file written once they all are.
  static const ClipLibrary& Library();
  // The same from and into a cache file of its own (none: nothing kept); Library uses CacheFile().
  static ClipLibrary Make(const std::filesystem::path& cacheFile);
  // `clips.cache` in the user's cache folder.
  static std::filesystem::path CacheFile();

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

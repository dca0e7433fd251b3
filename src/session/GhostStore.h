#pragma once
// The ghosts kept in the data folder: for each story and challenge run the input tape of its best finished
// run (the fastest with no gate missed) and of its first gold run, in `ghosts/<mountain>-<run>.best.tape`
// and `ghosts/<mountain>-<run>.gold.tape`. The endless runs have no fixed course and keep none.
//
// A file is a line naming what it holds (and "left" when the run was skied left-handed, whose pause
// button is in the other corner), then the tape as InputTape writes it:
//
//   fallline-ghost story 12 best 23.47
//   fallline-input 1
//   ...
//
// Every file is written to a temporary name beside its place and renamed there, so a game killed while
// writing leaves the old ghost or the new one whole. A tape longer than `tapeLimit` bytes is not kept, and
// the folder as a whole stays within `totalLimit`: after each write the ghosts looked at least recently
// (a ghost shown is touched) are removed until it fits, never the one just written. A file that cannot be
// read as a ghost of its own name is ignored (logged) and replaced by the next run that earns its place.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "session/InputTape.h"

namespace fl {

class GhostStore {
 public:
  enum class Kind { best, gold };
  static constexpr size_t DEFAULT_TAPE_LIMIT = 256 * 1024;
  static constexpr size_t DEFAULT_TOTAL_LIMIT = 8 * 1024 * 1024;
  static constexpr const char* FOLDER = "ghosts";

  struct Ghost {
    std::string mountain;
    int run = 0;
    Kind kind = Kind::best;
    float time = 0.0f;  // the run's time as the clock showed it
    InputTape tape;
    bool leftHanded = false;  // the "leftHanded" setting the run was skied with
  };
  // What an offered run became.
  struct Kept {
    bool best = false;
    bool gold = false;
  };

  // The ghosts in `<dataDir>/ghosts`; an empty folder keeps nothing.
  explicit GhostStore(std::filesystem::path dataDir, size_t totalLimit = DEFAULT_TOTAL_LIMIT,
                      size_t tapeLimit = DEFAULT_TAPE_LIMIT);
  // The store in the preference store's data folder (none when the preferences live in memory).
  static GhostStore ForDataFolder();

  bool usable() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // A finished run with no gate missed, of `time`, gold or not: kept as the run's best when it is faster
  // than the stored best (or there is none), and as its gold when it is gold and no gold is stored.
  Kept Offer(const std::string& mountain, int run, float time, bool gold, const InputTape& tape,
             bool leftHanded = false);
  // The stored ghost, touched as looked at; nothing when there is none or its file is damaged.
  std::optional<Ghost> Load(const std::string& mountain, int run, Kind kind) const;
  // The bytes of every ghost file in the folder.
  size_t TotalBytes() const;
  std::filesystem::path PathOf(const std::string& mountain, int run, Kind kind) const;

  static const char* KindName(Kind kind) { return kind == Kind::best ? "best" : "gold"; }
  // The text of a ghost file, and a file's text read back (nothing when it is not a ghost).
  static std::string Serialise(const Ghost& ghost);
  static std::optional<Ghost> Parse(const std::string& text);

 private:
  bool Write(const Ghost& ghost);
  void Trim(const std::filesystem::path& keep);

  std::filesystem::path folder_;
  size_t totalLimit_;
  size_t tapeLimit_;
};

}  // namespace fl

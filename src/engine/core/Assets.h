#pragma once
// Where the game's packed data lives: the assets/ folder of level tables, mountain data, story
// text and art. Found the same way whichever folder the game is started from.

#include <filesystem>

namespace fl {

class Assets {
 public:
  // In order: $FL_ASSETS_DIR; an assets/ folder beside the executable or up to four folders
  // above it (a build tree inside the source tree); the source tree the game was built from;
  // assets/ below the working folder.
  static std::filesystem::path Root();
  // A path inside the assets folder, e.g. Path("art/snow.svg").
  static std::filesystem::path Path(const std::filesystem::path& relative) { return Root() / relative; }
};

}  // namespace fl

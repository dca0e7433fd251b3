#pragma once
// The saves the player makes from the settings: each export goes into the data folder's saves/ folder
// under a dated name ("fallline-YYYYMMDD-HHMMSS.json", UTC), and an import offers the newest of them.
// Reading and checking a file, and replacing the store, are SaveFile's; this only keeps the shelf.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "progress/SaveFile.h"

namespace fl {

struct SaveShelf {
  static constexpr const char* FOLDER = "saves";
  static constexpr const char* PREFIX = "fallline-";
  static constexpr const char* EXTENSION = ".json";

  // <data folder>/saves, or nothing when the store is in memory only (no data folder to write into).
  static std::optional<std::filesystem::path> Folder();
  // The dated name a save written at `when` has.
  static std::string NameFor(std::time_t when);
  // Writes the store into the shelf, named for `when` (a second save in the same second takes a
  // "-2", "-3" ... after the time rather than writing over the first).
  static SaveFile::Result Export(std::time_t when);
  // The newest save on the shelf (by its dated name), if any.
  static std::optional<std::filesystem::path> Newest();
};

}  // namespace fl

/*
 * Builds save paths in the data folder for SaveFile to write to, and later picks the newest file
 * there by its name alone. NameFor pads its fields so that names sort by time, and Newest relies
 * on that order. No state is kept between calls; Folder asks Prefs each time.
 */
#include "progress/SaveShelf.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Prefs.h"

namespace fl {

std::optional<std::filesystem::path> SaveShelf::Folder() {
  if (!Prefs::persistent() || Prefs::path().empty()) return std::nullopt;
  return Prefs::path().parent_path() / FOLDER;
}

std::string SaveShelf::NameFor(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  return fmt::format("{}{:04}{:02}{:02}-{:02}{:02}{:02}", PREFIX, utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

SaveFile::Result SaveShelf::Export(std::time_t when) {
  const std::optional<std::filesystem::path> folder = Folder();
  if (!folder) return {false, "The game keeps no data folder to save into"};
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  // Only a folder that is really missing stops the export; an error reported for one that exists
  // is passed over.
  if (ec && !std::filesystem::is_directory(*folder))
    return {false, fmt::format("The saves folder could not be made: {}", ec.message())};
  const std::string base = NameFor(when);
  std::filesystem::path file = *folder / (base + EXTENSION);
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = *folder / fmt::format("{}-{}{}", base, n, EXTENSION);
  return SaveFile::Export(file);
}

std::optional<std::filesystem::path> SaveShelf::Newest() {
  const std::optional<std::filesystem::path> folder = Folder();
  if (!folder) return std::nullopt;
  std::error_code ec;
  std::optional<std::filesystem::path> newest;
  std::string newestKey;
  // A missing folder sets ec and leaves nothing to iterate, so the answer is nothing rather than
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !name.starts_with(PREFIX) || !name.ends_with(EXTENSION)) continue;
    // "fallline-20261225-203000-2.json": the date, then the number of a second save in that second.
    std::string stem = name.substr(0, name.size() - std::string_view(EXTENSION).size());
    const std::string stamp = stem.substr(0, std::string_view(PREFIX).size() + 15);
    const std::string rest = stem.substr(stamp.size());
    const int n = rest.size() > 1 && rest[0] == '-' ? std::atoi(rest.c_str() + 1) : 1;
    // Padding makes text order follow number order: save 10 gives "#0010", which sorts after
    // "#0002", while the bare names would put "-10" before "-2".
    const std::string key = fmt::format("{}#{:04}", stamp, n);
    if (!newest || key > newestKey) {
      newest = entry.path();
      newestKey = key;
    }
  }
  return newest;
}

}  // namespace fl

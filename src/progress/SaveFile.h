#pragma once
// The player's own copy of everything the game keeps: progress, money, gear, achievements and
// settings, in one readable JSON file with a format number and a checksum. Exporting copies the
// whole preference store; importing reads a file, checks every part of it, and only then - once the
// player has confirmed - replaces the store with it in one transaction. A file that fails any check
// is refused with a message that says why, and the store is left as it was.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fl {

struct SaveFile {
  static constexpr const char* GAME = "Fall Line";
  static constexpr int FORMAT = 1;
  // A save is a few kilobytes; anything past this is not one of ours.
  static constexpr std::uintmax_t MAX_BYTES = 8u << 20;
  static constexpr std::size_t MAX_KEY = 200;

  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // What a read file holds, checked.
  struct Contents {
    std::vector<Entry> entries;
    std::string written;  // when it was exported, UTC, as the file says
    // For the confirmation: the latest run reached (shown from 1) and the coins, when the file has them.
    int latestRun = 0;
    int coins = 0;
  };

  struct Result {
    bool ok = false;
    std::string message;  // what went wrong, or what was done
  };

  // The store as it stands, as the file's text.
  static std::string Text();
  // Writes the store to `file` (through a temporary file beside it, so a failed write leaves an
  // older save whole).
  static Result Export(const std::filesystem::path& file);

  // Reads and checks a save: the error says what is wrong with it.
  static std::optional<Contents> Parse(const std::string& text, std::string& error);
  static std::optional<Contents> Read(const std::filesystem::path& file, std::string& error);
  // Replaces the whole store with the contents, in one transaction.
  static Result Apply(const Contents& contents);

  // The checksum written with the values: FNV-1a, 64 bits, of their canonical text.
  static std::string Checksum(const std::string& canonicalValues);
};

}  // namespace fl

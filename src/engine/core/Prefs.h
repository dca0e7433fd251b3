#pragma once
// The preference store: the player's progress, settings and story flags as integers, floats and
// strings by key. The game reads and writes it from anywhere (`Prefs::GetInt("currency", 0)`) and
// there is no save step: every Set is written through at once, so a crash or a power cut never
// costs the player more than the write under way.
//
// On disk it is one SQLite database, <data folder>/prefs.sqlite, with a single table
//     prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)
// where kind 0 is an integer, 1 a float and 2 a string, each value stored in SQLite's own type.
// The file runs in WAL mode with synchronous=NORMAL: each write is one small transaction that a
// crash of the game cannot tear. All values are also held in memory (loaded when the store opens),
// and reads are served from there.
//
// Failures never reach the caller. A file that is not a readable database is moved aside (never
// overwritten) and a fresh store is started; a folder that cannot be written leaves the game with
// its values in memory for the session; a write that fails keeps the value in memory and the game
// goes on. Each case writes a line to the log.
//
// Before Open, and after Close, the store lives in memory only, so tests and tools that never open
// a file still work. Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class Prefs {
 public:
  // Opens <dataDir>/prefs.sqlite, creating the folder and the file when missing, and loads every
  // value; the values held in memory before are dropped. Returns false when the store cannot be
  // kept on disk (the game then carries on in memory), true otherwise - including when a damaged
  // file had to be moved aside for a fresh one.
  static bool Open(const std::filesystem::path& dataDir);
  // Closes the file and forgets every value; the store is in memory only afterwards.
  static void Close();
  // $XDG_DATA_HOME/fallline, or ~/.local/share/fallline.
  static std::filesystem::path DefaultDataDir();
  // Whether values are being written to a file.
  static bool persistent();
  // A count of the changes to the values held (a write, a deletion, an undone transaction, Open and
  // Close): a value read while it stays the same is still the stored one.
  static std::uint64_t changes();
  // The open database file, or an empty path when in memory only.
  static std::filesystem::path path();

  // A missing key, or one holding another kind of value, gives the caller's default.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // Setting a key that holds another kind of value replaces it with the new kind.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  // What a key holds, for code that copies the whole store (the save export): none when it is missing.
  enum class Kind { Int, Float, String };
  static std::optional<Kind> KindOf(std::string_view key);
  // Every key held, in byte order.
  static std::vector<std::string> Keys();
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every write is already on disk; kept so callers can mark the points where the game saves.
  static void Save() {}

  // Groups the writes made while it lives into one transaction on disk, so an event that changes
  // several keys (a finished run: time, money, progress) is saved whole or not at all. Without
  // Commit, its end undoes the writes both on disk and in memory. Transactions nest: an inner one
  // that is not committed undoes only its own writes; nothing reaches the file before the
  // outermost one commits. Scopes must end in the reverse order of their start.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Keeps the writes. Returns false when the store failed to save them (they are then kept in
    // memory for the session, and nothing of the group is on disk). A second call does nothing.
    bool Commit();

   private:
    std::size_t journalMark_;
    int depth_;
    std::uint64_t generation_;
    bool finished_ = false;
  };
};

}  // namespace fl

/*
 * Carries the whole preference store to a JSON file and back. Export writes what Text builds; Read
 * checks the file's size and hands its content to Parse, which validates everything and returns
 * Contents without touching the store. Only Apply changes the store, so a caller can show the run,
 * coins and date of a save before replacing the player's progress. Writing and reading must
 * serialise the values in the same way, since the checksum is taken over that text.
 */
#include "progress/SaveFile.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"

namespace fl {
namespace {

using nlohmann::json;

json ValuesOfStore() {
  json values = json::object();
  for (const std::string& key : Prefs::Keys()) {
    // Each value is stored under its kind, as in {"int": 3}, so that Apply can use the matching
    // setter; a bare 3 would not tell an int from a float. KindOf is dereferenced unchecked
    // because the key comes straight from Keys.
    switch (*Prefs::KindOf(key)) {
      case Prefs::Kind::Int:
        values[key] = {{"int", Prefs::GetInt(key)}};
        break;
      case Prefs::Kind::Float:
        values[key] = {{"float", Prefs::GetFloat(key)}};
        break;
      case Prefs::Kind::String:
        values[key] = {{"string", Prefs::GetString(key)}};
        break;
    }
  }
  return values;
}

std::string UtcStamp() {
  const DateTime t = Clock::UtcNow();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour, t.minute,
                     t.second);
}

bool PlainKey(const std::string& key) {
  if (key.empty() || key.size() > SaveFile::MAX_KEY) return false;
  // Refuses control characters. Read as unsigned, the bytes of UTF-8 letters are 0x80 and up and
  // pass; as signed chars they would be negative and count as below 0x20.
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// One value of the file: an object holding exactly one of "int", "float" or "string".
std::optional<SaveFile::Value> ValueOf(const json& v) {
  // The size check also makes begin below valid.
  if (!v.is_object() || v.size() != 1) return std::nullopt;
  const auto only = v.begin();
  const std::string& kind = only.key();
  const json& held = only.value();
  if (kind == "int" && held.is_number_integer()) {
    // Read wide and then checked, so 3000000000 is refused instead of being cut down to another
    // int.
    const auto n = held.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return SaveFile::Value(static_cast<int>(n));
  }
  // A whole number is accepted here too, so {"float": 3} loads as 3.0. The range is checked as a
  // double because converting one too large for a float is undefined.
  if (kind == "float" && held.is_number()) {
    const double d = held.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return SaveFile::Value(static_cast<float>(d));
  }
  if (kind == "string" && held.is_string()) return SaveFile::Value(held.get<std::string>());
  return std::nullopt;
}

}  // namespace

// This is 64-bit FNV-1a: each byte is mixed in by xor before the multiplication, which is meant to
// wrap. Empty input returns the starting value, "fnv1a64:cbf29ce484222325".
std::string SaveFile::Checksum(const std::string& canonicalValues) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : canonicalValues) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return fmt::format("fnv1a64:{:016x}", h);
}

std::string SaveFile::Text() {
  const json values = ValuesOfStore();
  json file = json::object();
  file["game"] = GAME;
  file["format"] = FORMAT;
  file["written"] = UtcStamp();
  file["values"] = values;
  // The checksum covers the compact dump of the values, not the indented text written to disk.
  // Parse dumps what it read in the same compact form with sorted keys, so spacing and key order
  // in the file don't matter.
  file["checksum"] = Checksum(values.dump());
  return file.dump(2) + "\n";
}

SaveFile::Result SaveFile::Export(const std::filesystem::path& file) {
  std::error_code ec;
  // A failure here isn't reported at once: the stream below then can't open its file, and that is
  // reported.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temporary = file;
  // Written beside the target and renamed over it at the end, so an earlier save stays whole if
  // writing fails halfway.
  temporary += ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Text();
    // Flushed before the check, since an error in buffered output shows only once it is written.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return {false, fmt::format("Could not write the save to {}", file.string())};
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return {false, fmt::format("Could not write the save to {}: {}", file.string(), ec.message())};
  }
  return {true, fmt::format("Saved {} values to {}", Prefs::Keys().size(), file.string())};
}

std::optional<SaveFile::Contents> SaveFile::Parse(const std::string& text, std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value.
  const json file = json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    error = "This is not a Fall Line save: it is not readable JSON.";
    return std::nullopt;
  }
  // Each key is tested with contains first, because operator[] on a const object is undefined for
  // a missing key.
  if (!file.contains("game") || file["game"] != GAME) {
    error = "This is not a Fall Line save.";
    return std::nullopt;
  }
  if (!file.contains("format") || !file["format"].is_number_integer()) {
    error = "The save has no format number.";
    return std::nullopt;
  }
  const auto format = file["format"].get<std::int64_t>();
  if (format > FORMAT || format < 1) {
    error = fmt::format("The save is in format {}; this game reads format {} and older.", format, FORMAT);
    return std::nullopt;
  }
  if (!file.contains("values") || !file["values"].is_object()) {
    error = "The save holds no values.";
    return std::nullopt;
  }
  const json& values = file["values"];
  if (!file.contains("checksum") || !file["checksum"].is_string() ||
      file["checksum"].get<std::string>() != Checksum(values.dump())) {
    error = "The save's checksum does not match: the file is damaged or was edited.";
    return std::nullopt;
  }
  Contents contents;
  if (file.contains("written") && file["written"].is_string())
    contents.written = file["written"].get<std::string>();
  for (const auto& [key, v] : values.items()) {
    if (!PlainKey(key)) {
      error = "The save holds a key that is not a plain name.";
      return std::nullopt;
    }
    std::optional<Value> value = ValueOf(v);
    if (!value) {
      error = fmt::format("The save's value of \"{}\" is not a number or a text.", key);
      return std::nullopt;
    }
    // The stored index counts from 0 and the summary from 1: 11 becomes run 12.
    if (key == "currentHighestLevel" && std::holds_alternative<int>(*value))
      contents.latestRun = std::get<int>(*value) + 1;
    if (key == "currency" && std::holds_alternative<int>(*value)) contents.coins = std::get<int>(*value);
    // The value is moved away here, so the summary fields above must be filled first.
    contents.entries.push_back({key, std::move(*value)});
  }
  return contents;
}

std::optional<SaveFile::Contents> SaveFile::Read(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = fmt::format("Could not read {}: {}", file.string(), ec.message());
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is never loaded into memory.
  if (size > MAX_BYTES) {
    error = fmt::format("{} is too large to be a save ({} bytes).", file.string(), size);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. An empty one goes on to Parse, which reports it as
  // unreadable JSON.
  if (!in && !in.eof()) {
    error = fmt::format("Could not read {}", file.string());
    return std::nullopt;
  }
  return Parse(text.str(), error);
}

SaveFile::Result SaveFile::Apply(const Contents& contents) {
  Prefs::Transaction transaction;
  // Clears keys the save doesn't hold, which would otherwise mix with the imported ones. The
  // deletion and the new values share one transaction, so they reach the disk together or not at
  // all.
  Prefs::DeleteAll();
  for (const Entry& e : contents.entries) {
    if (const int* i = std::get_if<int>(&e.value)) {
      Prefs::SetInt(e.key, *i);
    } else if (const float* f = std::get_if<float>(&e.value)) {
      Prefs::SetFloat(e.key, *f);
    } else {
      Prefs::SetString(e.key, std::get<std::string>(e.value));
    }
  }
  if (!transaction.Commit())
    return {false, "The save was read but could not be stored; your progress on disk is unchanged."};
  // Only the store has changed at this point; ProgressManager still holds what it loaded when it
  // was created.
  return {true, fmt::format("Imported {} values.", contents.entries.size())};
}

}  // namespace fl

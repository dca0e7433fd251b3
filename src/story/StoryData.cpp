/*
 * Turns the story's text files into event lists, speakers and clues. Load reads each file whole
 * and hands the text to its reader, which walks it with ForEachLine and a callback that handles
 * one line at a time. A callback that meets a bad line adds an error and ends the walk, so a file
 * reports its first bad line while Load still goes on to the next file. The helpers pass views
 * into the text, which has to outlive them; what is kept is copied into strings.
 */
#include "story/StoryData.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace fl {

namespace {

// An index here is cast straight to CharacterEnum and back, so the order must follow the enum's
// values. A name left out would still compile and leave a null at the end, which the comparison in
// CharacterNamed cannot take.
constexpr std::array<const char*, StoryData::CHARACTER_COUNT> CHARACTER_NAMES = {
    "PathMaker", "GaryPine", "Chuck",     "AngelaWolfe", "Serenity",    "Barbara",     "God",        "Letter",
    "Orrin",     "Vek",      "Jory",      "Phone",       "PhoneRateMe", "MaskedChuck", "Captive",    "Yeti",
    "Radio",     "Larry",    "Billboard", "Gravestone",  "BrianChan",   "UNAgent",     "PhoneWithAd"};

// In the order of SkiMode's values, as the index becomes the mode: "eatenByYeti" at index 3 is
// SkiMode::eatenByYeti.
constexpr std::array<const char*, 6> SKI_MODE_NAMES = {
    "skiToPlayer", "skiThroughLevel", "skiOffRight", "eatenByYeti", "existWithObject", "existWithoutObject"};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The first word of a line and the rest of it.
std::pair<std::string_view, std::string_view> Split(std::string_view s) {
  // Text that starts with a blank would give an empty first word, so callers pass trimmed text.
  // Trimming the rest swallows runs of blanks, which also keeps empty words out of Words.
  const size_t space = s.find_first_of(" \t");
  if (space == std::string_view::npos) return {s, {}};
  return {s.substr(0, space), Trim(s.substr(space + 1))};
}

std::optional<int> Int(std::string_view s) {
  int v = 0;
  const auto [at, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end must be checked too: "3x" is
  // refused rather than read as 3. A leading plus sign and a number too big for int are refused as
  // well.
  if (s.empty() || ec != std::errc() || at != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<float> Float(std::string_view s) {
  float v = 0.0f;
  const auto [at, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars accepts "inf" and "nan" as floats, hence the finite check.
  if (s.empty() || ec != std::errc() || at != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    // Each pass takes one word off the front, so "3 4  2" gives "3", "4" and "2".
    auto [word, rest] = Split(s);
    out.push_back(word);
    s = rest;
  }
  return out;
}

// Walks the text line by line, with line numbers from 1; blank lines and comments are skipped.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  int number = 0;
  while (!text.empty()) {
    // With no newline left, end is npos and substr takes all that remains, so a last line without
    // a line break is still read.
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the numbers in errors match the
    // file.
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    // The callback returns false to end the walk.
    if (!f(number, line, raw)) return;
  }
}

// Gives no value when the file cannot be opened; an empty file gives an empty string, which the
// readers take as a story file with no entries.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::optional<CharacterEnum> StoryData::CharacterNamed(std::string_view name) {
  for (size_t i = 0; i < CHARACTER_NAMES.size(); ++i) {
    if (name == CHARACTER_NAMES[i]) return static_cast<CharacterEnum>(i);
  }
  return std::nullopt;
}

const char* StoryData::NameOf(CharacterEnum c) {
  const auto i = static_cast<size_t>(c);
  // A negative value turns into a huge index when cast to size_t, so this one test covers both
  // ends of the range.
  return i < CHARACTER_NAMES.size() ? CHARACTER_NAMES[i] : "?";
}

std::optional<SkiMode> StoryData::SkiModeNamed(std::string_view name) {
  // "stay" has no entry in the name table, so it is matched on its own first.
  if (name == "stay") return SKI_MODE_STAY;
  for (size_t i = 0; i < SKI_MODE_NAMES.size(); ++i) {
    if (name == SKI_MODE_NAMES[i]) return static_cast<SkiMode>(i);
  }
  return std::nullopt;
}

int StoryData::ListIndex(std::string_view listName) {
  for (size_t i = 0; i < LIST_NAMES.size(); ++i) {
    if (listName == LIST_NAMES[i]) return static_cast<int>(i);
  }
  // Names are compared with case, so "chuckEvents" is not found and gives -1.
  return -1;
}

bool StoryData::ReadEvents(std::string_view text, const std::string& file, const std::string& listName,
                           std::vector<CharacterEvent>& out, std::vector<std::string>& errors) {
  out.clear();
  // Load passes one error list to all the readers, so success means that this call added nothing,
  // not that the list is empty.
  const size_t before = errors.size();
  // Whether the event now being read has named its own second speaker.
  bool altGiven = false;
  auto fail = [&](int line, const std::string& what) {
    errors.push_back(fmt::format("{}:{}: {}", file, line, what));
    return false;
  };
  ForEachLine(text, [&](int n, std::string_view line, std::string_view raw) {
    if (line.front() == '>') {
      if (out.empty()) return fail(n, "a line of dialogue before the first \"event\"");
      // The line is everything after "> " (one space after the marker is the file's, not the line's).
      std::string_view said = Trim(raw).substr(1);
      if (!said.empty() && said.front() == ' ') said.remove_prefix(1);
      out.back().chatList.emplace_back(said);
      return true;
    }
    auto [key, value] = Split(line);
    if (key == "event") {
      const std::optional<int> index = Int(value);
      // The index has to equal the number of events read so far: after events 0 and 1, only "event
      // 2" is accepted. Gaps, repeats and a wrong order all fail here.
      if (!index || *index != static_cast<int>(out.size())) {
        return fail(n, fmt::format("events are numbered 0, 1, 2, ... in order: expected \"event {}\", found "
                                   "\"{}\"",
                                   out.size(), line));
      }
      // The second speaker's default is settled only when the event is complete, because "char"
      // may come after other fields of the block.
      if (!out.empty() && !altGiven) out.back().altEnum = out.back().charEnum;
      out.emplace_back();
      out.back().listName = listName;
      out.back().listIndex = *index;
      altGiven = false;
      return true;
    }
    if (out.empty()) return fail(n, fmt::format("\"{}\" before the first \"event\"", key));
    // Taken anew for each line, as adding an event can move the vector's elements.
    CharacterEvent& e = out.back();
    if (key == "char" || key == "alt") {
      const std::optional<CharacterEnum> who = CharacterNamed(value);
      if (!who) return fail(n, fmt::format("there is no speaker \"{}\"", value));
      if (key == "char") {
        e.charEnum = *who;
      } else {
        e.altEnum = *who;
        altGiven = true;
      }
      return true;
    }
    if (key == "number" || key == "priority") {
      const std::optional<int> v = Int(value);
      if (!v) return fail(n, fmt::format("\"{}\" takes a whole number, not \"{}\"", key, value));
      (key == "number" ? e.eventNumber : e.priority) = *v;
      return true;
    }
    if (key == "start" || key == "end") {
      const std::optional<SkiMode> mode = SkiModeNamed(value);
      if (!mode) return fail(n, fmt::format("there is no way of skiing \"{}\"", value));
      (key == "start" ? e.startType : e.endType) = *mode;
      return true;
    }
    return fail(n, fmt::format("unknown field \"{}\"", key));
  });
  // No further "event" line follows the last event, so its default is settled here.
  if (!out.empty() && !altGiven) out.back().altEnum = out.back().charEnum;
  if (errors.size() != before) {
    out.clear();
    return false;
  }
  return true;
}

bool StoryData::ReadCharacters(std::string_view text, const std::string& file,
                               std::array<CharacterEntry, CHARACTER_COUNT>& out,
                               std::vector<std::string>& errors) {
  const size_t before = errors.size();
  CharacterEntry* current = nullptr;
  auto fail = [&](int line, const std::string& what) {
    errors.push_back(fmt::format("{}:{}: {}", file, line, what));
    return false;
  };
  ForEachLine(text, [&](int n, std::string_view line, std::string_view) {
    auto [key, value] = Split(line);
    if (key == "character") {
      const std::optional<CharacterEnum> who = CharacterNamed(value);
      if (!who) return fail(n, fmt::format("there is no speaker \"{}\"", value));
      // Later fields go to this entry until the next "character" line. The array never grows, so
      // the pointer stays good.
      current = &out[static_cast<size_t>(*who)];
      // The read flag doubles as the check for duplicates, so the caller has to pass entries that
      // are not yet marked.
      if (current->read) return fail(n, fmt::format("\"{}\" is described twice", value));
      current->read = true;
      return true;
    }
    if (current == nullptr) return fail(n, fmt::format("\"{}\" before the first \"character\"", key));
    if (key == "name") {
      // The whole rest of the line is the name, so it may contain blanks.
      current->name = std::string(value);
      return true;
    }
    const std::vector<std::string_view> words = Words(value);
    if (key == "portrait") {
      if (words.size() != 4) return fail(n, "\"portrait\" takes a picture and three tints 0 to 1");
      current->portrait = std::string(words[0]);
      for (int i = 0; i < 3; ++i) {
        // Word 0 is the picture, so tint i is word i + 1: "person 1 0.5 0.2" gives (1, 0.5, 0.2),
        // and the fourth component keeps its value.
        const std::optional<float> v = Float(words[static_cast<size_t>(i) + 1]);
        if (!v || *v < 0.0f || *v > 1.0f) return fail(n, "a portrait's tints lie between 0 and 1");
        current->tint[i] = *v;
      }
      return true;
    }
    if (key == "outfit") {
      if (words.size() != 3) return fail(n, "\"outfit\" takes a hat, a body and a gear number");
      // In the order of the words: "outfit 3 4 2" sets hat 3, body 4 and gear 2.
      int* into[3] = {&current->hat, &current->body, &current->gear};
      for (size_t i = 0; i < 3; ++i) {
        const std::optional<int> v = Int(words[i]);
        if (!v || *v < 0) return fail(n, "an outfit's numbers are catalogue items, 0 or more");
        *into[i] = *v;
      }
      return true;
    }
    return fail(n, fmt::format("unknown field \"{}\"", key));
  });
  return errors.size() == before;
}

bool StoryData::ReadClues(std::string_view text, const std::string& file, std::vector<ClueSpec>& out,
                          std::vector<std::string>& errors) {
  out.clear();
  const size_t before = errors.size();
  ForEachLine(text, [&](int n, std::string_view line, std::string_view) {
    const std::vector<std::string_view> words = Words(line);
    ClueSpec c;
    // Each value is parsed only if the one before it was, so the words are indexed only when there
    // are exactly five. "clue 2 5 -3 sled" gives run 2, offset (5, -3) and picture "sled"; a
    // picture name with a blank in it would make six words and fail.
    const std::optional<int> level = words.size() == 5 && words[0] == "clue" ? Int(words[1]) : std::nullopt;
    const std::optional<float> dx = level ? Float(words[2]) : std::nullopt;
    const std::optional<float> dy = dx ? Float(words[3]) : std::nullopt;
    if (!level || !dx || !dy || *level < 0) {
      errors.push_back(fmt::format("{}:{}: a clue is \"clue RUN DX DY PICTURE\", not \"{}\"", file, n, line));
      return false;
    }
    c.level = *level;
    c.offset = {*dx, *dy};
    c.graphic = std::string(words[4]);
    out.push_back(std::move(c));
    return true;
  });
  if (errors.size() != before) {
    out.clear();
    return false;
  }
  return true;
}

StoryData StoryData::Load(const std::filesystem::path& folder) {
  StoryData d;
  auto read = [&](const std::string& name) -> std::optional<std::string> {
    const std::filesystem::path path = folder / name;
    std::optional<std::string> text = ReadFile(path);
    // An unreadable file becomes an error and no text, and the caller then skips its reader.
    if (!text) d.errors.push_back(fmt::format("{}: the story file cannot be read", path.string()));
    return text;
  };
  for (size_t i = 0; i < LIST_COUNT; ++i) {
    const std::string file = std::string(LIST_NAMES[i]) + ".txt";
    if (std::optional<std::string> text = read(file)) {
      // The result can be ignored, because a failure is already in d.errors, which is what ok()
      // looks at.
      ReadEvents(*text, (folder / file).string(), LIST_NAMES[i], d.lists[i], d.errors);
    }
  }
  if (std::optional<std::string> text = read("characters.txt")) {
    ReadCharacters(*text, (folder / "characters.txt").string(), d.characters, d.errors);
  }
  if (std::optional<std::string> text = read("clues.txt")) {
    ReadClues(*text, (folder / "clues.txt").string(), d.clues, d.errors);
  }
  return d;
}

}  // namespace fl

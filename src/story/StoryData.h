#pragma once
// The story as its authors write it: text files under assets/story, one per event list, one for the
// speakers and one for the clues, read when the game starts.
//
// An event list file ("ChuckEvents.txt") holds its events in order, each one a block:
//
//     event 3                 the event's index in its list (0, 1, 2, ... in order)
//     char Chuck              main speaker (a CharacterEnum name)
//     alt GaryPine            second speaker (optional, default the main speaker)
//     number 3                seen-flag / yeti action number (optional, default 0)
//     start skiToPlayer       how the scripted skier comes (optional, default stay)
//     end skiOffRight         how it goes (optional, default stay)
//     priority 10             lower wins on a shared run (optional, default 0)
//     > [Alt]The lines, one a line, tags first.
//
// "characters.txt" holds one block per speaker ("character Chuck", "name CHUCK", "portrait person 1 0.5
// 0.2" for the portrait's picture and tint, "outfit 3 4 2" for the catalogue's hat, body and gear) and
// "clues.txt" one line per clue ("clue RUN DX DY PICTURE"). Blank lines and lines starting with "#" are
// skipped. A file that cannot be read, or a line that cannot be understood, is an error naming the file
// and its line; the list it belongs to is then left empty rather than half read.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "story/CharacterEnum.h"
#include "story/CharacterEvent.h"

namespace fl {

struct CharacterEntry {
  std::string name;
  std::string portrait;  // the portrait's picture (assets/art/story/portrait_<name>.svg)
  glm::vec4 tint{1.0f};
  int hat = 0, body = 0, gear = 0;  // catalogue indexes
  bool read = false;                // the file has a block for this speaker
};

struct ClueSpec {
  int level = 0;
  glm::vec2 offset{0.0f};
  std::string graphic;  // the clue's picture (assets/art/story/clue_<name>.svg)
};

struct StoryData {
  static constexpr int LIST_COUNT = 10;
  static constexpr int CHARACTER_COUNT = 23;
  // The event lists by their field names, in the order of the manager's fields.
  static constexpr std::array<const char*, LIST_COUNT> LIST_NAMES = {
      "pathMakerEvents", "garyPineEvents",  "ChuckEvents",     "AngelaWolfeEvents", "SerenityEvents",
      "BarbaraEvents",   "DeveloperEvents", "BrianChanEvents", "YetiEvents",        "AdEvents"};

  std::array<std::vector<CharacterEvent>, LIST_COUNT> lists;
  std::array<CharacterEntry, CHARACTER_COUNT> characters;
  std::vector<ClueSpec> clues;
  // Every problem found, "file:line: what"; empty when the story read cleanly.
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }

  // Reads every file of the folder (normally Assets::Path("story")).
  static StoryData Load(const std::filesystem::path& folder);
  // One event list from its text; `file` names it in the errors. False (and `out` empty) on a problem.
  static bool ReadEvents(std::string_view text, const std::string& file, const std::string& listName,
                         std::vector<CharacterEvent>& out, std::vector<std::string>& errors);
  static bool ReadCharacters(std::string_view text, const std::string& file,
                             std::array<CharacterEntry, CHARACTER_COUNT>& out,
                             std::vector<std::string>& errors);
  static bool ReadClues(std::string_view text, const std::string& file, std::vector<ClueSpec>& out,
                        std::vector<std::string>& errors);

  static std::optional<CharacterEnum> CharacterNamed(std::string_view name);
  static const char* NameOf(CharacterEnum c);
  static std::optional<SkiMode> SkiModeNamed(std::string_view name);
  static int ListIndex(std::string_view listName);
};

}  // namespace fl

#pragma once
// The story checker: everything the game needs of the story files beyond reading them. Each list holds
// at least the events its trigger table names; the path-maker, developer and yeti events carry their
// speaker and the seen flag their table gives; the billboard check finds a billboard; every speaker is
// described; every line's tags parse (no tag left in the text, branches [BR1] to [BR4] only) and its
// text fits a phone: at most 90 characters and 3 lines in the dialogue box, with no rich-text brackets.
// The game reads the same files the same way (StoryData), so a story that passes here reads cleanly.

#include <filesystem>
#include <string>
#include <vector>

namespace fl {

class StoryCheck {
 public:
  static constexpr int MAX_LINE_CHARACTERS = 90;
  // The least number of events each list must hold, in StoryData's order of the lists.
  static constexpr int REQUIRED_SIZES[] = {4, 10, 13, 11, 8, 10, 5, 5, 14, 2};

  struct Report {
    std::vector<std::string> problems;
    int events = 0;
    int lines = 0;
    bool ok() const { return problems.empty(); }
  };

  // Checks the story in `folder`. With `measureLines` each line is laid out in the dialogue box's font
  // and size (the font is looked up through fontconfig).
  static Report Check(const std::filesystem::path& folder, bool measureLines);
  // The lines a text takes in the dialogue box.
  static int LinesInBox(const std::string& text);
};

}  // namespace fl

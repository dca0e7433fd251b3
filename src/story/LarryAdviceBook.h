#pragma once
// Larry's advice as it is written in assets/story/advice.txt: the entries he gives one at a time, the
// greetings he opens with when a new one is ready, and what he mutters while he is still thinking.
//
// The file is plain text, one line a statement; blank lines and lines starting with '#' are skipped:
//   opener: <a greeting>
//   thinking: <a line for while the next advice is not ready>
//   advice                      starts the next entry
//   alive: <a line>             a line of the entry while Larry lives (one or more)
//   ghost: <a line>             a line of the entry from his ghost (none or more)
// A line may hold "\n" for a break inside the chat box.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

struct LarryAdvice {
  std::vector<std::string> aliveAdvice;
  std::vector<std::string> deadAdvice;
};

struct LarryAdviceBook {
  static constexpr const char* FILE = "story/advice.txt";
  // The longest line the chat box shows in full on a phone.
  static constexpr std::size_t MAX_LINE = 140;

  std::vector<LarryAdvice> entries;
  std::vector<std::string> openers;
  std::vector<std::string> thinkingLines;
  // What is wrong with the file, "<file>:<line>: <problem>"; empty when it read cleanly.
  std::string error;

  bool ok() const { return error.empty(); }

  static LarryAdviceBook Parse(std::string_view text, std::string_view fileName);
  // The book in the game's assets; a missing or bad file gives a book holding the error.
  static LarryAdviceBook Load();
  static LarryAdviceBook Load(const std::filesystem::path& file);
};

}  // namespace fl

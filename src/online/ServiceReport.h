#pragma once
// Tells scripts what the game services were told: "ACHIEVEMENT <n> <key> <percent>" each time an
// achievement's progress changes, and "SCORE <board> <value>" each time a score is submitted. The
// executable prints the lines on stdout; without a listener they only go to the log.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fl {

class ServiceReport {
 public:
  using Listener = std::function<void(const std::string& line)>;

  static void SetListener(Listener listener);
  static void Achievement(int number, std::string_view key, float percent);
  static void Score(std::string_view board, std::string_view value);
  static std::string AchievementLine(int number, std::string_view key, float percent);
};

}  // namespace fl

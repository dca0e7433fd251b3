/*
 * Builds one text line for each achievement change or score it is told of, logs it, then hands it
 * to the single listener shared by the whole process.
 */
#include "online/ServiceReport.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace fl {

namespace {

ServiceReport::Listener& TheListener() {
  static ServiceReport::Listener listener;
  return listener;
}

void Emit(const std::string& line) {
  Log::Message(line);
  if (TheListener()) TheListener()(line);
}

}  // namespace

// Replaces the former listener; an empty one stops the forwarding, as Emit tests it before the
// call.
void ServiceReport::SetListener(Listener listener) {
  TheListener() = std::move(listener);
}

std::string ServiceReport::AchievementLine(int number, std::string_view key, float percent) {
  return fmt::format("ACHIEVEMENT {} {} {}", number, key, percent);
}

void ServiceReport::Achievement(int number, std::string_view key, float percent) {
  Emit(AchievementLine(number, key, percent));
}

void ServiceReport::Score(std::string_view board, std::string_view value) {
  Emit(fmt::format("SCORE {} {}", board, value));
}

}  // namespace fl

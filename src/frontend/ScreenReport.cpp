/*
 * Builds the one-line report for a screen and passes it to the log and to a single listener shared
 * by the whole program.
 */
#include "frontend/ScreenReport.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace fl {

namespace {
// Built on first use, so a report or SetListener made while other statics are still being
// constructed finds a valid, empty listener.
ScreenReport::Listener& TheListener() {
  static ScreenReport::Listener listener;
  return listener;
}
}  // namespace

void ScreenReport::SetListener(Listener listener) {
  TheListener() = std::move(listener);
}

const char* ScreenReport::NameOf(Mountain mountain) {
  switch (mountain) {
    case Mountain::story:
      return "story";
    case Mountain::challenge:
      return "challenge";
    case Mountain::endless:
      return "endless";
  }
  // Reached when the value is none of the enumerators, for example after a cast from an integer.
  return "story";
}

std::string ScreenReport::Line(std::string_view screen, Mountain mountain, int run) {
  return fmt::format("SCREEN {} {} {}", screen, NameOf(mountain), run);
}

std::string ScreenReport::Line(std::string_view screen) {
  return fmt::format("SCREEN {}", screen);
}

namespace {
void Tell(const std::string& line) {
  Log::Message(line);
  // Calling an empty std::function throws, so with no listener set the line ends at the log.
  if (TheListener()) TheListener()(line);
}
}  // namespace

void ScreenReport::Shown(std::string_view screen, Mountain mountain, int run) {
  Tell(Line(screen, mountain, run));
}

void ScreenReport::Shown(std::string_view screen) {
  Tell(Line(screen));
}

}  // namespace fl

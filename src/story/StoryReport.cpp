/*
 * Formats story happenings as single lines of text and sends each through Tell, which logs it and
 * then hands it to the one listener, if set. The formatting functions send nothing themselves.
 */
#include "story/StoryReport.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "story/CharacterEvent.h"

namespace fl {

namespace {

// Built on first use, so it is ready however early a caller comes.
StoryReport::Listener& TheListener() {
  static StoryReport::Listener listener;
  return listener;
}

void Tell(const std::string& line) {
  Log::Message(line);
  if (TheListener()) TheListener()(line);
}

}  // namespace

void StoryReport::SetListener(Listener listener) {
  // Replaces the earlier listener; an empty one turns reporting off.
  TheListener() = std::move(listener);
}

std::string StoryReport::EventLine(const CharacterEvent& e, bool start) {
  return fmt::format("EVENT {} {} {}", e.listName.empty() ? "unlisted" : e.listName, e.listIndex,
                     start ? "start" : "end");
}

std::string StoryReport::LineLine(std::string_view speaker, std::string_view text) {
  // A line is one line of output: the box's own line breaks are shown as spaces.
  std::string flat(text);
  // Swapped one for one, so "\r\n" becomes two spaces and the length stays the same.
  for (char& c : flat) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return fmt::format("LINE {}: {}", speaker, flat);
}

void StoryReport::EventStarted(const CharacterEvent& e) {
  Tell(EventLine(e, true));
}

void StoryReport::EventEnded(const CharacterEvent& e) {
  Tell(EventLine(e, false));
}

void StoryReport::LineShown(std::string_view speaker, std::string_view text) {
  Tell(LineLine(speaker, text));
}

}  // namespace fl

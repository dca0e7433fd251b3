#pragma once
// Tells scripts what the story does: "EVENT <list> <index> start" and "EVENT <list> <index> end" around
// each event played (the list's field name, ChuckEvents or YetiEvents, and the event's index in it), and
// "LINE <speaker>: <text>" for each line of dialogue shown, after its tags are applied. The executable
// prints them on stdout; without a listener they only go to the log.

#include <functional>
#include <string>
#include <string_view>

namespace fl {

struct CharacterEvent;

class StoryReport {
 public:
  using Listener = std::function<void(const std::string& line)>;

  static void SetListener(Listener listener);
  static void EventStarted(const CharacterEvent& e);
  static void EventEnded(const CharacterEvent& e);
  static void LineShown(std::string_view speaker, std::string_view text);

  static std::string EventLine(const CharacterEvent& e, bool start);
  static std::string LineLine(std::string_view speaker, std::string_view text);
};

}  // namespace fl

#pragma once
// The story events: which conversation plays before a run, and its dialogue. For now no event is ever
// due, so every run starts straight away; the event lists, the dialogue box and its sequences come with
// the story.

#include <optional>
#include <vector>

#include "foundation/Singleton.h"
#include "story/Character.h"
#include "story/CharacterEvent.h"

namespace fl {

class Billboard;
class Blimp;

class CharacterEventManager : public Singleton<CharacterEventManager> {
 public:
  static constexpr const char* TypeName = "CharacterEventManager";

  // Props the story puts on the slope (authored); the race parks them when it leaves for the map.
  Billboard* billboard = nullptr;
  Blimp* blimp = nullptr;
  // Every character, indexed by CharacterEnum (authored): who the scripted skier plays.
  std::vector<Character> characterDefs;
  // The event being played, or the last one played; passing the finish records it as seen.
  std::optional<CharacterEvent> currentEvent;

  // Starts the event due for the run being set up (or the next run); true when one started, and the
  // event then decides when the run may start.
  bool PlayEvent(bool nextLevel);
  // The run was finished.
  void FinishRace();
};

}  // namespace fl

#include "story/CharacterEventManager.h"

namespace fl {

// No event is due until the story's event lists exist.
bool CharacterEventManager::PlayEvent(bool /*nextLevel*/) {
  return false;
}

void CharacterEventManager::FinishRace() {}

}  // namespace fl

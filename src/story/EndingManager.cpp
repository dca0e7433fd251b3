#include "story/EndingManager.h"

namespace fl {

// The endings come with the story's final run.
void EndingManager::StartFinalLevel(bool /*nextLevel*/) {}
void EndingManager::EndFinalLevel() {}
void EndingManager::StartCrazyEndless() {}
void EndingManager::CrashedIntoBearYetiEndless() {}

}  // namespace fl

#include "story/PlayerAI.h"

namespace fl {

// The scripted skier comes with the story.
void PlayerAI::ResetLevel(bool /*nextLevel*/) {}
void PlayerAI::ResetAI() {}
void PlayerAI::ResetTrail() {}

}  // namespace fl

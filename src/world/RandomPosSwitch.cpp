/*
 * Moves the object to altPos when a single draw exceeds 0.5.
 */
#include "world/RandomPosSwitch.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace fl {

void RandomPosSwitch::Start() {
  if (Random::Value() > 0.5f) transform().SetPosition(altPos);
}

}  // namespace fl

#include "world/PathMaker.h"

#include "race/GM.h"

namespace fl {

void PathMaker::ResetPath() {
  const GM* gm = GM::Instance();
  const glm::vec2 start = gm != nullptr ? gm->currentLevelStartPoint : glm::vec2(0.0f);
  currentYVal = start.y + 15.0f;
  currentXVal = start.x;
}

}  // namespace fl

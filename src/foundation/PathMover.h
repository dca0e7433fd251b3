#pragma once
// Walks the object it sits on round a closed path of local points for ever: it turns to face the next
// point, glides there, gives a little squash of its scale on arrival and pauses, then goes on to the next
// one (a patrolling creature, a lift chair).

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "foundation/Ease.h"

namespace fl {

class PathMover : public Component {
 public:
  // Authored.
  EaseType moveEase = EaseType::Linear;
  EaseType stopEase = EaseType::Linear;
  float moveDuration = 0.0f;
  float stopTweenDuration = 0.0f;
  float stopDuration = 0.0f;
  // The scale shown on arrival, easing back to the object's own.
  glm::vec3 stopScale{1.0f};
  // Local positions, visited in order and round again.
  std::vector<glm::vec3> points;
  int startIndex = 0;

  void Start() override;

 private:
  Sequence FollowPath();
};

}  // namespace fl

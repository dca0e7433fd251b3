/*
 * Start refuses an empty path and otherwise hands the object to one endless sequence, which keeps
 * the index of the current point and waits for each glide and pause before moving on.
 */
#include "foundation/PathMover.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/Auto.h"

namespace fl {

void PathMover::Start() {
  if (points.empty()) {
    Log::WarningF("PathMover on \"{}\" has no points to follow.", gameObject().name());
    return;
  }
  StartSequence(FollowPath());
}

Sequence PathMover::FollowPath() {
  const int count = static_cast<int>(points.size());
  // The double modulo brings any start index into range: with 4 points, -1 becomes 3 and 6 becomes
  // 2. An empty list would divide by zero, which the check in Start prevents.
  int index = ((startIndex % count) + count) % count;
  transform().SetLocalPosition(points[static_cast<size_t>(index)]);
  for (;;) {
    index = (index + 1) % count;
    const glm::vec3 next = points[static_cast<size_t>(index)];
    transform().LookAt(next);
    co_await Auto::MoveTo(transform(), next, moveDuration, moveEase);
    // Started without co_await, so the scale tween runs beside the pause instead of lengthening
    // it.
    if (stopTweenDuration > 0.0f)
      StartSequence(Auto::ScaleFrom(transform(), stopScale, stopTweenDuration, stopEase));
    if (stopDuration > 0.0f) {
      co_await WaitForSeconds{stopDuration};
    } else if (moveDuration <= 0.0f) {
      // Nothing above waited: without a frame's rest the path would spin round within one frame for ever.
      co_await WaitForNextFrame{};
    }
  }
}

}  // namespace fl

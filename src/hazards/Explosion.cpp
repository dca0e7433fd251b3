/*
 * Ties a pooled blast's shrink to its enabled time: enabling starts the sequence, disabling stops
 * it, and finishing recycles the object.
 */
#include "hazards/Explosion.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectPool.h"

namespace fl {

void Explosion::OnEnable() {
  // A reused blast can still carry the shrunken scale of its last run.
  transform().SetLocalScale(glm::vec3(1.0f));
  StartSequence(Blast(), "Blast");
}

void Explosion::OnDisable() {
  StopSequence("Blast");
}

Sequence Explosion::Blast() {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    co_await WaitForNextFrame{};
    elapsed += Time::deltaTime();
    const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    // With the defaults, 0.1 of 0.4 seconds gives t 0.25 and scale 0.75.
    const float s = 1.0f - (animationCurve ? animationCurve(t) : t);
    transform().SetLocalScale(glm::vec3(s, s, 1.0f));
  }
  ObjectPool::Recycle(gameObject());
}

}  // namespace fl

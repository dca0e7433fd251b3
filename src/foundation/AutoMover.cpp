/*
 * Reads the object's transform once at the start, works out fixed end values and runs up to three
 * endless sequences, one per property. Each writes a value computed afresh from the game clock
 * every frame, so nothing accumulates, and other changes to that property are overwritten. The
 * type, duration and offset are read every frame and can change while it runs; the ends cannot.
 */
#include "foundation/AutoMover.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/Auto.h"

namespace fl {
namespace {
// Closer than this and the two ends are the same: nothing to animate.
constexpr float SAME = 1e-10f;

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}
float SquaredDistance(const glm::quat& a, const glm::quat& b) {
  const glm::quat d = a - b;
  return glm::dot(d, d);
}
}  // namespace

void AutoMover::Start() {
  const Transform& t = transform();
  const glm::vec3 position = t.localPosition();
  const glm::quat rotation = t.localRotation();
  const glm::vec3 positionFrom = position + fromPosition;
  const glm::vec3 positionTo = position + toPosition;
  // SAME is compared with a squared distance, so the threshold is 1e-5 units.
  if (SquaredDistance(positionFrom, positionTo) >= SAME)
    StartSequence(MovePosition(positionFrom, positionTo));
  // Multiplying on the right turns about the object's own, already rotated axes.
  const glm::quat rotationFrom = rotation * EulerToQuat(fromRotation);
  const glm::quat rotationTo = rotation * EulerToQuat(toRotation);
  if (SquaredDistance(rotationFrom, rotationTo) >= SAME)
    StartSequence(MoveRotation(rotationFrom, rotationTo));
  // Equal scales start no sequence, so with both left at 1 the object keeps its own scale.
  if (SquaredDistance(fromScale, toScale) >= SAME) StartSequence(MoveScale(fromScale, toScale));
}

template <class V>
V AutoMover::Blend(const V& from, const V& to) const {
  return moveType == MoveType::Wave ? Auto::Wave(duration, from, to, offset)
                                    : Auto::Loop(duration, from, to, offset);
}

Sequence AutoMover::MovePosition(glm::vec3 from, glm::vec3 to) {
  for (;;) {
    transform().SetLocalPosition(Blend(from, to));
    co_await WaitForNextFrame{};
  }
}

Sequence AutoMover::MoveRotation(glm::quat from, glm::quat to) {
  for (;;) {
    transform().SetLocalRotation(Blend(from, to));
    co_await WaitForNextFrame{};
  }
}

Sequence AutoMover::MoveScale(glm::vec3 from, glm::vec3 to) {
  for (;;) {
    transform().SetLocalScale(Blend(from, to));
    co_await WaitForNextFrame{};
  }
}

}  // namespace fl

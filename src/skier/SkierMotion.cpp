/*
 * Supplies the skier's own form of the racing step, with headings as quaternions: the Rotation
 * methods hand their work to Heading, and Advance runs the shared AdvanceIn template with them.
 */
#include "skier/SkierMotion.h"

#include "foundation/Helper2D.h"
#include "skier/Heading.h"

namespace fl {

// --- The skier's heading: a rotation ----------------------------------------------------------------

glm::quat SkierMotion::Rotation::StraightDown() {
  // Worked out on the first call and kept, since AdvanceIn asks for it in every step on the snow.
  static const glm::quat down = Heading::FromAngle(Heading::STRAIGHT_DOWN);
  return down;
}

glm::quat SkierMotion::Rotation::TurnToward(const glm::quat& p, const glm::quat& q, float maxDegrees) {
  return Heading::TurnToward(p, q, maxDegrees);
}

float SkierMotion::Rotation::Between(const glm::quat& p, const glm::quat& q) {
  return Heading::Between(p, q);
}

glm::vec2 SkierMotion::Rotation::Direction(const glm::quat& heading) {
  return Heading::Direction(heading);
}

// --- The step ---------------------------------------------------------------------------------------

SkierMotion::Step SkierMotion::Advance(const State& state, const Input& input) {
  return AdvanceIn<Rotation>(state, input);
}

}  // namespace fl

#include "skier/SkierMotion.h"

#include <algorithm>

#include "foundation/Helper2D.h"
#include "skier/Heading.h"

namespace fl {

// --- The skier's heading: a rotation ----------------------------------------------------------------

glm::quat SkierMotion::Rotation::StraightDown() {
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

float SkierMotion::TurnTimeScale(float g) {
  return Helper2D::Map(g, 0.0f, 90.0f, 1.0f, HARD_TURN_TIME_SCALE);
}

float SkierMotion::DropTimeScale(float shadowY) {
  return Helper2D::Map(std::clamp(shadowY, -4.0f, -2.0f), -2.0f, -4.0f, 1.0f, LONG_DROP_TIME_SCALE);
}

float SkierMotion::FallSpeed(float fallSpeed, float fallAcceleration, float maxFallSpeed, float dt) {
  if (fallSpeed < maxFallSpeed) fallSpeed += fallAcceleration * dt;
  return fallSpeed;
}

float SkierMotion::LandingKeep(float fallHeight) {
  return Helper2D::Map(std::clamp(fallHeight, 0.0f, HARD_LANDING_HEIGHT), 0.0f, HARD_LANDING_HEIGHT, 1.0f,
                       LANDING_KEEP);
}

}  // namespace fl

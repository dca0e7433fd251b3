#include "skier/Heading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace fl {
namespace {
constexpr float DEG = 57.29577951308232f;  // degrees per radian
// Headings this close count as one: their difference is below what a turn can show.
constexpr float SAME_DOT = 0.999999f;
}  // namespace

glm::quat Heading::FromAngle(float degrees) {
  return EulerZ(degrees);
}

float Heading::AngleOf(const glm::quat& heading) {
  float a = 2.0f * std::atan2(heading.z, heading.w) * DEG;
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

glm::vec2 Heading::Direction(const glm::quat& heading) {
  const glm::vec3 d = heading * glm::vec3(0.0f, 1.0f, 0.0f);
  return {d.x, d.y};
}

float Heading::Between(const glm::quat& p, const glm::quat& q) {
  const float dot = std::min(std::fabs(glm::dot(p, q)), 1.0f);
  if (dot > SAME_DOT) return 0.0f;
  return std::acos(dot) * 2.0f * DEG;
}

glm::quat Heading::TurnToward(const glm::quat& p, const glm::quat& q, float maxDegrees) {
  // Between and Slerp fused: both take the arc cosine of the same dot product, so it is taken once.
  const float d = glm::dot(p, q);
  const float dot = std::min(std::fabs(d), 1.0f);
  if (dot > SAME_DOT) return q;
  const float theta = std::acos(dot);
  const float a = theta * 2.0f * DEG;
  const float t = std::min(1.0f, maxDegrees / a);
  // The shorter way round: q and -q are the same heading.
  const glm::quat to = d < 0.0f ? -q : q;
  const float s = std::sin(theta);
  const float wp = std::sin((1.0f - t) * theta) / s;
  const float wq = std::sin(t * theta) / s;
  return glm::normalize(p * wp + to * wq);
}

glm::quat Heading::Slerp(const glm::quat& p, const glm::quat& q, float t) {
  glm::quat to = q;
  float cosTheta = glm::dot(p, q);
  // The shorter way round: q and -q are the same heading.
  if (cosTheta < 0.0f) {
    to = -q;
    cosTheta = -cosTheta;
  }
  if (cosTheta > SAME_DOT) return glm::normalize(p + (to - p) * t);
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  const float s = std::sin(theta);
  const float a = std::sin((1.0f - t) * theta) / s;
  const float b = std::sin(t * theta) / s;
  return glm::normalize(p * a + to * b);
}

glm::quat Heading::OfMovement(const glm::vec2& delta) {
  return FromAngle(std::atan2(delta.y, delta.x) * DEG - 90.0f);
}

float Heading::ClampSteerable(float degrees) {
  return std::clamp(degrees, MIN_ANGLE, MAX_ANGLE);
}

}  // namespace fl

#pragma once
// Headings: rotations about the axis out of the screen. A heading's angle is its z Euler angle in
// degrees, normalised to 0 <= h < 360, and its direction is the heading applied to the up vector, so
// 180 points straight down the slope, 90 to screen left and 270 to screen right. The skier steers
// between 95 and 265 so it can never face back up the hill.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fl {

class Heading {
 public:
  static constexpr float STRAIGHT_DOWN = 180.0f;
  static constexpr float MIN_ANGLE = 95.0f;
  static constexpr float MAX_ANGLE = 265.0f;

  // The heading of an angle in degrees (any value; it wraps).
  static glm::quat FromAngle(float degrees);
  // The angle of a heading, 0 <= h < 360.
  static float AngleOf(const glm::quat& heading);
  // The heading applied to the up vector (0, 1).
  static glm::vec2 Direction(const glm::quat& heading);
  // The angle between two headings in degrees, 0..180; exactly 0 when they are all but equal.
  static float Between(const glm::quat& p, const glm::quat& q);
  // p turned toward q by at most maxDegrees.
  static glm::quat TurnToward(const glm::quat& p, const glm::quat& q, float maxDegrees);
  // The spherical blend of p and q at t, not clamped to 0..1.
  static glm::quat Slerp(const glm::quat& p, const glm::quat& q, float t);
  // The heading in which a screen movement points: atan2 of the movement, turned a quarter so that
  // a flick down the screen reads as straight down the slope.
  static glm::quat OfMovement(const glm::vec2& delta);
  // An angle kept within the steerable range 95..265.
  static float ClampSteerable(float degrees);
};

}  // namespace fl

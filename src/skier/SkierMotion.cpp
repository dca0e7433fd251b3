#include "skier/SkierMotion.h"

#include <algorithm>
#include <cmath>

#include "foundation/Ease.h"
#include "foundation/Helper2D.h"
#include "skier/Heading.h"

namespace fl {
namespace {

constexpr float RAD_PER_DEGREE = 0.017453292519943295f;

// A difference of two headings within 0..360 brought within -180..180.
float Wrapped(float d) {
  if (d > 180.0f) return d - 360.0f;
  if (d < -180.0f) return d + 360.0f;
  return d;
}

}  // namespace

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

// --- The foresight's heading: degrees ---------------------------------------------------------------

SkierMotion::Degrees::Angle SkierMotion::Degrees::Of(float degrees) {
  const float r = degrees * RAD_PER_DEGREE;
  return {degrees, {-std::sin(r), std::cos(r)}};
}

SkierMotion::Degrees::Angle SkierMotion::Degrees::TurnToward(const Angle& p, const Angle& q,
                                                             float maxDegrees) {
  const float d = Wrapped(q.degrees - p.degrees);
  const float a = std::fabs(d);
  if (a < SAME || a <= maxDegrees) return q;
  float h = p.degrees + (d < 0.0f ? -maxDegrees : maxDegrees);
  if (h < 0.0f) h += 360.0f;
  if (h >= 360.0f) h -= 360.0f;
  return Of(h);
}

float SkierMotion::Degrees::Between(const Angle& p, const Angle& q) {
  const float a = std::fabs(Wrapped(p.degrees - q.degrees));
  return a < SAME ? 0.0f : a;
}

// --- The step ---------------------------------------------------------------------------------------

SkierMotion::Step SkierMotion::Advance(const State& state, const Input& input) {
  return AdvanceIn<Rotation>(state, input);
}

SkierMotion::DegreesStep SkierMotion::Advance(const DegreesState& state, const DegreesInput& input) {
  return AdvanceIn<Degrees>(state, input);
}

template <class Form>
SkierMotion::StepOf<Form> SkierMotion::AdvanceIn(const StateOf<Form>& state, const InputOf<Form>& input) {
  StepOf<Form> step;
  StateOf<Form>& s = step.state;
  s = state;
  const float dt = input.dt;
  const SnowType snow = input.snow;
  const float speed = glm::length(s.velocity);
  step.speed = speed;

  // Boost builds slowly at speed and drops quickly below it.
  const float speedSquared = speed * speed;
  if (speedSquared > BOOST_SPEED_SQUARED && s.boost < MAX_BOOST) {
    s.boost += BOOST_GAIN * dt;
  } else if (speedSquared < BOOST_SPEED_SQUARED && s.boost > 1.0f) {
    s.boost -= BOOST_LOSS * dt;
  }

  if (!input.falling) {
    float rate = TURN_RATE;
    if (snow == SnowType::icy)
      rate = Helper2D::Map(speed, 0.0f, ICY_FAST_SPEED, TURN_RATE, ICY_TURN_RATE_FAST);
    if (snow == SnowType::deep) rate = DEEP_TURN_RATE;
    s.angle = Form::TurnToward(s.angle, input.targetAngle, rate * dt);
    s.velocity += Form::Direction(s.angle) * input.acceleration * dt;
    if (glm::length(s.velocity) < PUSH_SPEED)
      s.velocity += Form::Direction(input.targetAngle) * (snow == SnowType::icy ? ICY_PUSH : PUSH) * dt;
  }

  step.u = Form::Between(s.angle, input.targetAngle);
  step.g = std::min(step.u, 90.0f);

  if (!input.falling) {
    // Snow friction, more the harder the skis are edged; ice barely holds, deep snow drags.
    float easy = EASY_KEEP, hard = HARD_KEEP;
    if (snow == SnowType::icy) easy = ICY_EASY_KEEP, hard = ICY_HARD_KEEP;
    if (snow == SnowType::deep) easy = DEEP_KEEP, hard = DEEP_KEEP;
    s.velocity *= Helper2D::Map(step.g, 0.0f, 90.0f, easy, hard);
    // Skiing across the slope costs up to 8% a step.
    const float across = Ease::CubeIn(Form::Between(s.angle, Form::StraightDown()) / 90.0f);
    s.velocity *= 1.0f + (ACROSS_KEEP - 1.0f) * std::clamp(across, 0.0f, 1.0f);
  }
  return step;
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

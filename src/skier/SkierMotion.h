#pragma once
// How the skier slides: one racing step of its motion, from the heading it has, the heading it is asked
// for and the snow under the skis to its new velocity, heading and boost. It touches nothing else, so the
// skier moves by it in every racing step and the autopilot follows the same step ahead of time to see
// where a heading would carry the skier; a change to the skier's handling changes both at once.
//
// Every tuned number of the slide lives here. The skier's own authored values (its acceleration, how fast
// it falls) come in with each call.

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "foundation/Helper2D.h"
#include "skier/SnowType.h"

namespace fl {

class SkierMotion {
 public:
  // Turning toward the wanted heading, degrees per second: on ice the rate falls with speed (and keeps
  // falling past ICY_FAST_SPEED), deep snow holds the skis back.
  static constexpr float TURN_RATE = 100.0f;
  static constexpr float ICY_TURN_RATE_FAST = 35.0f;
  static constexpr float ICY_FAST_SPEED = 20.0f;
  static constexpr float DEEP_TURN_RATE = 70.0f;
  // Below this speed the skier is pushed along the wanted heading (units/s²), so a stall always gets
  // going again; ice gives the push less grip.
  static constexpr float PUSH_SPEED = 15.0f;
  static constexpr float PUSH = 30.0f;
  static constexpr float ICY_PUSH = 15.0f;
  // Snow friction, the share of the velocity kept per step: EASY with the skis running straight, HARD
  // with them edged a quarter turn or more across the wanted heading.
  static constexpr float EASY_KEEP = 0.98f;
  static constexpr float HARD_KEEP = 0.92f;
  static constexpr float ICY_EASY_KEEP = 0.99f;
  static constexpr float ICY_HARD_KEEP = 0.96f;
  static constexpr float DEEP_KEEP = 0.92f;
  // Skiing straight across the slope keeps this share per step, eased in cubically from straight down.
  static constexpr float ACROSS_KEEP = 0.92f;
  // Boost builds slowly above this squared speed, up to MAX_BOOST, and drops quickly below it.
  static constexpr float BOOST_SPEED_SQUARED = 120.0f;
  static constexpr float MAX_BOOST = 1.2f;
  static constexpr float BOOST_GAIN = 0.0625f;  // per second
  static constexpr float BOOST_LOSS = 3.0f;     // per second
  // Off a cliff's lip the skier first rises at this speed (negative: up), then falls.
  static constexpr float TAKE_OFF_SPEED = -2.0f;
  // A landing from this height or more keeps LANDING_KEEP of the velocity; lower ones keep more.
  static constexpr float HARD_LANDING_HEIGHT = 4.0f;
  static constexpr float LANDING_KEEP = 0.6f;
  // The skier's vote on the game's time scale: slow motion in the hardest turns and the longest drops
  // (the shadow from 2 to 4 units below the skis).
  static constexpr float HARD_TURN_TIME_SCALE = 0.8f;
  static constexpr float LONG_DROP_TIME_SCALE = 0.75f;

  // The two forms a heading takes in a step. The skier turns as a rotation about the axis out of the
  // screen, as the game has always turned it, so its races replay bit for bit. The autopilot's foresight
  // turns a plain angle in degrees (0 <= h < 360, 180 straight down): every heading turns about that one
  // axis, so turning toward a heading, the angle between two and the direction of one are a subtraction,
  // a wrap and a sine and cosine rather than arc cosines and rotations, and what it foresees differs from
  // the skier's slide only by rounding.
  struct Rotation {
    using Angle = glm::quat;
    static Angle None() { return {1.0f, 0.0f, 0.0f, 0.0f}; }
    static Angle StraightDown();
    static Angle TurnToward(const Angle& p, const Angle& q, float maxDegrees);
    static float Between(const Angle& p, const Angle& q);
    static glm::vec2 Direction(const Angle& heading);
  };
  struct Degrees {
    // A heading and its direction, which is worked out once for it: once the skis have turned to the
    // heading asked for, a step costs no sine at all.
    struct Angle {
      float degrees = 0.0f;
      glm::vec2 direction{0.0f, 1.0f};
    };
    // Headings closer than this count as one, as they do as rotations (their dot product above 0.999999).
    static constexpr float SAME = 0.16313f;
    // A turn of at most this many degrees turns the direction itself, without a sine of the heading.
    static constexpr float SMALL_TURN = 10.0f;
    // The heading of an angle within 0..360.
    static Angle Of(float degrees);
    static Angle None() { return {}; }
    static Angle StraightDown() { return {180.0f, {0.0f, -1.0f}}; }
    // The turn lands within 0..360.
    static Angle TurnToward(const Angle& p, const Angle& q, float maxDegrees);
    // 0..180; exactly 0 when they are all but equal.
    static float Between(const Angle& p, const Angle& q);
    static glm::vec2 Direction(const Angle& heading) { return heading.direction; }
  };

  // What moves from step to step.
  template <class Form>
  struct StateOf {
    glm::vec2 velocity{0.0f, 0.0f};             // world units per second, before boost
    typename Form::Angle angle = Form::None();  // the heading the skis point along
    float boost = 1.0f;                         // multiplier of the displacement
  };
  // What one step is given.
  template <class Form>
  struct InputOf {
    typename Form::Angle targetAngle = Form::None();  // the heading asked for
    SnowType snow = SnowType::soft;
    bool falling = false;       // in the air: the skis neither turn nor brake
    float acceleration = 0.0f;  // the skier's, along its heading, units/s²
    float dt = 0.0f;            // the step's duration, game seconds
  };
  // What one step gives back.
  template <class Form>
  struct StepOf {
    StateOf<Form> state;  // after the step
    float speed = 0.0f;   // the speed it began with
    float u = 0.0f;       // degrees between the new heading and the wanted one
    float g = 0.0f;       // the same, at most 90: how hard the skis are edged
  };
  using State = StateOf<Rotation>;
  using Input = InputOf<Rotation>;
  using Step = StepOf<Rotation>;
  using DegreesState = StateOf<Degrees>;
  using DegreesInput = InputOf<Degrees>;
  using DegreesStep = StepOf<Degrees>;

  // One racing step: the boost, the turn toward the wanted heading, the acceleration along the skis,
  // the push out of a stall, the snow's friction and the cost of skiing across the slope. The same
  // formulas in both forms of the heading.
  static Step Advance(const State& state, const Input& input);
  // (The foresight's form is inline: it runs a hundred steps a heading.)
  [[gnu::always_inline]] static DegreesStep Advance(const DegreesState& state, const DegreesInput& input) {
    return AdvanceIn<Degrees>(state, input);
  }
  // How far the step moves the skier: its velocity times its boost.
  template <class Form>
  static glm::vec2 Displacement(const StateOf<Form>& state, float dt) {
    return state.velocity * state.boost * dt;
  }

  // (These four are inline too: the foresight takes one or two of them every step.)
  // The skier's time-scale vote on the snow, edged g degrees.
  static float TurnTimeScale(float g) { return Helper2D::Map(g, 0.0f, 90.0f, 1.0f, HARD_TURN_TIME_SCALE); }
  // The skier's vote in the air, with its shadow shadowY below it (negative).
  static float DropTimeScale(float shadowY) {
    return Helper2D::Map(std::clamp(shadowY, -4.0f, -2.0f), -2.0f, -4.0f, 1.0f, LONG_DROP_TIME_SCALE);
  }
  // The fall speed after a step in the air.
  static float FallSpeed(float fallSpeed, float fallAcceleration, float maxFallSpeed, float dt) {
    if (fallSpeed < maxFallSpeed) fallSpeed += fallAcceleration * dt;
    return fallSpeed;
  }
  // The share of the velocity a landing keeps after a fall of this total height.
  static float LandingKeep(float fallHeight) {
    return Helper2D::Map(std::clamp(fallHeight, 0.0f, HARD_LANDING_HEIGHT), 0.0f, HARD_LANDING_HEIGHT, 1.0f,
                         LANDING_KEEP);
  }

 private:
  template <class Form>
  [[gnu::always_inline]] static StepOf<Form> AdvanceIn(const StateOf<Form>& state,
                                                       const InputOf<Form>& input);
};

// --- The foresight's heading: degrees ---------------------------------------------------------------

namespace skier_motion_detail {
constexpr float RAD_PER_DEGREE = 0.017453292519943295f;
// A difference of two headings within 0..360 brought within -180..180.
inline float Wrapped(float d) {
  if (d > 180.0f) return d - 360.0f;
  if (d < -180.0f) return d + 360.0f;
  return d;
}
}  // namespace skier_motion_detail

inline SkierMotion::Degrees::Angle SkierMotion::Degrees::Of(float degrees) {
  const float r = degrees * skier_motion_detail::RAD_PER_DEGREE;
  return {degrees, {-std::sin(r), std::cos(r)}};
}

inline SkierMotion::Degrees::Angle SkierMotion::Degrees::TurnToward(const Angle& p, const Angle& q,
                                                                    float maxDegrees) {
  const float d = skier_motion_detail::Wrapped(q.degrees - p.degrees);
  const float a = std::fabs(d);
  if (a < SAME || a <= maxDegrees) return q;
  const float turn = d < 0.0f ? -maxDegrees : maxDegrees;
  float h = p.degrees + turn;
  if (h < 0.0f) h += 360.0f;
  if (h >= 360.0f) h -= 360.0f;
  if (maxDegrees > SMALL_TURN) return Of(h);
  // A step's turn is a degree or two: the direction is turned by it, its sine and cosine from a few
  // terms of their series (exact to a float's rounding this small) rather than from the new heading.
  const float x = turn * skier_motion_detail::RAD_PER_DEGREE;
  const float x2 = x * x;
  constexpr float SIXTH = 1.0f / 6.0f, TWENTIETH = 1.0f / 20.0f, FORTY_SECOND = 1.0f / 42.0f;
  constexpr float TWELFTH = 1.0f / 12.0f, THIRTIETH = 1.0f / 30.0f;
  const float sine = x * (1.0f - x2 * SIXTH * (1.0f - x2 * TWENTIETH * (1.0f - x2 * FORTY_SECOND)));
  const float cosine = 1.0f - x2 * 0.5f * (1.0f - x2 * TWELFTH * (1.0f - x2 * THIRTIETH));
  const glm::vec2 v = p.direction;
  return {h, {v.x * cosine - v.y * sine, v.y * cosine + v.x * sine}};
}

inline float SkierMotion::Degrees::Between(const Angle& p, const Angle& q) {
  const float a = std::fabs(skier_motion_detail::Wrapped(p.degrees - q.degrees));
  return a < SAME ? 0.0f : a;
}

// --- The step, in either form -----------------------------------------------------------------------

// Always inlined: in the foresight's loop the call and the copies of its state would cost as much as
// the step's own sums.
template <class Form>
[[gnu::always_inline]] inline SkierMotion::StepOf<Form> SkierMotion::AdvanceIn(const StateOf<Form>& state,
                                                                               const InputOf<Form>& input) {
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
    // Eased in cubically (as Ease::CubeIn, here so the step makes no call).
    const float t = Form::Between(s.angle, Form::StraightDown()) / 90.0f;
    const float across = t * t * t;
    s.velocity *= 1.0f + (ACROSS_KEEP - 1.0f) * std::clamp(across, 0.0f, 1.0f);
  }
  return step;
}

}  // namespace fl

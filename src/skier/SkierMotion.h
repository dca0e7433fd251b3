#pragma once
// How the skier slides: one racing step of its motion, from the heading it has, the heading it is asked
// for and the snow under the skis to its new velocity, heading and boost. It touches nothing else, so the
// skier moves by it in every racing step and the autopilot follows the same step ahead of time to see
// where a heading would carry the skier; a change to the skier's handling changes both at once.
//
// Every tuned number of the slide lives here. The skier's own authored values (its acceleration, how fast
// it falls) come in with each call.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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
  static DegreesStep Advance(const DegreesState& state, const DegreesInput& input);
  // How far the step moves the skier: its velocity times its boost.
  template <class Form>
  static glm::vec2 Displacement(const StateOf<Form>& state, float dt) {
    return state.velocity * state.boost * dt;
  }

  // The skier's time-scale vote on the snow, edged g degrees.
  static float TurnTimeScale(float g);
  // The skier's vote in the air, with its shadow shadowY below it (negative).
  static float DropTimeScale(float shadowY);
  // The fall speed after a step in the air.
  static float FallSpeed(float fallSpeed, float fallAcceleration, float maxFallSpeed, float dt);
  // The share of the velocity a landing keeps after a fall of this total height.
  static float LandingKeep(float fallHeight);

 private:
  template <class Form>
  static StepOf<Form> AdvanceIn(const StateOf<Form>& state, const InputOf<Form>& input);
};

}  // namespace fl

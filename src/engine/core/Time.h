#pragma once
// Game time. "time" and "deltaTime" are scaled by the time scale (they stand
// still while the game is paused); the unscaled ones follow the real clock.
// Inside a physics step deltaTime is the step's duration.

#include <cstdint>

namespace fl {

class Time {
 public:
  static float deltaTime() { return s_.inStep ? s_.fixedDeltaTime : s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float seconds) { s_.fixedDeltaTime = seconds; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
  // Scaled seconds since the engine started; inside a physics step, the step's time.
  static float time() { return static_cast<float>(s_.inStep ? s_.fixedTime : s_.time); }
  static double timeAsDouble() { return s_.inStep ? s_.fixedTime : s_.time; }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static double unscaledTimeAsDouble() { return s_.unscaledTime; }
  static float realtimeSinceStartup() { return static_cast<float>(s_.unscaledTime); }
  static int64_t frameCount() { return s_.frameCount; }
  static bool inFixedTimeStep() { return s_.inStep; }
  // How far the frame's game time has run past the last physics step, in steps: the leftover of the
  // step accumulator over fixedDeltaTime, in [0, 1]. Drawing uses it to show objects that move in steps
  // between their last two step poses. It is 0 while no step can run (time scale 0, paused), so a
  // paused picture stands still.
  static float stepFraction() { return s_.stepFraction; }
  // A frame longer than this (a stall) counts as this long.
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }

  static constexpr float kDefaultFixedDeltaTime = 0.02f;

 private:
  friend class Engine;
  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float stepFraction = 0.0f;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
    bool inStep = false;
  };
  static State s_;
};

inline Time::State Time::s_{};

}  // namespace fl

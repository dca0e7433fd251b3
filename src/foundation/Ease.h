#pragma once
// The easing curves of the game's tweens. Each maps t (normally 0..1) to a fraction of the way; the In
// curves start slowly and the Out curves end slowly. They are evaluated in single precision and never
// clamped, so the Back and Elastic curves overshoot below 0 and above 1 — that overshoot is the bounce.

namespace fl {

// A curve: the eased fraction for a time fraction.
using Easer = float (*)(float t);

enum class EaseType {
  Linear = 0,
  QuadIn = 1,
  QuadOut = 2,
  QuadInOut = 3,
  CubeIn = 4,
  CubeOut = 5,
  CubeInOut = 6,
  BackIn = 7,
  BackOut = 8,
  BackInOut = 9,
  ExpoIn = 10,
  ExpoOut = 11,
  ExpoInOut = 12,
  SineIn = 13,
  SineOut = 14,
  SineInOut = 15,
  ElasticIn = 16,
  ElasticOut = 17,
  ElasticInOut = 18,
};

class Ease {
 public:
  static constexpr int TYPE_COUNT = 19;

  static float Linear(float t);
  static float QuadIn(float t);
  static float QuadOut(float t);
  static float QuadInOut(float t);
  static float CubeIn(float t);
  static float CubeOut(float t);
  static float CubeInOut(float t);
  static float BackIn(float t);
  static float BackOut(float t);
  static float BackInOut(float t);
  static float ExpoIn(float t);
  static float ExpoOut(float t);
  static float ExpoInOut(float t);
  static float SineIn(float t);
  static float SineOut(float t);
  static float SineInOut(float t);
  static float ElasticIn(float t);
  static float ElasticOut(float t);
  static float ElasticInOut(float t);

  // The curve of a type; Linear for a value outside the list (authored data may hold anything).
  static Easer FromType(EaseType type);
  static Easer FromType(int type) { return FromType(static_cast<EaseType>(type)); }
};

}  // namespace fl

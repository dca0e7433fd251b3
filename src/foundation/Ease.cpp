/*
 * Computes the easing curves and picks one by its type. In the Quad, Cube, Back, Expo and Elastic
 * families one half is a formula, the other is that curve turned about its centre as 1 - f(1 - t),
 * and the In-Out form joins both at half size. Sine writes all three directly. The functions keep
 * no state, so FromType can hand out plain function pointers.
 */
#include "foundation/Ease.h"

#include <cmath>

namespace fl {
namespace {
constexpr float PI = 3.14159265358979323846f;

// The In-Out curves run the In curve over the first half and the Out curve over the second.
float InOut(Easer in, Easer out, float t) {
  // With the Quad pair, t = 0.25 gives in(0.5) * 0.5 = 0.125, and t = 0.75 gives out(0.5) * 0.5 +
  // 0.5 = 0.875.
  if (t <= 0.5f) return in(t * 2.0f) * 0.5f;
  return out(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}
}  // namespace

float Ease::Linear(float t) {
  return t;
}

float Ease::QuadIn(float t) {
  return t * t;
}
float Ease::QuadOut(float t) {
  return 1.0f - QuadIn(1.0f - t);
}
float Ease::QuadInOut(float t) {
  return InOut(QuadIn, QuadOut, t);
}

float Ease::CubeIn(float t) {
  return t * t * t;
}
float Ease::CubeOut(float t) {
  return 1.0f - CubeIn(1.0f - t);
}
float Ease::CubeInOut(float t) {
  return InOut(CubeIn, CubeOut, t);
}

float Ease::BackIn(float t) {
  // Negative until t passes 1.70158 / 2.70158, about 0.63: t = 0.5 gives about -0.088. The two
  // constants differ by 1, so the curve still ends at 1.
  return t * t * (2.70158f * t - 1.70158f);
}
float Ease::BackOut(float t) {
  return 1.0f - BackIn(1.0f - t);
}
float Ease::BackInOut(float t) {
  return InOut(BackIn, BackOut, t);
}

float Ease::ExpoIn(float t) {
  // At t = 0 this is 2^-10, about 0.001 rather than 0; ExpoOut mirrors that and ends at about
  // 0.999.
  return std::pow(2.0f, 10.0f * (t - 1.0f));
}
float Ease::ExpoOut(float t) {
  return 1.0f - ExpoIn(1.0f - t);
}
float Ease::ExpoInOut(float t) {
  return InOut(ExpoIn, ExpoOut, t);
}

float Ease::SineIn(float t) {
  return 1.0f - std::cos(t * (PI / 2.0f));
}
float Ease::SineOut(float t) {
  return std::sin(t * (PI / 2.0f));
}
float Ease::SineInOut(float t) {
  return 0.5f - 0.5f * std::cos(t * PI);
}

float Ease::ElasticOut(float t) {
  // The wave has a period of 0.3, and the shift of 0.075 is a quarter of it, so the sine is -1 at
  // t = 0 and the result starts at 0.
  return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * PI) / 0.3f) + 1.0f;
}
float Ease::ElasticIn(float t) {
  return 1.0f - ElasticOut(1.0f - t);
}
float Ease::ElasticInOut(float t) {
  return InOut(ElasticIn, ElasticOut, t);
}

Easer Ease::FromType(EaseType type) {
  switch (type) {
    case EaseType::Linear:
      return Linear;
    case EaseType::QuadIn:
      return QuadIn;
    case EaseType::QuadOut:
      return QuadOut;
    case EaseType::QuadInOut:
      return QuadInOut;
    case EaseType::CubeIn:
      return CubeIn;
    case EaseType::CubeOut:
      return CubeOut;
    case EaseType::CubeInOut:
      return CubeInOut;
    case EaseType::BackIn:
      return BackIn;
    case EaseType::BackOut:
      return BackOut;
    case EaseType::BackInOut:
      return BackInOut;
    case EaseType::ExpoIn:
      return ExpoIn;
    case EaseType::ExpoOut:
      return ExpoOut;
    case EaseType::ExpoInOut:
      return ExpoInOut;
    case EaseType::SineIn:
      return SineIn;
    case EaseType::SineOut:
      return SineOut;
    case EaseType::SineInOut:
      return SineInOut;
    case EaseType::ElasticIn:
      return ElasticIn;
    case EaseType::ElasticOut:
      return ElasticOut;
    case EaseType::ElasticInOut:
      return ElasticInOut;
  }
  return Linear;
}

}  // namespace fl

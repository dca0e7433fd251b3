#pragma once
// The blast a bullet leaves: it shrinks from full size along its curve over its duration, then goes back
// to its pool.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace fl {

class Explosion : public Component {
 public:
  // Over 0..1 of the duration; the scale is 1 minus the curve.
  std::function<float(float)> animationCurve = [](float t) { return t; };
  float duration = 0.4f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence Blast();
};

}  // namespace fl

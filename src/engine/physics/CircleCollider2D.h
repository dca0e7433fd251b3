#pragma once
// A circle of `radius` about the object's origin plus `offset`. Under an
// uneven scale the circle takes the larger of the two scales, so it never
// shrinks below what the object covers.

#include "engine/physics/Collider2D.h"

namespace fl {

class CircleCollider2D : public Collider2D {
 public:
  ShapeField<float> radius = 0.5f;

 protected:
  void AppendShapes(const glm::vec2& worldScale, ShapeList& out) const override;
  bool ShapeChanged() const override { return radius.get() != builtRadius_; }
  void RememberShape() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0.5f;
};

}  // namespace fl

#pragma once
// A rectangle of `size` centred on the object's origin plus `offset`, turned
// and scaled with the object.

#include <glm/glm.hpp>

#include "engine/physics/Collider2D.h"

namespace fl {

class BoxCollider2D : public Collider2D {
 public:
  ShapeField<glm::vec2> size = glm::vec2(1.0f, 1.0f);

 protected:
  void AppendShapes(const glm::vec2& worldScale, ShapeList& out) const override;
  bool ShapeChanged() const override { return size.get() != builtSize_; }
  void RememberShape() override { builtSize_ = size; }

 private:
  glm::vec2 builtSize_{1.0f, 1.0f};
};

}  // namespace fl

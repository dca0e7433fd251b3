#pragma once
// An open line through `points` (local space, at least two), built as a
// Box2D chain. Each edge of the chain touches separately; the physics world
// counts them, so a collider sliding along the line hears one enter when it
// first touches any edge and one exit when it leaves the last.

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider2D.h"

namespace fl {

class EdgeCollider2D : public Collider2D {
 public:
  ShapeField<std::vector<glm::vec2>> points = std::vector<glm::vec2>{{-0.5f, 0.0f}, {0.5f, 0.0f}};

  int edgeCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }

 protected:
  void AppendShapes(const glm::vec2& worldScale, ShapeList& out) const override;
  bool ShapeChanged() const override { return !SamePoints(points, builtPoints_); }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<glm::vec2> builtPoints_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace fl

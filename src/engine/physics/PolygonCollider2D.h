#pragma once
// A closed outline of `points` (local space, either winding, at least three
// corners). Box2D holds convex polygons of at most 8 vertices, so an outline
// that is concave or has more corners is split into convex pieces
// (ConvexDecomposition); contacts with the pieces count as one collider.
// A self-crossing outline is split as well as it can be, never aborts.

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider2D.h"

namespace fl {

class PolygonCollider2D : public Collider2D {
 public:
  ShapeField<std::vector<glm::vec2>> points;

  // The convex pieces of the outline in local space (no scale, no offset).
  const std::vector<std::vector<glm::vec2>>& pieces() const;

 protected:
  void AppendShapes(const glm::vec2& worldScale, ShapeList& out) const override;
  bool ShapeChanged() const override { return !SamePoints(points, builtPoints_); }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<glm::vec2> builtPoints_;
  // The split is kept until the outline changes: a creature turning round
  // (x scale −1) rebuilds its shapes but need not split them again.
  mutable std::vector<glm::vec2> splitPoints_;
  mutable std::vector<std::vector<glm::vec2>> pieces_;
  mutable bool split_ = false;
};

}  // namespace fl

/*
 * Feeds a closed outline to the collider as convex polygons, splitting it once in local space and
 * scaling the cached pieces at each rebuild.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ConvexDecomposition.h"

namespace fl {

const std::vector<std::vector<glm::vec2>>& PolygonCollider2D::pieces() const {
  // Without split_, a still empty outline would equal the empty splitPoints_ and pass for already
  // split.
  if (!split_ || splitPoints_ != points.get()) {
    splitPoints_ = points;
    pieces_ = ConvexDecomposition::Split(points);
    split_ = true;
  }
  return pieces_;
}

void PolygonCollider2D::AppendShapes(const glm::vec2& worldScale, ShapeList& out) const {
  if (points.size() < 3) {
    Log::WarningF("PolygonCollider2D on \"{}\" has {} points; an outline needs at least 3.",
                  gameObject().name(), points.size());
    return;
  }
  for (const auto& piece : pieces()) {
    ColliderShape& shape = out.Add(ColliderShape::Kind::Polygon);
    shape.points.reserve(piece.size());
    // A scale of (-1, 1) takes (2, 3) to (-2, 3) and reverses the winding.
    for (const glm::vec2& p : piece) shape.points.push_back(p * worldScale);
  }
}

}  // namespace fl

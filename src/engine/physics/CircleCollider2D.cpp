/*
 * Builds one circle about the local origin from the radius and the world scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace fl {

void CircleCollider2D::AppendShapes(const glm::vec2& worldScale, ShapeList& out) const {
  ColliderShape& circle = out.Add(ColliderShape::Kind::Circle);
  // Radius 0.5 at scale (-3, 2) gives 1.5.
  circle.radius = std::abs(radius) * std::max(std::abs(worldScale.x), std::abs(worldScale.y));
}

}  // namespace fl

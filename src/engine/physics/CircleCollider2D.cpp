#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace fl {

void CircleCollider2D::AppendShapes(const glm::vec2& worldScale, std::vector<ColliderShape>& out) const {
  ColliderShape circle;
  circle.kind = ColliderShape::Kind::Circle;
  circle.radius = std::abs(radius) * std::max(std::abs(worldScale.x), std::abs(worldScale.y));
  out.push_back(std::move(circle));
}

}  // namespace fl

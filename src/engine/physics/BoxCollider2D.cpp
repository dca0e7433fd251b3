/*
 * Turns a box's size and world scale into one four-cornered polygon about the local origin.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace fl {

void BoxCollider2D::AppendShapes(const glm::vec2& worldScale, ShapeList& out) const {
  // Taking abs keeps the corner order counter-clockwise under a mirroring scale: width 2 at scale
  // -3 gives hx = 3.
  const float hx = std::abs(size->x * worldScale.x) * 0.5f;
  const float hy = std::abs(size->y * worldScale.y) * 0.5f;
  ColliderShape& box = out.Add(ColliderShape::Kind::Polygon);
  box.points.assign({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

}  // namespace fl

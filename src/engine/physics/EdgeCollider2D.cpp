/*
 * Turns the local points into one chain shape, scaled only; position and rotation come from the
 * body that carries it.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace fl {

void EdgeCollider2D::AppendShapes(const glm::vec2& worldScale, ShapeList& out) const {
  if (points.size() < 2) {
    Log::WarningF("EdgeCollider2D on \"{}\" has {} points; a line needs at least 2.", gameObject().name(),
                  points.size());
    return;
  }
  ColliderShape& chain = out.Add(ColliderShape::Kind::Chain);
  chain.points.reserve(points.size());
  // Scaled per axis: (0.5, 1) under scale (2, 3) becomes (1, 3).
  for (const glm::vec2& p : points) chain.points.push_back(p * worldScale);
}

}  // namespace fl

#pragma once
// One piece of a collider as the physics world builds it: a circle, a convex
// polygon of at most 8 vertices, or an open chain of edges, in the frame of
// the collider's object (its world scale and the collider's offset already
// applied, its world position and rotation not).

#include <vector>

#include <glm/glm.hpp>

namespace fl {

struct ColliderShape {
  enum class Kind { Circle, Polygon, Chain };

  Kind kind = Kind::Polygon;
  std::vector<glm::vec2> points;  // polygon corners (either winding) or chain vertices in order
  glm::vec2 center{0.0f, 0.0f};   // circle
  float radius = 0.0f;            // circle
};

}  // namespace fl

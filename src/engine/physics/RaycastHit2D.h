#pragma once
// What a ray cast found: the nearest collider along the ray on the asked-for
// layers, or nothing (then it reads as false).

#include <glm/glm.hpp>

namespace fl {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  // World point where the ray meets the collider's surface, and the surface
  // normal there (unit length, pointing back toward the ray's origin side).
  glm::vec2 point{0.0f, 0.0f};
  glm::vec2 normal{0.0f, 0.0f};
  // World units from the origin to the point; fraction is that distance over
  // the ray's length.
  float distance = 0.0f;
  float fraction = 0.0f;

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace fl

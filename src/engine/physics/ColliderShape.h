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

// The shapes of one collider as they are built. It keeps the shapes of earlier builds, and their point
// lists' memory, for the next: the physics world builds a collider switched on in the middle of a race
// without touching the heap.
class ShapeList {
 public:
  // A fresh shape of this kind at the end of the list.
  ColliderShape& Add(ColliderShape::Kind kind) {
    if (count_ == shapes_.size()) shapes_.emplace_back();
    ColliderShape& s = shapes_[count_++];
    s.kind = kind;
    s.points.clear();
    s.center = glm::vec2(0.0f);
    s.radius = 0.0f;
    return s;
  }
  void Clear() { count_ = 0; }
  size_t size() const { return count_; }
  ColliderShape& operator[](size_t i) { return shapes_[i]; }
  const ColliderShape& operator[](size_t i) const { return shapes_[i]; }
  ColliderShape* begin() { return shapes_.data(); }
  ColliderShape* end() { return shapes_.data() + count_; }
  const ColliderShape* begin() const { return shapes_.data(); }
  const ColliderShape* end() const { return shapes_.data() + count_; }

 private:
  std::vector<ColliderShape> shapes_;
  size_t count_ = 0;
};

}  // namespace fl

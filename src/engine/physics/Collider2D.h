#pragma once
// The base of the 2D colliders (box, circle, polygon, edge chain). A collider
// gives its scene object a shape that the physics world tests for overlaps;
// it never pushes anything. Every collider is a Box2D sensor.
//
// Contacts. After each physics step, a pair of colliders that began to
// overlap raises OnTriggerEnter, and a pair that stopped raises
// OnTriggerExit, on every active and enabled component of both objects (and
// of the object of each side's attached rigid body, when that is another
// object), each side receiving the other collider. Exits come before enters,
// each in the order of the pair's registration ids, so a run is reproducible.
// The trigger flag does not gate contacts: whatever overlaps on layers that
// the collision matrix allows is reported (the game only has trigger
// callbacks); isTrigger only decides whether ray casts see the collider when
// Physics2D::queriesHitTriggers is off.
//
// Only pairs in which at least one collider belongs to a mover (an enabled,
// simulated, Dynamic or Kinematic Rigidbody2D on the object or above it)
// report: two colliders with no rigid body never do, and neither do two
// colliders of the same rigid body.
//
// Overlap is judged where the objects stand at the end of the step: a mover
// that is teleported (or moved by its velocity) clean across a thin trigger
// in one step reports nothing; one that ends the step overlapping it reports
// its enter. Polygon and edge shapes carry Box2D's skin of 0.01 units, so
// they overlap a little before their outlines touch.
//
// A collider that is switched off, disabled or destroyed while it touches
// others reports the exits at once (from its OnDisable): to the other sides
// always, and to its own object's components only while they are still
// active and enabled (a component that disabled itself still hears it; an
// object switched off or being destroyed does not).
//
// Colliders follow their objects' world transforms: position, rotation about
// z and the world scale (a negative scale mirrors the shape). They register
// with the PhysicsWorld of their scene when they are switched on, or when the
// world first steps if they were switched on before it existed.

#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Noted.h"
#include "engine/physics/ColliderShape.h"

namespace fl {

class PhysicsWorld;
class Rigidbody2D;

// Counts the changes of every collider's shape: its offset, size, radius or outline.
struct ShapeChanges {
  static void Note() { ++count; }
  inline static uint64_t count = 0;
};
template <class T>
using ShapeField = Noted<T, ShapeChanges>;

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& other) = default;
  ~Collider2D() override;

  // Ray casts skip it when Physics2D::queriesHitTriggers is off.
  bool isTrigger = false;
  // Shifts the shape in the object's local space (scaled with it).
  ShapeField<glm::vec2> offset = glm::vec2(0.0f, 0.0f);

  // The nearest active, enabled rigid body on this object or above it, or null.
  Rigidbody2D* attachedRigidbody() const;
  // True while this pair's enter has been reported and its exit not yet.
  bool IsTouching(const Collider2D& other) const;
  // The shapes for a given world scale, as the physics world builds them.
  std::vector<ColliderShape> BuildShapes(const glm::vec2& worldScale) const;
  // The same into `out` (cleared first), which keeps its memory from build to build.
  void BuildShapes(const glm::vec2& worldScale, ShapeList& out) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Appends the shapes for this scale. The offset is applied by the caller
  // afterwards (already scaled), so shapes are made about the local origin.
  virtual void AppendShapes(const glm::vec2& worldScale, ShapeList& out) const = 0;
  // Whether the authored shape changed since the last RememberShape.
  virtual bool ShapeChanged() const = 0;
  // Outlines compared as the physics world does every step: bit for bit first, which settles the usual
  // unchanged outline at the cost of a memory compare, then point by point.
  static bool SamePoints(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    if (a.size() != b.size()) return false;
    if (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec2)) == 0) return true;
    return a == b;
  }
  virtual void RememberShape() = 0;

 private:
  friend class PhysicsWorld;

  // The world this collider is registered with; never copied with the component.
  struct Link {
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) { return *this; }
    void Reset() {
      world = nullptr;
      record = nullptr;
    }
    PhysicsWorld* world = nullptr;
    void* record = nullptr;
  };
  // The shape or the offset changed since the fixtures were last built.
  bool NeedsRebuild() const { return offset.get() != builtOffset_ || ShapeChanged(); }
  void RememberBuiltShape() {
    builtOffset_ = offset;
    RememberShape();
  }

  Link link_;
  glm::vec2 builtOffset_{0.0f, 0.0f};
};

}  // namespace fl

/*
 * Ties a collider to the physics world of its own scene and builds its shapes. Enabling registers
 * it; disabling or destroying unregisters it, but only while link_.world is set. BuildShapes has
 * the subclass append shapes about the local origin, then shifts them by the scaled offset.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace fl {

Collider2D::~Collider2D() {
  // Normally OnDisable has already let go; this covers a collider freed while its world still lives.
  if (link_.world != nullptr) link_.world->Unregister(*this, false);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* body = dynamic_cast<Rigidbody2D*>(c.get());
      // A disabled or inactive body does not end the search; a later component or a parent may
      // still supply one.
      if (body != nullptr && body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  return link_.world != nullptr && link_.world->IsTouching(*this, other);
}

void Collider2D::BuildShapes(const glm::vec2& worldScale, ShapeList& out) const {
  out.Clear();
  AppendShapes(worldScale, out);
  // The scale keeps its sign here, so mirroring moves the offset across too: (1, 0) at scale (-2,
  // 1) shifts by (-2, 0).
  const glm::vec2 shift = offset.get() * worldScale;
  for (ColliderShape& shape : out) {
    shape.center += shift;
    for (glm::vec2& p : shape.points) p += shift;
  }
}

std::vector<ColliderShape> Collider2D::BuildShapes(const glm::vec2& worldScale) const {
  ShapeList list;
  BuildShapes(worldScale, list);
  return std::vector<ColliderShape>(list.begin(), list.end());
}

void Collider2D::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current();
      world != nullptr && &world->scene() == &gameObject().scene())
    world->Register(*this);
}

void Collider2D::OnDisable() {
  // When the game quits nobody is told they stopped touching.
  if (link_.world != nullptr) link_.world->Unregister(*this, !gameObject().scene().tearingDown());
}

}  // namespace fl

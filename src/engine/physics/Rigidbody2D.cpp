/*
 * Moves an object by writing its Transform in world space, either as a teleport or as one step of
 * stored velocity and spin. Enabling and disabling add the body to the current PhysicsWorld or
 * remove it, and that world drives Integrate.
 */
#include "engine/physics/Rigidbody2D.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

void Rigidbody2D::SetKinematic(bool kinematic) {
  if (kinematic) {
    bodyType = RigidbodyType2D::Kinematic;
  } else if (bodyType == RigidbodyType2D::Kinematic) {
    // Reached only from Kinematic, so SetKinematic(false) leaves a Static body Static.
    bodyType = RigidbodyType2D::Dynamic;
  }
}

glm::vec2 Rigidbody2D::position() const {
  const glm::vec3 p = transform().position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return transform().eulerZ();
}

void Rigidbody2D::MovePosition(const glm::vec2& worldPosition) {
  const glm::vec3 p = transform().position();
  transform().SetPosition({worldPosition.x, worldPosition.y, p.z});
}

void Rigidbody2D::MoveRotation(float degrees) {
  transform().SetRotation(EulerZ(degrees));
}

void Rigidbody2D::Integrate(float dt) {
  if (!isMover() || dt <= 0.0f) return;
  Transform& t = transform();
  if (velocity.x != 0.0f || velocity.y != 0.0f) {
    const glm::vec3 p = t.position();
    t.SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
  }
  if (angularVelocity != 0.0f) {
    // At 90 degrees per second, a dt of 0.02 turns 1.8 degrees. Multiplying on the left turns
    // about the world's z axis even if the object is tilted, and normalizing stops rounding errors
    // building up.
    const glm::quat turn = glm::angleAxis(glm::radians(angularVelocity * dt), glm::vec3(0.0f, 0.0f, 1.0f));
    t.SetRotation(glm::normalize(turn * t.rotation()));
  }
}

void Rigidbody2D::OnEnable() {
  // A world made for another scene must not take this body.
  if (PhysicsWorld* world = PhysicsWorld::Current();
      world != nullptr && &world->scene() == &gameObject().scene())
    world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current();
      world != nullptr && &world->scene() == &gameObject().scene())
    world->RemoveBody(*this);
}

}  // namespace fl

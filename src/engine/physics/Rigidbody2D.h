#pragma once
// A 2D rigid body. The game moves everything itself, so a rigid body is not
// simulated by Box2D: it marks its object (and the colliders on it and below
// it) as a mover, and it carries a velocity that the engine applies.
//
// Each physics step the PhysicsWorld, before it looks for overlaps, moves every
// enabled Dynamic or Kinematic body's transform by velocity × step duration
// and turns it about z by angularVelocity × step duration. That is what makes
// the velocity and spin tweens move what they drive. Gravity is never applied
// (the world has none; gravityScale is kept for authored data only), and
// nothing ever changes velocity but the game. A body with zero velocity leaves
// its transform untouched. With no PhysicsWorld set on the engine nothing
// moves.
//
// Static bodies never move by velocity and, like colliders with no rigid body,
// only report contacts with movers. A collider belongs to the nearest enabled
// rigid body on its object or above it (found again when a body is switched
// on or off, or the collider's object gets another parent).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // World units per second.
  glm::vec2 velocity{0.0f, 0.0f};
  // Degrees per second, counter-clockwise about z.
  float angularVelocity = 0.0f;
  // Authored only: the world has no gravity.
  float gravityScale = 0.0f;
  // A body that is not simulated neither moves nor reports contacts.
  bool simulated = true;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void SetKinematic(bool kinematic);
  bool isStatic() const { return bodyType == RigidbodyType2D::Static; }
  // Moves by velocity and reports contacts with every collider.
  bool isMover() const { return simulated && bodyType != RigidbodyType2D::Static; }

  // The body's world position and z rotation (degrees), read from its transform.
  glm::vec2 position() const;
  float rotation() const;
  // Teleport in world space (z of the transform is kept).
  void MovePosition(const glm::vec2& worldPosition);
  void MoveRotation(float degrees);

  // One step of the game's own motion: velocity × dt and angularVelocity × dt.
  // Called by the PhysicsWorld; does nothing for static or non-simulated bodies.
  void Integrate(float dt);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fl

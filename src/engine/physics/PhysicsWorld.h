#pragma once
// The physics of a scene: a Box2D world used for overlap detection only.
//
// Setting it up: make one for the running scene and hand it to the engine,
// declared after the engine so that it goes first:
//
//   fl::Engine engine;
//   fl::PhysicsWorld physics(engine.scene());
//   engine.SetPhysics(&physics);
//
// Each physics step (Step, called by the frame loop after the FixedUpdate
// pass) does, in order:
//   1. moves every enabled Dynamic or Kinematic Rigidbody2D by its velocity
//      and spin (Rigidbody2D::Integrate), in the order the bodies were
//      switched on;
//   2. brings Box2D up to date with the scene (SyncTransforms): colliders of
//      movers live on dynamic bodies that never sleep, the rest on static
//      bodies; each is teleported to its object's world position and
//      rotation, and its fixtures are built again when its world scale, its
//      shape or its offset changed;
//   3. steps Box2D by no time at all: it finds the pairs whose boxes meet
//      and tests them where everything now stands, and solves nothing
//      (nothing is swept either: what a mover passed through in the step is
//      not seen);
//   4. notes the pairs that began or stopped touching. Contacts are counted
//      per collider pair (a chain touches per edge, a split polygon per
//      piece): the first makes the pair touch, the last one gone ends it.
// DispatchContacts then raises the callbacks (see Collider2D.h).
//
// The world is found by colliders and rigid bodies through Current() (the
// last one made and not yet gone). Those switched on before it existed are
// picked up when it first steps or is first queried.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/RaycastHit2D.h"

namespace fl {

class Collider2D;
class Rigidbody2D;
class Scene;

class PhysicsWorld final : public PhysicsBackend {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();
  Scene& scene() const { return *scene_; }

  void Step(float dt) override;
  void DispatchContacts() override;

  // Box2D catches up with where the objects stand now. Step does it for
  // every collider; a ray cast for the colliders on the layers it looks at.
  void SyncTransforms();

  RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                       uint32_t layerMask);

  // True while the pair's enter has been raised and its exit not yet.
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;

  // Colliders registered and Box2D bodies in the world (tests, benchmarks).
  int colliderCount() const;
  int bodyCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  void Register(Collider2D& collider);
  // Forgets the collider; with reportExits the pairs it was touching raise
  // their exits at once.
  void Unregister(Collider2D& collider, bool reportExits);
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  // Only the colliders on these layers, unless complete.
  void SyncTransforms(uint32_t layerMask, bool complete);

  struct Impl;
  Scene* scene_;
  std::unique_ptr<Impl> impl_;
  PhysicsWorld* previous_ = nullptr;
};

}  // namespace fl

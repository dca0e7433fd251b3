#pragma once
// Queries and settings of the 2D physics, in the game's words: cast a ray
// against some layers; say which layers report contacts with which.
//
// Ray casts see every collider on the masked layers, triggers included
// (unless queriesHitTriggers is switched off), and use the colliders where
// their objects stand at the moment of the call. A ray that starts inside a
// collider does not hit that collider. With no PhysicsWorld alive nothing is
// ever hit.
//
// The collision matrix starts with every layer reporting contacts with every
// other; a change takes effect at the next physics step (pairs that stop
// being allowed report their exit then).

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit2D.h"

namespace fl {

class Physics2D {
 public:
  // Every layer but "Ignore Raycast".
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Rays are cut at this length: Box2D needs a finite segment.
  static constexpr float kMaxRayLength = 1.0e6f;

  // The nearest collider on the masked layers along the ray from origin in
  // direction (any length but zero) within distance.
  static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance = kInfinity,
                              uint32_t layerMask = kDefaultRaycastLayers);

  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The collision matrix: whether two layers report contacts. Symmetric.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Bit j is set when layer j reports contacts with this layer.
  static uint32_t GetLayerCollisionMask(int layer);
  // Changes whenever the matrix changes.
  static uint64_t collisionMatrixRevision();

  // Every layer reports with every layer again, and rays hit triggers.
  static void ResetSettings();
};

}  // namespace fl

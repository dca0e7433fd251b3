/*
 * Holds the collision matrix and the query setting in one shared state and hands ray casts to the
 * current PhysicsWorld. Each matrix row is a 32-bit mask of the layers that one layer meets. The
 * world compares the revision with the one it last saw and refilters its fixtures when they
 * differ.
 */
#include "engine/physics/Physics2D.h"

#include <array>

#include "engine/physics/PhysicsWorld.h"

namespace fl {
namespace {

struct Settings {
  std::array<uint32_t, Layers::kCount> matrix;
  bool queriesHitTriggers = true;
  uint64_t revision = 1;
  Settings() { matrix.fill(Layers::kAll); }
};

Settings& State() {
  static Settings settings;
  return settings;
}

bool Valid(int layer) {
  return layer >= 0 && layer < Layers::kCount;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                uint32_t layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return {};
  return world->Raycast(origin, direction, distance, layerMask);
}

bool Physics2D::queriesHitTriggers() {
  return State().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
  State().queriesHitTriggers = hit;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!Valid(layerA) || !Valid(layerB)) return;
  Settings& s = State();
  const uint32_t bitA = Layers::Bit(layerA);
  const uint32_t bitB = Layers::Bit(layerB);
  const uint32_t beforeA = s.matrix[layerA];
  const uint32_t beforeB = s.matrix[layerB];
  if (ignore) {
    // Both rows change so the matrix stays symmetric: ignoring 4 and 5 clears bit 5 in row 4 and
    // bit 4 in row 5.
    s.matrix[layerA] &= ~bitB;
    s.matrix[layerB] &= ~bitA;
  } else {
    s.matrix[layerA] |= bitB;
    s.matrix[layerB] |= bitA;
  }
  // A call that changes nothing leaves the revision alone, which spares the world a look over all
  // its colliders.
  if (s.matrix[layerA] != beforeA || s.matrix[layerB] != beforeB) ++s.revision;
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!Valid(layerA) || !Valid(layerB)) return false;
  return (State().matrix[layerA] & Layers::Bit(layerB)) == 0;
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  if (!Valid(layer)) return 0;
  return State().matrix[layer];
}

uint64_t Physics2D::collisionMatrixRevision() {
  return State().revision;
}

void Physics2D::ResetSettings() {
  Settings& s = State();
  s.matrix.fill(Layers::kAll);
  s.queriesHitTriggers = true;
  // Counted even when the matrix was already full, so the next step refilters regardless.
  ++s.revision;
}

}  // namespace fl

/*
 * Sets the object's z from a source's height, identically in both updates.
 */
#include "world/ZDepth.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/Helper2D.h"

namespace fl {

void ZDepth::FixedUpdate() {
  Update();
}

void ZDepth::Update() {
  Transform& t = transform();
  // With no source, the object's own height counts: 30 gives z 3.
  const Transform& source = zDepthSource != nullptr ? *zDepthSource : t;
  Helper2D::SetPosZ(t, source.position().y * DEPTH_PER_HEIGHT);
}

void ZDepth::RemapReferences(const CloneMap& map) {
  map.Remap(zDepthSource);
}

}  // namespace fl

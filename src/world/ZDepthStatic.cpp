/*
 * Derives z from the object's own height at start and on each later Refresh.
 */
#include "world/ZDepthStatic.h"

#include "engine/core/Transform.h"
#include "foundation/Helper2D.h"

namespace fl {

void ZDepthStatic::Refresh() {
  Transform& t = transform();
  Helper2D::SetPosZ(t, t.position().y * DEPTH_PER_HEIGHT);
}

void ZDepthStatic::Start() {
  Refresh();
}

}  // namespace fl

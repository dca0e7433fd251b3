/*
 * Zeroes the pointer's Z rotation in LateUpdate, so a turn made during the frame's Update does not
 * last.
 */
#include "race/TutorialPointer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "foundation/Helper2D.h"

namespace fl {

void TutorialPointer::LateUpdate() {
  Helper2D::SetEulerZ(transform(), 0.0f);
}

void TutorialPointer::RemapReferences(const CloneMap& map) {
  map.Remap(canvas);
}

}  // namespace fl

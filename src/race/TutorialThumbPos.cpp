/*
 * Only passes the canvas pointer through the clone map; nothing moves here.
 */
#include "race/TutorialThumbPos.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace fl {

void TutorialThumbPos::RemapReferences(const CloneMap& map) {
  map.Remap(canvas);
}

}  // namespace fl

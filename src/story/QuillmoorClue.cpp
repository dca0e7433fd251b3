/*
 * When a clue is cloned, its picture pointer goes through the clone map.
 */
#include "story/QuillmoorClue.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {

void QuillmoorClue::RemapReferences(const CloneMap& map) {
  map.Remap(spriteRenderer);
}

}  // namespace fl

/*
 * Keeps the shape's visibility in step with the flag by comparing the pole's current sprite with
 * its knocked-down one on enabling and in every drawn frame.
 */
#include "race/GateShape.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ComfortSettings.h"
#include "race/Pole.h"

namespace fl {

void GateShape::Refresh() {
  if (renderer == nullptr) return;
  bool show = ComfortSettings::GateShapes();
  if (show && pole != nullptr && pole->spriteRenderer() != nullptr)
    show = pole->spriteRenderer()->sprite != pole->downSprite;
  // The renderer is touched only when the state changes.
  if (renderer->enabled() != show) renderer->SetEnabled(show);
}

void GateShape::RemapReferences(const CloneMap& map) {
  map.Remap(pole);
  map.Remap(renderer);
}

}  // namespace fl

/*
 * Puts the usual or the high-contrast picture on a renderer, staying with the usual one while the
 * setting is off or no contrast picture is set.
 */
#include "world/ContrastLook.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ComfortSettings.h"

namespace fl {

void ContrastLook::Refresh() {
  if (renderer == nullptr) return;
  const SpriteRef& look = ComfortSettings::HighContrast() && contrast != nullptr ? contrast : usual;
  if (renderer->sprite != look) renderer->sprite = look;
}

void ContrastLook::RemapReferences(const CloneMap& map) {
  map.Remap(renderer);
}

}  // namespace fl

/*
 * Tints one map line. SetActive and SetInactive both go through Show, which picks one of four
 * colours from the lit flag and the mountain current at that moment.
 */
#include "frontend/MapLine.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "world/MapSpawner.h"

namespace fl {

void MapLine::Awake() {
  if (mat == nullptr) mat = gameObject().GetComponent<SpriteRenderer>();
}

void MapLine::SetActive() {
  Show(true);
}

void MapLine::SetInactive() {
  Show(false);
}

void MapLine::Show(bool lit) {
  // Stored before the renderer check, so lit() is right even when there is nothing to tint.
  lit_ = lit;
  if (mat == nullptr) mat = gameObject().GetComponent<SpriteRenderer>();
  if (mat == nullptr) return;
  const bool challenge = MapSpawner::Current() == Mountain::challenge;
  mat->color = challenge ? (lit ? challengeActiveColour : challengeInactiveColour)
                         : (lit ? activeColour : inactiveColour);
}

void MapLine::RemapReferences(const CloneMap& map) {
  map.Remap(mat);
}

}  // namespace fl

/*
 * Shows picture SpriteNum, settled in Awake or passed to SwitchSprite. Both end in Show, which
 * picks the set for the current mountain and checks the number before it touches the renderer.
 */
#include "world/RandomSprite.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "world/MapSpawner.h"

namespace fl {

void RandomSprite::Awake() {
  if (spriteRenderer == nullptr) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
  // A number already set wins over the draw. With min 1 and max 4 the draw gives 1, 2 or 3.
  if (SpriteNum == 0 && min > 0) SpriteNum = Random::Range(min, max);
  if (SpriteNum == 0) return;
  Show();
}

void RandomSprite::SwitchSprite(int num) {
  SpriteNum = num;
  Show();
}

void RandomSprite::Show() {
  const std::vector<SpriteRef>& set =
      MapSpawner::Current() == Mountain::challenge ? challengeSpriteArray : spriteArray;
  // A number outside the set keeps the picture it has rather than reading past the list.
  if (SpriteNum < 1 || SpriteNum > static_cast<int>(set.size())) {
    Log::WarningF("{}: no picture {} among its {}", gameObject().name(), SpriteNum, set.size());
    return;
  }
  if (spriteRenderer == nullptr) {
    Log::WarningF("{}: no sprite renderer to show picture {}", gameObject().name(), SpriteNum);
    return;
  }
  // Pictures count from 1, so picture 1 sits at index 0.
  spriteRenderer->sprite = set[static_cast<size_t>(SpriteNum - 1)];
}

void RandomSprite::RemapReferences(const CloneMap& map) {
  map.Remap(spriteRenderer);
}

}  // namespace fl

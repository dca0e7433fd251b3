#include "hazards/Billboard.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {

float Billboard::Dice() {
  dice_ ^= dice_ << 13;
  dice_ ^= dice_ >> 17;
  dice_ ^= dice_ << 5;
  return static_cast<float>(dice_ >> 8) / 16777216.0f;  // [0, 1)
}

void Billboard::Awake() {
  if (sprite == nullptr) sprite = gameObject().GetComponent<SpriteRenderer>();
}

void Billboard::AssignSprite() {
  if (sprite == nullptr) sprite = gameObject().GetComponent<SpriteRenderer>();
  const int adverts = static_cast<int>(billboardSprites.size());
  // The defaced list holds an entry for every advert; a shorter one only offers what it has.
  const int choices = std::min(adverts, static_cast<int>(defacedBillboardSprites.size()));
  if (choices <= 0 || sprite == nullptr) return;
  const int i = std::min(static_cast<int>(Dice() * static_cast<float>(adverts)), adverts - 1);
  shown_ = std::min(i, choices - 1);
  sprite->sprite = defacedBillboardSprites[static_cast<size_t>(shown_)];
}

}  // namespace fl

/*
 * Lays pooled clues out for one run at a time and takes them back together. Awake makes the pool,
 * NextLevel draws from it and ClearClues returns what was drawn; without a template all three do
 * nothing.
 */
#include "story/QuillmoorEventManager.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "story/QuillmoorClue.h"

namespace fl {

void QuillmoorEventManager::Awake() {
  if (clueTemplate != nullptr) ObjectPool::CreatePool(clueTemplate, POOL_SIZE);
}

void QuillmoorEventManager::NextLevel(int level, float startPoint_x, float startPoint_y) {
  if (clueTemplate == nullptr) return;
  for (const ClueDef& def : clues) {
    if (def.level != level) continue;
    // A start of (100, -40) with an offset of (3, -2) puts the clue at (103, -42).
    const glm::vec3 at(startPoint_x + def.offset.x, startPoint_y + def.offset.y, clueDepth);
    SceneObject* clue = ObjectPool::Spawn(clueTemplate, clueParent, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (clue == nullptr) continue;
    if (QuillmoorClue* c = clue->GetComponent<QuillmoorClue>();
        c != nullptr && c->spriteRenderer != nullptr) {
      // Set at each spawn, since a reused clue can still hold an earlier picture.
      c->spriteRenderer->sprite = def.graphic;
    }
  }
}

void QuillmoorEventManager::ClearClues() {
  if (clueTemplate != nullptr) ObjectPool::RecycleAll(*clueTemplate);
}

void QuillmoorEventManager::RemapReferences(const CloneMap& map) {
  map.Remap(clueTemplate);
  map.Remap(clueParent);
}

}  // namespace fl

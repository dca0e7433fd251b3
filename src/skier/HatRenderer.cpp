#include "skier/HatRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "progress/ItemDefinitions.h"

namespace fl {

void HatRenderer::SetDirection(float angle, float lerpAmount) {
  if (hatRenderer == nullptr) return;
  const float t = std::clamp(lerpAmount, 0.0f, 1.0f);
  // Facing exactly left is its own case so the front detail sits fully to one side.
  const float detailX = angle == 90.0f ? 0.275f : (angle - 90.0f) * -0.55f / 180.0f + 0.275f;
  const float backX = angle == 90.0f ? -0.275f : (angle - 90.0f) * 0.55f / 180.0f - 0.275f;
  const glm::vec2 detail = hatRenderer->GetTextureOffset(Material::DETAIL_TEX);
  const glm::vec2 back = hatRenderer->GetTextureOffset(Material::DETAIL_BACK_TEX);
  hatRenderer->SetTextureOffset(Material::DETAIL_TEX, detail + (glm::vec2(detailX, 0.0f) - detail) * t);
  hatRenderer->SetTextureOffset(Material::DETAIL_BACK_TEX, back + (glm::vec2(backX, 0.0f) - back) * t);
}

void HatRenderer::SetHat(const HatDefinition& h) {
  if (hatRenderer == nullptr) return;
  // The quad takes the hat's own size; without a picture the hat keeps the one it has.
  if (h.hatMain != nullptr) {
    hatRenderer->sprite = h.hatMain;
    hatRenderer->SetTexture(Material::MAIN_TEX, h.hatMain);
  }
  hatRenderer->SetTexture(Material::DETAIL_TEX, h.hatDetail);
  hatRenderer->SetTexture(Material::DETAIL_BACK_TEX, h.hatDetailBack);
  hatRenderer->SetTexture(Material::MASK, h.detailMask);
  hatRenderer->SetTexture(Material::MASK_BACK, h.detailBackMask);
}

void HatRenderer::RemapReferences(const CloneMap& map) {
  map.Remap(hatRenderer);
}

}  // namespace fl

#include "world/ScrollingBackground.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {

void ScrollingBackground::Start() {
  const float scaleX = transform().localScale().x;
  SpriteRenderer* renderer = Renderer();
  const float tiling = renderer != nullptr ? renderer->sharedMaterial().mainTextureScale().x : 1.0f;
  if (tiling == 0.0f || scaleX == 0.0f) {
    Log::WarningF("The background {} has no width or no tiling; its snow will not scroll.",
                  gameObject().name());
    bgScale = 0.0f;
    return;
  }
  bgScale = scaleX / tiling;
}

void ScrollingBackground::ShiftBackground(const glm::vec3& position) {
  if (bgScale == 0.0f) return;
  // fmod keeps the sign of the position, so the offset runs from -1 to 1 and wraps at whole tiles on
  // either side of the origin.
  uvOffset = glm::vec2(std::fmod(position.x, bgScale) / bgScale, std::fmod(position.y, bgScale) / bgScale);
  SpriteRenderer* renderer = Renderer();
  if (renderer != nullptr && renderer->enabled()) renderer->material()->SetMainTextureOffset(uvOffset);
}

SpriteRenderer* ScrollingBackground::Renderer() const {
  return gameObject().GetComponent<SpriteRenderer>();
}

}  // namespace fl

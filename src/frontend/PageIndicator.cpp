/*
 * Lights the dot of the page nearest the strip's position. The dots' centres are spread evenly
 * from 0 to 1, and each dot covers half a step to either side; Awake collects the dots unless some
 * were set already.
 */
#include "frontend/PageIndicator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace fl {

void PageIndicator::Awake() {
  if (!images.empty()) return;
  for (Transform* child : transform().children()) {
    if (auto* image = child->gameObject().GetComponent<ui::Image>()) images.push_back(image);
  }
}

int PageIndicator::LitAt(float x) const {
  const int n = static_cast<int>(images.size());
  if (n == 0) return -1;
  if (n == 1) return 0;
  const float half = 0.5f / static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) {
    // Three dots have centres 0, 0.5 and 1 and a half step of 0.25, so 0.3 gives index 1. On a
    // shared edge the lower index wins.
    const float centre = static_cast<float>(i) / static_cast<float>(n - 1);
    if (x >= centre - half && x <= centre + half) return i;
  }
  return -1;
}

void PageIndicator::ValueChanged(glm::vec2 value) {
  const int n = static_cast<int>(images.size());
  if (n == 0) return;
  const float half = n > 1 ? 0.5f / static_cast<float>(n - 1) : 0.5f;
  for (int i = 0; i < n; ++i) {
    if (images[static_cast<std::size_t>(i)] == nullptr) continue;
    const float centre = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    const bool lit = value.x >= centre - half && value.x <= centre + half;
    images[static_cast<std::size_t>(i)]->color = lit ? activeColor : inactiveColor;
  }
}

void PageIndicator::RemapReferences(const CloneMap& map) {
  for (ui::Image*& image : images) map.Remap(image);
}

}  // namespace fl

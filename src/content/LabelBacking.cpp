#include "content/LabelBacking.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl {

void LabelBacking::LateUpdate() {
  auto* image = gameObject().GetComponent<ui::Image>();
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (image == nullptr || rect == nullptr) return;
  const bool shown = label != nullptr && label->gameObject().activeInHierarchy() && !label->text.empty();
  image->color = colour;
  if (!shown) {
    image->color.w = 0.0f;
    return;
  }
  const TextLayoutResult& laid = label->layout();
  const glm::vec3 scale = label->transform().localScale();
  rect->sizeDelta = {laid.width * scale.x + padding.x, laid.height * scale.y + padding.y};
}

void LabelBacking::RemapReferences(const CloneMap& map) {
  map.Remap(label);
}

}  // namespace fl

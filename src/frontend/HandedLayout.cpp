/*
 * Records the authored right-handed layout once, then derives both hands' layouts from that record
 * rather than from what is on screen. Applying the same hand twice therefore gives the same
 * result, and switching back restores the authored values.
 */
#include "frontend/HandedLayout.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/ComfortSettings.h"

namespace fl {

HandedLayout::Layout HandedLayout::Mirrored(const Layout& right) {
  Layout left;
  left.anchorMin = {1.0f - right.anchorMax.x, right.anchorMin.y};
  left.anchorMax = {1.0f - right.anchorMin.x, right.anchorMax.y};
  left.pivot = {1.0f - right.pivot.x, right.pivot.y};
  left.position = {-right.position.x, right.position.y};
  return left;
}

// Must read the rect before the first mirrored write, and only once, or a mirrored layout would be
// recorded as the authored one. Without a rect nothing is marked as remembered, so a later call
// tries again.
void HandedLayout::Remember() {
  if (remembered_) return;
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) return;
  right_ = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition};
  if (auto* text = gameObject().GetComponent<Text>()) alignment_ = static_cast<int>(text->alignment);
  scaleX_ = std::fabs(transform().localScale().x);
  remembered_ = true;
}

glm::vec2 HandedLayout::Position() const {
  return ComfortSettings::LeftHanded() ? Mirrored(right_).position : right_.position;
}

void HandedLayout::Apply() {
  ApplyFor(ComfortSettings::LeftHanded());
}

void HandedLayout::ApplyFor(bool leftHanded) {
  Remember();
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const Layout l = leftHanded ? Mirrored(right_) : right_;
  rect->anchorMin = l.anchorMin;
  rect->anchorMax = l.anchorMax;
  rect->pivot = l.pivot;
  rect->anchoredPosition = l.position;
  // Only left and right trade places; any other alignment is kept for both hands.
  if (alignment_ >= 0) {
    if (auto* text = gameObject().GetComponent<Text>()) {
      auto a = static_cast<HorizontalAlign>(alignment_);
      if (leftHanded && a == HorizontalAlign::Left)
        a = HorizontalAlign::Right;
      else if (leftHanded && a == HorizontalAlign::Right)
        a = HorizontalAlign::Left;
      text->alignment = a;
    }
  }
  if (flipPicture) {
    glm::vec3 s = transform().localScale();
    // The sign is set outright on the remembered absolute width, not toggled, so repeated calls do
    // not flip the picture back.
    s.x = leftHanded ? -scaleX_ : scaleX_;
    transform().SetLocalScale(s);
  }
}

// Controls that have not been awake yet can be included, because ApplyFor remembers the authored
// layout before changing it.
void HandedLayout::ApplyAll(Scene& scene) {
  for (HandedLayout* layout : scene.FindAll<HandedLayout>(true)) layout->Apply();
}

}  // namespace fl

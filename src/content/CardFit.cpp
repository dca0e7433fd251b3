/*
 * Each late update measures the card's shown children and sets its own rect to reach from the
 * card's top to the lowest one, plus padding.
 */
#include "content/CardFit.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl {

namespace {

// Whether the widget, or anything under it, shows something.
bool Shows(const SceneObject& o) {
  if (!o.activeSelf()) return false;
  // Text is tested first so an empty label isn't counted as a picture; its children are still
  // searched.
  if (const Text* t = o.GetComponent<Text>()) {
    if (!t->text.empty()) return true;
  } else if (o.GetComponent<Graphic>() != nullptr) {
    return true;
  }
  for (Transform* child : o.transform().children())
    if (Shows(child->gameObject())) return true;
  return false;
}

}  // namespace

void CardFit::LateUpdate() {
  auto* backing = gameObject().GetComponent<RectTransform>();
  if (card == nullptr || backing == nullptr) return;
  const Rect area = card->rect();
  float lowest = area.max().y;
  for (Transform* child : card->transform().children()) {
    SceneObject& o = child->gameObject();
    if (&o == &gameObject() || !Shows(o)) continue;
    if (auto* r = o.GetComponent<RectTransform>()) {
      const glm::vec3 p = r->transform().localPosition();
      lowest = std::min(lowest, p.y + r->rect().min().y);
    }
  }
  // The backing hangs from the card's top edge.
  backing->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  backing->pivot = {0.5f, 1.0f};
  backing->anchoredPosition = {0.0f, 0.0f};
  // With the top at 100, the lowest edge at -60 and padding 40, the height is 200; with nothing
  // shown it is just the padding.
  backing->sizeDelta = {0.0f, area.max().y - lowest + padding};
}

void CardFit::RemapReferences(const CloneMap& map) {
  map.Remap(card);
}

}  // namespace fl

/*
 * Splits one drag between two scroll views. Awake finds the list and the strip above it unless
 * they were authored. Begin and drag events then go first to the strip's handlers and after that
 * move the list, while the end of a drag goes to the strip alone.
 */
#include "frontend/ScrollElement.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace fl {

namespace {

// The search starts at `from` itself, so callers pass a parent to leave out the object they start
// from.
ScrollRect* ScrollAbove(Transform* from) {
  for (Transform* t = from; t != nullptr; t = t->parent()) {
    if (auto* scroll = t->gameObject().GetComponent<ScrollRect>()) return scroll;
  }
  return nullptr;
}

// The other scroll views get the same drag, and the snap on the strip with them.
void Relay(SceneObject& object, PointerEvent& e, void (PointerHandler::*hook)(PointerEvent&)) {
  for (const auto& c : object.components()) {
    if (auto* handler = dynamic_cast<PointerHandler*>(c.get()); handler != nullptr && c->isActiveAndEnabled())
      (handler->*hook)(e);
  }
}

}  // namespace

void ScrollElement::Awake() {
  if (scrollRect == nullptr) scrollRect = ScrollAbove(transform().parent());
  if (pager == nullptr && scrollRect != nullptr) {
    // Only the next scroll view above the list is considered; if it is not horizontal, `pager`
    // stays null and drags move just the list.
    ScrollRect* above = ScrollAbove(scrollRect->transform().parent());
    if (above != nullptr && above->horizontal) pager = above;
  }
}

void ScrollElement::OnBeginDrag(PointerEvent& e) {
  if (pager != nullptr) Relay(pager->gameObject(), e, &PointerHandler::OnBeginDrag);
  OnDragVertical(e);
}

void ScrollElement::OnDrag(PointerEvent& e) {
  if (pager != nullptr) Relay(pager->gameObject(), e, &PointerHandler::OnDrag);
  OnDragVertical(e);
}

void ScrollElement::OnEndDrag(PointerEvent& e) {
  // The strip's snap chooses its page on this event, so it has to be relayed even though the list
  // does nothing with it.
  if (pager != nullptr) Relay(pager->gameObject(), e, &PointerHandler::OnEndDrag);
}

void ScrollElement::OnDragVertical(PointerEvent& e) {
  if (scrollRect == nullptr || Screen::height() <= 0) return;
  // A drag of 108 pixels up on a screen 1080 high lowers the position by 0.1. The clamp stops the
  // list at its ends, and the height test above avoids a division by zero.
  const float y = scrollRect->verticalNormalizedPosition() - e.delta.y / static_cast<float>(Screen::height());
  scrollRect->SetVerticalNormalizedPosition(std::clamp(y, 0.0f, 1.0f));
}

void ScrollElement::RemapReferences(const CloneMap& map) {
  map.Remap(scrollRect);
  map.Remap(pager);
}

}  // namespace fl

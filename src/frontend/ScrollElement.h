#pragma once
// Lets a vertical list inside the settings' paged strip be dragged up and down: each drag on the element
// moves the nearest scroll view above it (the list) by the drag's height over the screen's height. A
// sideways drag is handed on to the horizontal strip above the list, so the pages still turn from
// anywhere on them.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace fl {

class ScrollRect;

class ScrollElement : public Component, public PointerHandler {
 public:
  // The nearest scroll view among the parents; found when created when not set.
  ScrollRect* scrollRect = nullptr;
  // The horizontal strip above that list, if any.
  ScrollRect* pager = nullptr;

  uint32_t HandledEvents() const override { return BEGIN_DRAG | DRAG | END_DRAG; }
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void OnDragVertical(PointerEvent& e);
};

}  // namespace fl

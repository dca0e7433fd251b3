#pragma once
// One owned item in a wardrobe list. The selected element stands out at full size; the others wait
// smaller beside it. Gaining focus while the list scrolls grows the picture over a short tween, so the
// selection reads as it passes; when the wardrobe is set up the picture jumps there at once.

#include "engine/core/Component.h"

namespace fl {

class Transform;

class ItemListElement : public Component {
 public:
  static constexpr float FOCUS_SCALE = 0.8f;
  static constexpr float REST_SCALE = 0.5f;
  static constexpr float FOCUS_SECONDS = 0.075f;

  // The item's id in its catalogue.
  int id = 0;

  // Grows the picture to the focus size: at once with `setup`, else over FOCUS_SECONDS.
  void SetFocus(bool setup);
  // Stops the tween and shrinks the picture to the resting size.
  void RemoveFocus();

 protected:
  // The transform that grows and shrinks.
  virtual Transform* FocusTarget() const = 0;
};

}  // namespace fl

#pragma once
// The pressable part of a run button on the map. A touch that began on it may turn into a scroll of the
// map; once the map has moved more than MOVE_LIMIT world units since the touch began, the button is marked
// `moved` and its run is not started when the finger lifts.

#include "engine/ui/Button.h"

namespace fl {

class MapButton : public Button {
 public:
  static constexpr float MOVE_LIMIT = 15.0f;

  // The current touch has scrolled the map too far for a tap.
  bool moved = false;
  // The map target's y when the touch began.
  float yPos = 0.0f;

  // The map moved: marks a drag when the target is more than MOVE_LIMIT from where the touch began.
  void OnMove(float targetY);

  void OnPointerMove(PointerEvent& e) override;
};

}  // namespace fl

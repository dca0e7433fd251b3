/*
 * Watches the map target's height while a pointer moves over the button, then lets the base button
 * handle the event.
 */
#include "frontend/MapButton.h"

#include <cmath>

#include "cameras/MapCameraTarget.h"

namespace fl {

void MapButton::OnMove(float targetY) {
  // Only set here, never cleared, so scrolling back does not turn the drag into a tap again.
  if (std::fabs(yPos - targetY) > MOVE_LIMIT) moved = true;
}

void MapButton::OnPointerMove(PointerEvent& e) {
  if (const MapCameraTarget* target = MapCameraTarget::Instance()) OnMove(target->transform().position().y);
  Button::OnPointerMove(e);
}

}  // namespace fl

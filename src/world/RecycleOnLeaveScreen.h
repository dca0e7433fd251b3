#pragma once
// Gives back to its pool an object that has scrolled off the top of the race view: the slope runs down the
// screen, so anything well above the camera has been passed for good.

#include "engine/core/Component.h"

namespace fl {

class RecycleOnLeaveScreen : public Component {
 public:
  // Units above the camera beyond which the object is gone from view.
  static constexpr float LEAVE_DISTANCE = 20.0f;

  void Update() override;
};

}  // namespace fl

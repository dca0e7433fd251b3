#pragma once
// Depth by height for things that stand still on the slope: lower objects draw in front of higher ones.
// The depth is set when the object starts and whenever its owner moves it and calls Refresh.

#include "engine/core/Component.h"

namespace fl {

class ZDepthStatic : public Component {
 public:
  // World z per unit of height.
  static constexpr float DEPTH_PER_HEIGHT = 0.1f;

  // z = y x DEPTH_PER_HEIGHT.
  void Refresh();

  void Start() override;
};

}  // namespace fl

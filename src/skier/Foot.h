#pragma once
// A boot of the skier. After each frame's updates it turns itself back upright in the world, so the
// boots stay upright however the body under them is turned or sprawled.

#include "engine/core/Component.h"

namespace fl {

class Foot : public Component {
 public:
  void LateUpdate() override;
};

}  // namespace fl

#pragma once
// Reports the race's own overlays as they open: the pause panel ("SCREEN pause <mountain> <run>") and the
// results with their way on ("SCREEN results <mountain> <run>"). The race manager opens them in many
// places, so they are watched once a frame rather than reported by each.

#include "engine/core/Component.h"

namespace fl {

class GM;

class ScreenWatch : public Component {
 public:
  GM* gm = nullptr;  // authored

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  bool paused_ = false;
  bool results_ = false;
};

}  // namespace fl

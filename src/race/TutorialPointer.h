#pragma once
// The pointing finger of a hint marker. However the marker or the slope under it is turned, the finger
// is set straight again in the world after every frame, so it always points the way the player reads it.

#include "engine/core/Component.h"

namespace fl {

class Canvas;

class TutorialPointer : public Component {
 public:
  Canvas* canvas = nullptr;  // authored: the canvas the hint is drawn on

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl

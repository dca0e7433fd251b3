#pragma once
// Marks where the thumb of the touch-and-hold hint rests on a hint marker's canvas. It has no behaviour
// of its own: the hint's animation moves it.

#include "engine/core/Component.h"

namespace fl {

class Canvas;

class TutorialThumbPos : public Component {
 public:
  Canvas* canvas = nullptr;  // authored: the canvas the hint is drawn on

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl

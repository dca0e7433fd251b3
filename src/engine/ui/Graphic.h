#pragma once
// Something a canvas draws in a widget's rectangle: an image or a text label.
// Its colour is multiplied by the tint a button puts on it for its state and
// by the alpha of the canvas groups above it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class RectTransform;
class UiDrawContext;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Whether it catches touches; a catching widget keeps the touch from the world.
  bool raycastTarget = true;
  // Set by a button for its state (pressed, switched off), apart from `color`
  // so that tints and fades written by the game are kept.
  glm::vec4 stateTint{1.0f, 1.0f, 1.0f, 1.0f};

  RectTransform* rectTransform() const;
  virtual void Populate(UiDrawContext& context) = 0;
};

}  // namespace fl

#pragma once
// The row of dots under a paged strip: the dot of the page shown is lit. Bound to the strip's change
// event, it is told the strip's normalised position each time the strip moves.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

namespace ui {
class Image;
}

class PageIndicator : public Component {
 public:
  // The dots, in child order (collected when created when left empty).
  std::vector<ui::Image*> images;
  glm::vec4 activeColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 inactiveColor{1.0f, 1.0f, 1.0f, 0.35f};

  // The strip's position (x: 0 first page ... 1 last page).
  void ValueChanged(glm::vec2 value);
  // The dot lit at horizontal position x; -1 for none.
  int LitAt(float x) const;

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl

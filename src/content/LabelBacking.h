#pragma once
// A soft backing behind a label that lies on the slope (the race clock, its hints), so the label reads over
// tree crowns and dark snow as well as over plain snow. It is sized each frame to the text the label shows
// (times the label's own scale, which the clock's last seconds pulse), and shows only while the label is
// switched on and has text.
//
// The backing is the label's sibling, made before it so it is drawn under it, with its pivot on the label's
// middle.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Text;

class LabelBacking : public Component {
 public:
  // Authored.
  Text* label = nullptr;
  // Canvas units around the text, across and up.
  glm::vec2 padding{60.0f, 24.0f};
  // Its colour while shown.
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 0.7f};

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl

#pragma once
// A soft backing behind a label that lies on the slope (the race clock, its hints), so the label reads over
// tree crowns and dark snow as well as over plain snow. It is drawn the size of the text the label shows
// (times the label's own scale, which the clock's last seconds pulse), centred on its own rectangle, and
// only while the label is switched on and has text. It measures the label only as it is drawn, so a
// headless race lays out no text for it.
//
// The backing is the label's sibling, made before it so it is drawn under it, with its middle on the
// label's middle.

#include <glm/glm.hpp>

#include "engine/ui/Image.h"

namespace fl {

class Text;

class LabelBacking : public ui::Image {
 public:
  using ui::Image::Image;

  // Authored.
  Text* label = nullptr;
  // Canvas units around the text, across and up.
  glm::vec2 padding{60.0f, 24.0f};

  void Populate(UiDrawContext& context) override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl

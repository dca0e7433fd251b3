#pragma once
// A label and its icon in one box that is as wide as the two together, so that the pair stays centred
// whatever the label says (a count that grows a digit, a caption in another length).

#include "engine/core/Component.h"

namespace fl {

class RectTransform;
class Text;
namespace ui {
class Image;
}

class CenteredTextImage : public Component {
 public:
  // Found on the object and its children when created when not set.
  RectTransform* rectTransform = nullptr;
  Text* text = nullptr;
  ui::Image* image = nullptr;

  // Width = the label's preferred width + the icon's width; the height is kept.
  void Fit();

  void Awake() override;
  void LateUpdate() override { Fit(); }
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl

#pragma once
// A suit in the wardrobe's list: the suit facing down the slope, cut from its strip, with its gloves
// and boots in their colours.

#include "progress/ItemListElement.h"

namespace fl {

struct BodyDefinition;
namespace ui {
class Image;
}

class BodyListElement : public ItemListElement {
 public:
  // The strip's pose that faces straight down, of its eleven.
  static constexpr int FACING_DOWN_CELL = 3;
  static constexpr int STRIP_CELLS = 11;

  // Authored.
  Transform* container = nullptr;
  ui::Image* bodyImage = nullptr;
  ui::Image* leftFoot = nullptr;
  ui::Image* rightFoot = nullptr;
  ui::Image* leftHand = nullptr;
  ui::Image* rightHand = nullptr;

  const BodyDefinition* body() const { return body_; }
  void SetBody(const BodyDefinition* b);

  void RemapReferences(const CloneMap& map) override;

 protected:
  Transform* FocusTarget() const override { return container; }

 private:
  const BodyDefinition* body_ = nullptr;
};

}  // namespace fl

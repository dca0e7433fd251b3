#pragma once
// A pair of skis in the wardrobe's list, with its poles in their colour.

#include "progress/ItemListElement.h"

namespace fl {

struct GearDefinition;
namespace ui {
class Image;
}

class GearListElement : public ItemListElement {
 public:
  // Authored.
  Transform* container = nullptr;
  ui::Image* leftSki = nullptr;
  ui::Image* rightSki = nullptr;
  ui::Image* leftPole = nullptr;
  ui::Image* rightPole = nullptr;

  const GearDefinition* gear() const { return gear_; }
  void SetGear(const GearDefinition* g);

  void RemapReferences(const CloneMap& map) override;

 protected:
  Transform* FocusTarget() const override { return container; }

 private:
  const GearDefinition* gear_ = nullptr;
};

}  // namespace fl

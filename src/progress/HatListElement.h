#pragma once
// A hat in the wardrobe's list: its shop picture.

#include "progress/ItemListElement.h"

namespace fl {

struct HatDefinition;
namespace ui {
class Image;
}

class HatListElement : public ItemListElement {
 public:
  // Authored.
  ui::Image* image = nullptr;

  const HatDefinition* hat() const { return hat_; }
  // Shows the hat (none shows nothing).
  void SetHat(const HatDefinition* h);

  void RemapReferences(const CloneMap& map) override;

 protected:
  Transform* FocusTarget() const override;

 private:
  const HatDefinition* hat_ = nullptr;
};

}  // namespace fl

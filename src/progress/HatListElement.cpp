/*
 * Shows a hat's shop sprite on one image, which is also the element's focus target.
 */
#include "progress/HatListElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "progress/ItemDefinitions.h"

namespace fl {

void HatListElement::SetHat(const HatDefinition* h) {
  hat_ = h;
  // A null hat clears the sprite instead of leaving the previous hat's.
  if (image != nullptr) image->sprite = h != nullptr ? h->shopSprite : nullptr;
}

Transform* HatListElement::FocusTarget() const {
  return image != nullptr ? &image->transform() : nullptr;
}

void HatListElement::RemapReferences(const CloneMap& map) {
  map.Remap(image);
}

}  // namespace fl

/*
 * Switches the button between its two states, changing picture, label and whether it can be
 * pressed together; a part that is null is skipped.
 */
#include "race/NextButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fl {

void NextButton::Lock() {
  if (icon != nullptr) icon->sprite = lockedIcon;
  if (text != nullptr) text->text = "LOCKED";
  if (button != nullptr) button->interactable = false;
}

void NextButton::Unlock() {
  if (icon != nullptr) icon->sprite = nextIcon;
  if (text != nullptr) text->text = "NEXT";
  if (button != nullptr) button->interactable = true;
}

// Only the widgets are remapped; both sprites are left as they are.
void NextButton::RemapReferences(const CloneMap& map) {
  map.Remap(icon);
  map.Remap(text);
  map.Remap(button);
}

}  // namespace fl

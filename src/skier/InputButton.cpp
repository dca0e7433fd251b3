/*
 * Holds no copy of the mode: the preference is read at start and at each press, and ShowMode
 * stores and paints together.
 */
#include "skier/InputButton.h"

#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fl {

bool InputButton::StoredSwipeMode() {
  return Prefs::GetInt(PREF_KEY, 0) == 1;
}

void InputButton::Start() {
  ShowMode(StoredSwipeMode());
}

void InputButton::SwitchInput() {
  ShowMode(!StoredSwipeMode());
}

// Through Start, an absent preference or a value other than 1 is stored as 0.
void InputButton::ShowMode(bool swipe) {
  Prefs::SetInt(PREF_KEY, swipe ? 1 : 0);
  if (buttonImage != nullptr) buttonImage->color = swipe ? trueColour : falseColour;
  if (buttonText != nullptr) buttonText->text = swipe ? "S" : "T";
}

void InputButton::RemapReferences(const CloneMap& map) {
  map.Remap(buttonImage);
  map.Remap(buttonText);
}

}  // namespace fl

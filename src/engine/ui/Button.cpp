/*
 * Turns pointer events into a pressed state, a tint and the onClick call. Down and move events
 * record whether the pointer is over the button, and LateUpdate picks the tint from that state.
 * Clicks from a pointer and from code both pass through Click, so they meet the same checks.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace fl {
namespace {

// Climbs from the hovered object through its parents, so a label inside the button counts as the
// button. With nothing hovered the answer is false.
bool Over(const PointerEvent& e, const SceneObject& self) {
  for (const Transform* t = e.hovered.Get() != nullptr ? &e.hovered->transform() : nullptr; t != nullptr;
       t = t->parent())
    if (&t->gameObject() == &self) return true;
  return false;
}

}  // namespace

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::InteractableAt(gameObject());
}

void Button::Click() {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::Awake() {
  if (targetGraphic == nullptr) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Button::OnPointerDown(PointerEvent& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  inside_ = Over(e, gameObject());
}

void Button::OnPointerMove(PointerEvent& e) {
  // Sliding off drops the pressed look while pressed_ stays set, so sliding back restores it.
  inside_ = Over(e, gameObject());
}

void Button::OnPointerUp(PointerEvent&) {
  pressed_ = false;
}

void Button::OnPointerCancel(PointerEvent&) {
  pressed_ = false;
}

void Button::OnPointerClick(PointerEvent&) {
  Click();
}

void Button::OnDisable() {
  pressed_ = false;
  // The normal tint is put back here so that a button disabled in mid-press does not keep its
  // pressed colour.
  if (targetGraphic != nullptr) targetGraphic->stateTint = colors.normalColor;
}

void Button::LateUpdate() {
  // The tint is only seen: where nothing is drawn it is left as it is.
  if (Engine::NothingDrawn()) return;
  // A graphic added after the button is found here.
  if (targetGraphic == nullptr) targetGraphic = gameObject().GetComponent<Graphic>();
  if (targetGraphic == nullptr) return;
  // Tested before the press, so a button switched off under a finger shows as disabled.
  if (!IsInteractable())
    targetGraphic->stateTint = colors.disabledColor;
  else if (pressed())
    targetGraphic->stateTint = colors.pressedColor;
  else
    targetGraphic->stateTint = colors.normalColor;
}

void Button::RemapReferences(const CloneMap& map) {
  map.Remap(targetGraphic);
}

}  // namespace fl

#pragma once
// A pressable widget. A press that lifts over the button calls onClick; one
// that slides off, is cancelled, or turns into a drag does not. While it is
// not interactable (itself, or through a canvas group above it) it still
// catches touches but does nothing, and shows its disabled tint.
//
// Game buttons derive from it and add to the standard handling (the map's
// run buttons mark a touch that scrolled the map in OnPointerMove).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiEvent.h"

namespace fl {

class Graphic;

struct ColorBlock {
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Tinted for the button's state; the graphic on the same object when not set.
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;
  UiEvent<> onClick;

  // Interactable itself and under no group that switches interaction off.
  bool IsInteractable() const;
  // The finger is down on it and still over it.
  bool pressed() const { return pressed_ && inside_; }
  // What a press does, without a finger (the back key, the autopilot).
  void Click();

  uint32_t HandledEvents() const override {
    return POINTER_DOWN | POINTER_UP | POINTER_CLICK | POINTER_MOVE | POINTER_CANCEL;
  }
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnPointerClick(PointerEvent& e) override;
  void OnPointerMove(PointerEvent& e) override;
  void OnPointerCancel(PointerEvent& e) override;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace fl

#pragma once
// What the event system tells widgets about a finger (or the mouse).
//
// A touch that begins on a widget is delivered as: down to the nearest object
// (from the widget up) that takes presses; moves to it while the finger is
// down; up when it lifts, and a click if it lifts over the same widget. Once
// the finger has moved past the drag threshold, the nearest object that takes
// drags gets begin, drag and end; if that is another object than the pressed
// one, the press is cancelled, so dragging a list never presses the button
// the drag started on. A touch the platform cancels cancels the press and
// ends the drag.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace fl {

class SceneObject;

struct PointerEvent {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};          // since the last event of this touch
  glm::vec2 pressPosition{0.0f};  // where the touch began
  Handle<SceneObject> pressed;    // the object that took the press, if any
  Handle<SceneObject> hovered;    // the widget under the finger now, if any
  bool dragging = false;
};

enum PointerEventKind : uint32_t {
  POINTER_DOWN = 1u << 0,
  POINTER_UP = 1u << 1,
  POINTER_CLICK = 1u << 2,
  POINTER_MOVE = 1u << 3,
  POINTER_CANCEL = 1u << 4,
  BEGIN_DRAG = 1u << 5,
  DRAG = 1u << 6,
  END_DRAG = 1u << 7,
};

// Mixed into a component that reacts to pointers; `HandledEvents` says which
// of the kinds above it takes, which decides where a press or a drag goes.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual uint32_t HandledEvents() const = 0;
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
  virtual void OnPointerMove(PointerEvent&) {}
  virtual void OnPointerCancel(PointerEvent&) {}
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}
};

}  // namespace fl

#include "skier/PlayerInput.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace fl {

PlayerInput::StepTouch PlayerInput::SampleTouch() {
  StepTouch t;
  for (const Touch& touch : Input::touches()) {
    if (EventSystem::IsTouchCaptured(touch.fingerId)) continue;
    t.present = true;
    t.fingerId = touch.fingerId;
    t.position = touch.position;
    break;
  }
  if (t.present) {
    t.began = !hadTouch_ || t.fingerId != lastFingerId_;
    t.moved = !t.began && t.position != lastPosition_;
    lastFingerId_ = t.fingerId;
    lastPosition_ = t.position;
  }
  hadTouch_ = t.present;
  return t;
}

bool PlayerInput::TakeDownPressed() {
  const int64_t frame = Time::frameCount();
  // A press counts once, at the first step of its frame.
  const bool now = Input::GetKeyDown(KeyCode::DownArrow) && lastStepFrame_ != frame;
  const bool pressed = now || downPending_;
  downPending_ = false;
  lastStepFrame_ = frame;
  return pressed;
}

void PlayerInput::NoteFrame() {
  if (lastStepFrame_ == Time::frameCount()) return;  // a step of this frame has seen it
  if (Input::GetKeyDown(KeyCode::DownArrow)) downPending_ = true;
}

void PlayerInput::Reset() {
  // A finger still down from the last try stays the same gesture, so it cannot start the next one.
  downPending_ = false;
}

bool PlayerInput::leftHeld() const {
  return Input::GetKey(KeyCode::LeftArrow);
}
bool PlayerInput::rightHeld() const {
  return Input::GetKey(KeyCode::RightArrow);
}
bool PlayerInput::downHeld() const {
  return Input::GetKey(KeyCode::DownArrow);
}

}  // namespace fl

#include "skier/PlayerInput.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace fl {

const Touch* PlayerInput::WorldTouch() {
  for (const Touch& touch : Input::touches())
    if (!EventSystem::IsTouchCaptured(touch.fingerId)) return &touch;
  return nullptr;
}

PlayerInput::StepTouch PlayerInput::SampleTouch() {
  StepTouch t;
  lastSampleFrame_ = Time::frameCount();
  const Touch* touch = WorldTouch();
  if (touch != nullptr) {
    t.present = true;
    t.fingerId = touch->fingerId;
    t.position = touch->position;
    t.began = !hadTouch_ || lastEnded_ || t.fingerId != lastFingerId_;
    if (t.began) {
      // Where it went down: noted in a frame without a step, or this frame's own moves taken back.
      if (t.fingerId == pendingFingerId_) {
        t.downPosition = pendingDown_;
      } else if (touch->phase == TouchPhase::Began) {
        t.downPosition = touch->position - touch->deltaPosition;
      } else {
        t.downPosition = touch->position;
      }
      t.moved = t.position != t.downPosition;
    } else {
      t.moved = t.position != lastPosition_;
    }
    lastFingerId_ = t.fingerId;
    lastPosition_ = t.position;
    lastEnded_ = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
  }
  hadTouch_ = t.present;
  pendingFingerId_ = -1;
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
  const int64_t frame = Time::frameCount();
  if (lastStepFrame_ != frame && Input::GetKeyDown(KeyCode::DownArrow)) downPending_ = true;
  if (lastSampleFrame_ == frame) return;  // a step of this frame has seen the fingers
  // A finger new since the last step: remember where it went down, before it slides on.
  const Touch* touch = WorldTouch();
  if (touch == nullptr || touch->fingerId == pendingFingerId_) return;
  if (hadTouch_ && !lastEnded_ && touch->fingerId == lastFingerId_) return;
  pendingFingerId_ = touch->fingerId;
  pendingDown_ = touch->phase == TouchPhase::Began ? touch->position - touch->deltaPosition : touch->position;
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

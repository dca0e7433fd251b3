#pragma once
// What the skier's fingers and keys did since the previous physics step.
//
// Touches and key presses arrive once per frame, but the skier steers in physics steps, which run
// at their own rate: some frames have no step and a few have two. Reading a touch's phase inside a
// step would then miss the frame in which a touch began (and steer the new gesture from where the
// last one ended) or miss a quick tap. So the skier compares what it sees at each step with what it
// saw at the one before: a finger that was not down then has begun, a finger that stands elsewhere
// has moved. A finger that went down and moved before any step saw it has both begun (where it went
// down) and moved, so the first stretch of a quick flick still counts. A touch that began on an
// interface widget (the pause button) is never steering input.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Input.h"

namespace fl {

class PlayerInput {
 public:
  // Touch 0 of the world (the first finger not held by the interface), as seen by one step.
  struct StepTouch {
    bool present = false;  // a finger is on the screen (including one lifted this frame)
    bool began = false;    // it was not down at the previous step
    bool moved = false;    // it stands elsewhere than at the previous step (or, new, than where it went down)
    int fingerId = -1;
    glm::vec2 position{0.0f, 0.0f};      // screen pixels, origin bottom-left
    glm::vec2 downPosition{0.0f, 0.0f};  // where a new touch went down (began only)
  };

  // What touch 0 did since the previous call. The skier calls both Sample and Take at every step,
  // whatever it does with them, so a gesture or a press is never carried into a later state.
  StepTouch SampleTouch();
  // The down arrow went down since the previous call (also in a frame that ran no step).
  bool TakeDownPressed();
  // Called once a frame, after the frame's steps: remembers a press, and where a finger went down,
  // in a frame that ran no step.
  void NoteFrame();
  // Forgets a press not yet taken (a reset between tries).
  void Reset();

  bool leftHeld() const;
  bool rightHeld() const;
  bool downHeld() const;

 private:
  // Touch 0 of the world now, or null.
  static const Touch* WorldTouch();

  bool hadTouch_ = false;
  bool lastEnded_ = false;  // the finger seen last was being lifted: whatever comes next is new
  int lastFingerId_ = -1;
  glm::vec2 lastPosition_{0.0f, 0.0f};
  bool downPending_ = false;
  int64_t lastStepFrame_ = -1;
  int64_t lastSampleFrame_ = -1;
  // A finger that went down in a frame without a step, and where.
  int pendingFingerId_ = -1;
  glm::vec2 pendingDown_{0.0f, 0.0f};
};

}  // namespace fl

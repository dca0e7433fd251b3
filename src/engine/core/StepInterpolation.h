#pragma once
// Smooth drawing of what moves in physics steps. The skier and the race camera move only in steps of
// 0.02 s of game time while frames come every 1/60 s, so now and then a frame runs no step and, drawn
// where it stands, everything would hold still for a frame: the slope would stutter. An object with a
// StepInterpolation is instead drawn between its last two step poses, as far along as the frame's time
// has run past the last step (Time::stepFraction): one step behind, never guessing ahead.
//
// Only drawing sees this. The transform keeps the true step pose for the game; the renderer shows the
// object and all of its children (body, skis, shadow, a camera) shifted by renderOffset() and puts them
// back before anything else runs. The nearest interpolation up the hierarchy decides a child's shift.
//
// The engine records the pose at the very end of each physics step (Scene::RunAfterStep, after every
// FixedUpdate, the physics and the step sequences), so the order in which components were made never
// matters. It lives in the engine core rather than beside the renderer because the step loop drives it;
// the renderer only reads it.
//
// A step that carries the object farther than `snapDistance` is a teleport (a retry, a reset, a new run)
// and is shown at once rather than smeared across the slope; Snap() does the same on demand. An object
// moved outside the steps since the last one (a camera eased frame by frame, a teleport from a button)
// is drawn where it is. Only the position is interpolated: headings turn in steps as before, which at a
// step's few degrees does not show.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Scene;

class StepInterpolation : public Component {
 public:
  static constexpr float DEFAULT_SNAP_DISTANCE = 3.0f;

  // World units; a single step moving farther than this is taken for a teleport.
  float snapDistance = DEFAULT_SNAP_DISTANCE;
  // False pins this object and its children to their step pose while an ancestor is drawn between steps:
  // for what already hides the steps itself, like the snow, whose quad rides with the camera but whose
  // picture is slid to stay fixed on the mountain.
  bool interpolate = true;

  StepInterpolation() = default;
  StepInterpolation(const StepInterpolation& other);
  ~StepInterpolation() override;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Forgets the motion so far: the object is drawn where it stands until it next moves in a step.
  void Snap();
  // Called by the engine at the end of every physics step.
  void RecordStep();

  // Where the object is drawn this frame minus where it stands: lerp(previous, current, stepFraction) -
  // current, or zero when it is switched off, pinned, not yet recorded, or moved since the last step.
  glm::vec3 renderOffset() const;
  const glm::vec3& previousStepPosition() const { return previous_; }
  const glm::vec3& currentStepPosition() const { return current_; }

 private:
  void Unregister();

  Scene* registeredIn_ = nullptr;
  bool recorded_ = false;
  glm::vec3 previous_{0.0f};
  glm::vec3 current_{0.0f};
};

}  // namespace fl

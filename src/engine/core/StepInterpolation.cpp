#include "engine/core/StepInterpolation.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace fl {
namespace {
// A frame pass that leaves the object where it stood is no move; anything beyond rounding is.
constexpr float MOVED_SQUARED = 1e-10f;
}  // namespace

// Only the authored fields are copied: a copy records its own steps and registers when it wakes.
StepInterpolation::StepInterpolation(const StepInterpolation& other)
    : Component(other), snapDistance(other.snapDistance), interpolate(other.interpolate) {}

StepInterpolation::~StepInterpolation() {
  Unregister();
}

void StepInterpolation::Awake() {
  Scene& scene = gameObject().scene();
  scene.stepInterpolations_.push_back(this);
  registeredIn_ = &scene;
}

void StepInterpolation::OnEnable() {
  // Switched back on somewhere else, it must not glide from where it was switched off.
  Snap();
}

void StepInterpolation::OnDestroy() {
  Unregister();
}

void StepInterpolation::Unregister() {
  if (registeredIn_ == nullptr) return;
  std::erase(registeredIn_->stepInterpolations_, this);
  registeredIn_ = nullptr;
}

void StepInterpolation::Snap() {
  current_ = transform().position();
  previous_ = current_;
  recorded_ = true;
}

void StepInterpolation::RecordStep() {
  if (!recorded_) {
    Snap();
    return;
  }
  previous_ = current_;
  current_ = transform().position();
  const glm::vec3 moved = current_ - previous_;
  if (glm::dot(moved, moved) > snapDistance * snapDistance) previous_ = current_;
}

glm::vec3 StepInterpolation::renderOffset() const {
  if (!recorded_ || !interpolate || !isActiveAndEnabled()) return glm::vec3(0.0f);
  const glm::vec3 drift = transform().position() - current_;
  if (glm::dot(drift, drift) > MOVED_SQUARED) return glm::vec3(0.0f);
  const float f = std::clamp(Time::stepFraction(), 0.0f, 1.0f);
  return glm::mix(previous_, current_, f) - current_;
}

}  // namespace fl

#include "hazards/Blimp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "frontend/SceneManager.h"
#include "world/MapSpawner.h"
#include "world/Mountain.h"

namespace fl {

namespace {

constexpr float TWO_PI = 6.2831853f;
// In front of whatever the slope shows around it: slope objects sit at a tenth of their height.
constexpr float ABOVE_THE_SLOPE = 4.0f;
// The shadow lies on the snow, a hair behind the objects standing where it falls.
constexpr float ON_THE_SNOW = 0.05f;

}  // namespace

void Blimp::Launch(const glm::vec3& view) {
  flying_ = true;
  time_ = 0.0f;
  viewSpeed_ = 0.0f;
  lastView_ = glm::vec2(view);
  inView_ = {viewOffset.x - entryDistance, viewOffset.y};
  transform().SetPosition({view.x + inView_.x, view.y + inView_.y, 0.0f});
  Place(view);
}

void Blimp::Park() {
  flying_ = false;
  transform().SetPosition(PARKED);
  if (body != nullptr) body->SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (shadow != nullptr) shadow->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void Blimp::Fly(const glm::vec3& view, float seconds) {
  time_ += seconds;
  if (seconds > 0.0f) {
    const float speed = glm::length(glm::vec2(view) - lastView_) / seconds;
    viewSpeed_ += (speed - viewSpeed_) * std::clamp(2.0f * seconds, 0.0f, 1.0f);
  }
  lastView_ = glm::vec2(view);
  const glm::vec2 target{viewOffset.x + sway * std::sin(TWO_PI * time_ / swayPeriod),
                         viewOffset.y + lagPerSpeed * viewSpeed_};
  inView_ += (target - inView_) * std::clamp(followRate * seconds, 0.0f, 1.0f);
  transform().SetPosition({view.x + inView_.x, view.y + inView_.y, 0.0f});
  Place(view);
}

void Blimp::Place(const glm::vec3& view) {
  const glm::vec3 p = transform().position();
  if (body != nullptr) {
    const float lift = bob * std::sin(TWO_PI * time_ / bobPeriod);
    // Drawn above everything the view holds, its own depth set against the view's.
    const float z = view.y * 0.1f - ABOVE_THE_SLOPE;
    body->SetPosition({p.x, p.y + lift, z});
  }
  if (shadow != nullptr) {
    const glm::vec2 ground = glm::vec2(p) + shadowOffset;
    shadow->SetPosition({ground.x, ground.y, ground.y * 0.1f + ON_THE_SNOW});
  }
}

void Blimp::LateUpdate() {
  const MapSpawner* map = MapSpawner::Instance();
  const bool challenge = map != nullptr && map->currentMountain == Mountain::challenge;
  const bool parked = glm::length(transform().position() - PARKED) < 0.001f;
  if (!challenge) {
    // Parked by the race or the story; keep it there.
    if (flying_ && !parked) Park();
    flying_ = false;
    return;
  }
  const SceneManager* screens = SceneManager::Instance();
  if (screens != nullptr && screens->changingScenes) return;
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  // The camera is drawn between its physics steps; the blimp keeps its place in the view as drawn.
  glm::vec3 view = camera->transform().position();
  if (const auto* between = camera->gameObject().GetComponentInParent<StepInterpolation>())
    view += between->renderOffset();
  if (parked || !flying_ || glm::length(glm::vec2(transform().position() - view)) > lostDistance)
    Launch(view);
  Fly(view, Time::deltaTime());
}

void Blimp::RemapReferences(const CloneMap& map) {
  map.Remap(body);
  map.Remap(shadow);
}

}  // namespace fl

#include "foundation/TimeManager.h"

#include <algorithm>

namespace fl {

std::shared_ptr<TimeScale> TimeManager::AddScale(float scale) {
  auto vote = std::make_shared<TimeScale>(scale);
  if (TimeManager* manager = Instance()) manager->currentScales.push_back(vote);
  return vote;
}

void TimeManager::RemoveScale(const std::shared_ptr<TimeScale>& scale) {
  if (scale == nullptr) return;
  if (TimeManager* manager = Instance()) {
    auto& votes = manager->currentScales;
    auto it = std::find(votes.begin(), votes.end(), scale);
    if (it != votes.end()) votes.erase(it);
  }
}

void TimeManager::Pause() {
  pauseScale = AddScale(0.0f);
}

void TimeManager::Resume() {
  if (pauseScale == nullptr) return;
  RemoveScale(pauseScale);
  pauseScale.reset();
}

float TimeManager::CurrentScale() const {
  float s = 1.0f;
  for (const auto& vote : currentScales)
    if (vote->scale < s) s = vote->scale;
  return s;
}

void TimeManager::Start() {
  baseFixedTime = Time::fixedDeltaTime();
  baseFound_ = true;
}

void TimeManager::LateUpdate() {
  // A negative vote stops time like a zero one rather than running the step backwards.
  const float s = std::max(CurrentScale(), 0.0f);
  Time::SetTimeScale(s);
  Time::SetFixedDeltaTime(s * baseFixedTime);
}

void TimeManager::OnDisable() {
  Time::SetTimeScale(1.0f);
  // The step goes back to its own length too, or physics would run shrunken steps at full speed.
  if (baseFound_) Time::SetFixedDeltaTime(baseFixedTime);
}

}  // namespace fl

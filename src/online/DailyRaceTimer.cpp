/*
 * Writes the time left until the social manager's next event on a label once a second, from a
 * sequence that OnEnable starts and OnDisable stops by the same name.
 */
#include "online/DailyRaceTimer.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "online/SocialManager.h"

namespace fl {

std::string DailyRaceTimer::Format(int seconds) {
  if (seconds < 0) seconds = 0;
  // The hours of the day: at midnight the whole day ahead reads 00:00:00, then 23:59:59.
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

void DailyRaceTimer::Awake() {
  text = gameObject().GetComponent<Text>();
}

void DailyRaceTimer::OnEnable() {
  StartSequence(UpdateTimer(), "UpdateTimer");
}

void DailyRaceTimer::OnDisable() {
  StopSequence("UpdateTimer");
}

Sequence DailyRaceTimer::UpdateTimer() {
  while (true) {
    // Looked up again on each pass, so the manager may appear later; until then the label reads
    // 00:00:00.
    const SocialManager* social = SocialManager::Instance();
    const int seconds = social != nullptr ? social->SecondsUntilNextEvent() : 0;
    if (text != nullptr) text->text = Format(seconds);
    co_await WaitForSeconds{1.0f};
  }
}

}  // namespace fl

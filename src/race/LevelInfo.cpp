#include "race/LevelInfo.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {
void Show(Text* t, bool shown) {
  if (t != nullptr) t->gameObject().SetActive(shown);
}
}  // namespace

void LevelInfo::ShowLevel(int num) {
  const GM* gm = GM::Instance();
  const float goal = gm != nullptr ? gm->timeRequired : 0.0f;
  const Mountain mountain = MapSpawner::Current();
  if (gm != nullptr && gm->dailyChallengeMode) {
    if (number != nullptr) {
      number->fontSize = 128;
      number->text = "DAILY RACE";
    }
    Show(timeHard, false);
    Show(time, true);
    if (time != nullptr) time->text = fmt::format("{:.2f}", goal);
    if (goldIcon != nullptr) goldIcon->sprite = regular;
    return;
  }
  if (mountain == Mountain::endless) {
    Show(time, false);
    Show(timeHard, false);
    Show(endlessBest, true);
    if (number != nullptr) {
      number->fontSize = 90;
      number->text = "ENDLESS MODE";
    }
    return;
  }
  // Story (and, until the challenge tables exist, challenge) runs: the number and the gold time.
  if (number != nullptr) {
    number->fontSize = 128;
    number->text = std::to_string(num + 1);
  }
  Show(time, true);
  Show(timeHard, false);
  Show(endlessBest, false);
  if (time != nullptr) time->text = fmt::format("{:.2f}", goal);
  if (goldIcon != nullptr) goldIcon->sprite = regular;
}

void LevelInfo::RemapReferences(const CloneMap& map) {
  map.Remap(number);
  map.Remap(time);
  map.Remap(timeHard);
  map.Remap(endlessBest);
  map.Remap(goldIcon);
  map.Remap(hardIcon);
}

}  // namespace fl

/*
 * Writes the run panel from the current mountain, the race's goal, the saved progress and the
 * level tables. ShowLevel tests for a challenge, a daily, an endless and then a story run, and the
 * first match fills the panel and returns. The small helpers skip a widget that is null, so a
 * panel may lack some of them. The daily and story layouts print GM's timeRequired, so the run has
 * to be loaded before ShowLevel is called, and the panel changes only on the next call.
 */
#include "race/LevelInfo.h"

#include <cctype>

#include <fmt/format.h>

#include "course/ProcGen.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

constexpr const char* TEXT_COMPLETE = "COMPLETE";

void Show(Text* t, bool shown) {
  if (t != nullptr) t->gameObject().SetActive(shown);
}

void SetText(Text* t, std::string text) {
  if (t != nullptr) t->text = std::move(text);
}

void SetNumber(Text* number, int fontSize, std::string text) {
  if (number == nullptr) return;
  number->fontSize = fontSize;
  number->text = std::move(text);
}

void SetIcon(ui::Image* icon, const LevelInfo::SpriteRef& sprite) {
  if (icon != nullptr) icon->sprite = sprite;
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for the
// negative values that bytes above 127 have where char is signed.
std::string Capitals(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string F2(float v) {
  return fmt::format("{:.2f}", v);
}

}  // namespace

void LevelInfo::ShowLevel(int num) {
  const GM* gm = GM::Instance();
  const ProgressManager* progress = ProgressManager::Instance();
  const LevelLoader* loader = LevelLoader::Instance();
  const float goal = gm != nullptr ? gm->timeRequired : 0.0f;
  const Mountain mountain = MapSpawner::Current();

  if (mountain == Mountain::challenge) {
    const std::string name = loader != nullptr ? loader->HardLevelName(num) : std::string();
    // Run 4 is headed 5, with its name in quotes on a second line at a twentieth of the screen's
    // height: 54 on a screen 1080 high.
    SetNumber(number, 128,
              fmt::format("{}\n<size={}>\"{}\"</size>", num + 1, Screen::height() / 20, Capitals(name)));
    const bool easyDone = progress != nullptr && progress->IsChallengeEasyComplete(num);
    const bool goldDone = progress != nullptr && progress->IsChallengeHardComplete(num);
    const float easy = loader != nullptr ? loader->ChallengeTimeEasy(num) : LevelLoader::DEFAULT_EASY_TIME;
    const float gold = loader != nullptr ? loader->ChallengeTimeGold(num) : LevelLoader::DEFAULT_GOLD_TIME;
    SetText(time, easyDone ? TEXT_COMPLETE : F2(easy));
    SetText(timeHard, goldDone ? TEXT_COMPLETE : F2(gold));
    Show(time, true);
    Show(timeHard, true);
    Show(endlessBest, false);
    SetIcon(goldIcon, challengeNode);
    SetIcon(hardIcon, challengeNode);
    return;
  }
  // Tested after the challenge mountain and before the endless one, so a daily race gets this
  // heading on every mountain but the challenge one.
  if (gm != nullptr && gm->dailyChallengeMode) {
    SetNumber(number, 128, "DAILY RACE");
    Show(timeHard, false);
    Show(time, true);
    SetText(time, F2(goal));
    SetIcon(goldIcon, regular);
    return;
  }
  if (mountain == Mountain::endless) {
    const ProcGen* generator = ProcGen::Instance();
    const bool crazy = generator != nullptr && generator->currentEndlessModeIsCrazy;
    Show(time, false);
    Show(timeHard, false);
    Show(endlessBest, true);
    SetNumber(number, 90, crazy ? "HARDCORE ENDLESS" : "ENDLESS MODE");
    // Without saved progress the best distance reads 0m.
    int best = 0;
    if (progress != nullptr) best = crazy ? progress->endlessHardBestDistance : progress->endlessBestDistance;
    SetText(endlessBest, fmt::format("Best:\n{}m", best));
    return;
  }
  // Story runs: the number and the gold time, until the gold is won.
  SetNumber(number, 128, std::to_string(num + 1));
  Show(time, true);
  Show(timeHard, false);
  Show(endlessBest, false);
  const bool goldDone = progress != nullptr && progress->IsAPlus(num);
  SetText(time, goldDone ? TEXT_COMPLETE : F2(goal));
  const bool hardRun = loader != nullptr && loader->IsHardLevel(num);
  SetIcon(goldIcon, hardRun ? hard : regular);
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

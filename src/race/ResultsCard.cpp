/*
 * Turns a RunOutcome into the end-of-run card by writing to the widgets GM holds; it keeps nothing
 * of the run itself. Fill writes the time line, switches the panel on, restores the colours, and
 * then calls ShowExperience, Dress and ShowGoals. Dress must come before ShowGoals, which
 * overwrites some of its defaults, such as the run number and the gold icon's tint. The helpers at
 * the top skip null widgets, so a scene may leave some out.
 */
#include "race/ResultsCard.h"

#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/SkipAllowance.h"

namespace fl {

namespace {

void Show(SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// Switches the whole object that carries the component, not just the component.
void Show(Component* component, bool shown) {
  if (component != nullptr) component->gameObject().SetActive(shown);
}

void SetText(Text* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

void Fire(Animator* animator, std::string_view trigger) {
  if (animator != nullptr) animator->SetTrigger(trigger);
}

void Tint(ui::Image* image, const glm::vec4& colour) {
  if (image != nullptr) image->color = colour;
}

void Face(ui::Image* image, const GM::SpriteRef& sprite) {
  if (image != nullptr) image->sprite = sprite;
}

std::string F2(float v) {
  return fmt::format("{:.2f}", v);
}

// A label without a RectTransform is placed by its local position instead, with z set to 0.
void Place(Text* label, glm::vec2 position) {
  if (label == nullptr) return;
  if (RectTransform* rect = label->rectTransform()) {
    rect->anchoredPosition = position;
  } else {
    label->transform().SetLocalPosition({position.x, position.y, 0.0f});
  }
}

// Moves the label sideways only; its height, and its depth where it has no RectTransform, are
// kept.
void PlaceX(Text* label, float x) {
  if (label == nullptr) return;
  if (RectTransform* rect = label->rectTransform()) {
    rect->anchoredPosition.x = x;
  } else {
    const glm::vec3 p = label->transform().localPosition();
    label->transform().SetLocalPosition({x, p.y, p.z});
  }
}

}  // namespace

void ResultsCard::Fill(GM& gm, const RunOutcome& o) const {
  ShowTimeLine(gm, o);
  Show(gm.endRunPanel, true);
  Show(gm.options, true);
  if (gm.endPanelBest != nullptr) gm.endPanelBest->color = look.textColour;
  if (gm.endPanelComplete != nullptr) gm.endPanelComplete->color = look.textColour;
  Tint(gm.goldIcon, gm.goldColour);
  // Without a known best the text is left as it was.
  if (o.mountain == Mountain::endless && o.endlessBest)
    SetText(gm.rewardEndlessBestText, Distance(*o.endlessBest));
  ShowExperience(gm, o);
  Dress(gm, o);
  ShowGoals(gm, o);
}

void ResultsCard::ShowRank(GM& gm, int rank) const {
  SetText(gm.rankText, look.rankPrefix + std::to_string(rank));
}

void ResultsCard::ShowSaved(bool saved) const {
  Show(notSavedNotice, !saved);
  Show(tutorialNotSavedNotice, !saved);
}

void ResultsCard::Reset(GM& gm) const {
  SetText(gm.endPanelLevelNumber, "");
  if (gm.endPanelBest != nullptr) gm.endPanelBest->color = look.textColour;
  if (gm.endPanelComplete != nullptr) gm.endPanelComplete->color = look.textColour;
  Tint(gm.goldIcon, gm.goldColour);
}

// Only the notices need remapping: the other widgets come in with the GM of each call and are not
// held here.
void ResultsCard::RemapReferences(const CloneMap& map) {
  map.Remap(notSavedNotice);
  map.Remap(tutorialNotSavedNotice);
}

std::string ResultsCard::Over(float goal, float time) const {
  return F2(goal) + " <color=" + look.overColour + ">(+" + F2(time - goal) + ")</color>";
}

std::string ResultsCard::Under(float goal, float time) const {
  return F2(goal) + " <color=" + look.underColour + ">(" + F2(time - goal) + ")</color>";
}

std::string ResultsCard::Distance(int metres) const {
  return std::to_string(metres) + look.distanceUnit;
}

void ResultsCard::ShowTimeLine(GM& gm, const RunOutcome& o) const {
  if (o.skipped) {
    SetText(gm.endPanelTimer, look.skippedText);
    Place(gm.endPanelTimer, look.skippedTimePosition);
    SetText(gm.skippedRemainingText, std::to_string(o.skipsLeft) + "/" +
                                         std::to_string(SkipAllowance::SKIPS_ALLOWED) + look.skipsLeftSuffix);
    Show(gm.skippedRemainingText, true);
  } else {
    SetText(gm.endPanelTimer, o.mountain == Mountain::endless ? Distance(o.distance) : F2(o.raceTime));
    Place(gm.endPanelTimer, look.timePosition);
    // Hidden again here, since an earlier skipped run may have left it showing.
    Show(gm.skippedRemainingText, false);
  }
}

void ResultsCard::ShowExperience(GM& gm, const RunOutcome& o) const {
  // Points at a pair in look: entry 0 is the reward for finishing, entry 1 the one for gold.
  // Endless runs use the challenge pair.
  const std::string* rewards = look.storyExperience;
  if (o.mountain != Mountain::story) {
    rewards = look.challengeExperience;
  } else if (o.hardRun) {
    rewards = look.hardExperience;
  }
  // The unit is written smaller than the number, in proportion to the screen.
  const int divisor = look.experienceUnitDivisor > 0 ? look.experienceUnitDivisor : 1;
  const std::string unit =
      "<size=" + std::to_string(Screen::height() / divisor) + ">" + look.experienceUnit + "</size>";
  SetText(gm.endPanelReward, rewards[0] + unit);
  SetText(gm.endPanelGoldReward, rewards[1] + unit);
}

void ResultsCard::Dress(GM& gm, const RunOutcome& o) const {
  if (o.mountain == Mountain::story) {
    Tint(gm.endPanelImage, gm.panelColour);
    Tint(gm.endPanelBannerImage, gm.panelColour);
    Tint(gm.endPanelRankBarBacking, gm.panelRankBackingColour);
    const GM::SpriteRef& node = o.hardRun ? gm.hardNode : gm.regularNode;
    Tint(gm.goldIcon, gm.goldColour);
    Tint(gm.goldTargetIcon, gm.goldColour);
    Face(gm.goldIcon, node);
    Face(gm.goldTargetIcon, node);
    PlaceX(gm.endPanelLine1, look.storyLineX);
    SetText(gm.endPanelLine1, look.storyLine);
    Show(gm.challenge1Icon, false);
    return;
  }

  // Challenge and endless share this part; the endless branch below then puts its own node on the
  // three icons.
  Face(gm.goldIcon, gm.challengeNode);
  Face(gm.goldTargetIcon, gm.challengeNode);
  Tint(gm.goldTargetIcon, gm.hardColour);
  PlaceX(gm.endPanelLine1, look.goalLineX);
  Show(gm.challenge1Icon, true);
  Face(gm.challenge1Icon, gm.challengeNode);
  // Levels count from 0, so level 0 reads 1. ShowGoals empties the number again on the endless
  // mountain.
  SetText(gm.endPanelLevelNumber, std::to_string(o.level + 1));
  if (o.mountain == Mountain::endless) {
    Tint(gm.endPanelImage, gm.panelColour);
    Tint(gm.endPanelBannerImage, gm.panelColour);
    Tint(gm.endPanelRankBarBacking, gm.panelRankBackingColour);
    Face(gm.goldIcon, gm.extensionNode);
    Face(gm.goldTargetIcon, gm.extensionNode);
    Face(gm.challenge1Icon, gm.extensionNode);
  } else {
    Tint(gm.endPanelImage, gm.hardPanelColour);
    Tint(gm.endPanelBannerImage, gm.hardPanelColour);
    Tint(gm.endPanelRankBarBacking, gm.hardPanelRankBackingColour);
  }
}

void ResultsCard::ShowGoals(GM& gm, const RunOutcome& o) const {
  Animator* panel = gm.endRunAnimator;
  const float time = o.raceTime;
  // Used only where the gold time was met. A first completion then earns both rewards at once, so
  // it is tested before the first gold.
  const char* reward = o.firstComplete ? "RewardBoth" : o.firstGold ? "RewardGold" : "RewardComplete";

  if (o.mountain == Mountain::endless) {
    const int goldDistance =
        o.hardEndless ? ProgressManager::ENDLESS_HARD_GOLD : ProgressManager::ENDLESS_GOLD;
    const int redDistance = o.hardEndless ? ProgressManager::ENDLESS_HARD_RED : ProgressManager::ENDLESS_RED;
    SetText(gm.endPanelLevelNumber, "");
    SetText(gm.endPanelLine1, Distance(goldDistance));
    SetText(gm.endPanelBest, Distance(redDistance));
    Fire(panel, o.newBest ? "FinishEndlessBest" : "FinishEndless");
    return;
  }

  if (o.mountain == Mountain::challenge) {
    const float easy = o.easyTimeRequired;
    const float gold = o.timeRequired;
    // Tested from slowest to fastest, which relies on easy being the longer time. With easy 50 and
    // gold 40, 55 misses both goals, 45 meets the easy one, and exactly 40 already counts as gold.
    if (time > easy) {
      Fire(panel, "Finish");
      SetText(gm.endPanelLine1, Over(easy, time));
      SetText(gm.endPanelBest, Over(gold, time));
      // What the panel shows as already earned depends on the best time saved for this run.
      if (o.savedBest > 0.0f && o.savedBest < gold) {
        // With easy 50 and gold 40, a saved best of 38 comes here and 45 goes to the next case; 0
        // or 52 fires no reward trigger.
        Fire(panel, "RewardComplete");
      } else if (o.savedBest > 0.0f && o.savedBest < easy) {
        Fire(panel, "RewardNone");
      }
    } else if (time > gold) {
      Tint(gm.goldIcon, gm.goldColour);
      Fire(panel, "FinishGold");
      SetText(gm.endPanelLine1, Under(easy, time));
      SetText(gm.endPanelBest, Over(gold, time));
      Fire(panel, o.firstComplete ? "RewardFinish" : "RewardNone");
    } else {
      Tint(gm.goldIcon, gm.hardColour);
      Fire(panel, "FinishGold");
      SetText(gm.endPanelLevelNumber, std::to_string(o.level + 1));
      SetText(gm.endPanelLine1, Under(easy, time));
      SetText(gm.endPanelBest, Under(gold, time));
      Fire(panel, reward);
    }
    return;
  }

  // A story run has a single goal time, and meeting it exactly counts as gold.
  if (time > o.timeRequired) {
    Fire(panel, "Finish");
    SetText(gm.endPanelBest, Over(o.timeRequired, time));
    Fire(panel, o.firstComplete ? "RewardFinish" : o.goldBefore ? "RewardComplete" : "RewardNone");
  } else {
    Fire(panel, "FinishGold");
    SetText(gm.endPanelLevelNumber, std::to_string(o.level + 1));
    SetText(gm.endPanelBest, Under(o.timeRequired, time));
    Fire(panel, reward);
  }
  // Comes last to replace the line written above: a skipped run shows the bare goal, without a
  // time difference.
  if (o.skipped) SetText(gm.endPanelBest, F2(o.timeRequired));
}

}  // namespace fl

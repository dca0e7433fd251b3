/*
 * Takes a gate from reset to verdict. Update waits for the shadow to cross, then JudgeCrossing
 * asks Judge for the side and passes the result to OnGoodCrossing or OnMiss, which inform GM, the
 * sounds and, for a good crossing, the achievements and saved progress. The passed flag makes a
 * verdict count once; ResetLevel, OnEnable and an Again verdict clear it. Sprite changes go
 * through ShowSprite, which finds its renderer on first use, so ResetLevel does not depend on
 * Start.
 */
#include "race/Pole.h"

#include <glm/glm.hpp>

#include "audio/SoundManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "online/SocialManager.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"
#include "world/MapSpawner.h"
#include "world/ZDepthStatic.h"

namespace fl {

namespace {
// The ground point the gates judge: the skier's shadow, or the skier itself when it has none.
const Transform& ShadowOf(const Player& player) {
  return player.shadow != nullptr ? *player.shadow : player.transform();
}
}  // namespace

// The tolerance moves the edge towards the wrong side. With gx 2 and w 0.25 a red gate's edge is
// 2.25: a shadow at 2.2 is Good, at 2.3 a Miss, at 2.25 Again. A blue gate's edge is 1.75, with
// the sides swapped.
Pole::Judgement Pole::Judge(FlagColour colour, float sx, float gx, float w) {
  switch (colour) {
    case FlagColour::finish:
      return Judgement::Good;
    case FlagColour::red:
      if (sx > gx + w) return Judgement::Miss;
      if (sx < gx + w) return Judgement::Good;
      return Judgement::Again;
    case FlagColour::blue:
      if (sx < gx - w) return Judgement::Miss;
      if (sx > gx - w) return Judgement::Good;
      return Judgement::Again;
  }
  return Judgement::Again;
}

void Pole::Init(float extension) {
  timeExtensionValue = extension;
  ResetLevel();
  if (zDepth_ != nullptr) zDepth_->Refresh();
}

void Pole::ResetLevel() {
  const GM* gm = GM::Instance();
  // Without a GM the level counts as 0, which selects the tutorial look.
  const int level = gm != nullptr ? gm->currentLevel : 0;
  if (level < FIRST_NORMAL_LOOK_LEVEL) {
    defaultSprite = tutSprite;
    downSprite = tutDownSprite;
  } else {
    defaultSprite = normSprite;
    downSprite = normDownSprite;
  }
  passed = false;
  ShowSprite(defaultSprite);
  // Undoes the mirroring of ClipFlag, which would otherwise stay on a reused gate.
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void Pole::ClipFlag() {
  const Player* player = Player::Instance();
  if (player == nullptr) return;
  const glm::vec3 root = player->transform().position();
  // High in the air the skier sails over the flag.
  if (root.y - ShadowOf(*player).position().y >= CLIP_HEIGHT) return;
  const float gx = transform().position().x;
  const float px = root.x;
  SoundManager* sound = SoundManager::Instance();
  // Both colours mirror when the skier is right of the judging edge: with the gate at 0 and a
  // width of 0.25, blue from just above -0.25 and red from just above 0.25. The x tested is the
  // skier's own, not the shadow's.
  if (colour == FlagColour::blue && px > gx - generosityWidth) {
    transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    ShowSprite(downSprite);
    if (sound != nullptr) sound->ClipFlag();
    return;
  }
  if (colour == FlagColour::red && px > gx + generosityWidth) transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  ShowSprite(downSprite);
  if (sound != nullptr) sound->ClipFlag();
}

void Pole::Awake() {
  zDepth_ = gameObject().GetComponent<ZDepthStatic>();
}

void Pole::Start() {
  ShowSprite(defaultSprite);
}

void Pole::OnEnable() {
  ResetLevel();
  if (zDepth_ != nullptr) zDepth_->Refresh();
  passed = false;
  // Chosen at every enable, so a pooled gate follows the mountain now being skied.
  if (colour == FlagColour::finish && finishLine != nullptr) {
    finishLine->SetMaterial(MapSpawner::Current() == Mountain::endless ? endlessLineMat : regualarLineMat);
  }
}

void Pole::Update() {
  if (passed) return;
  const Player* player = Player::Instance();
  if (player == nullptr) return;
  const glm::vec3 shadow = ShadowOf(*player).position();
  // Height falls down the slope: a gate at y -10 is judged once the shadow is below -10.2.
  if (transform().position().y > shadow.y + CROSSING_MARGIN) JudgeCrossing();
}

// Needs a player, which Update has already checked for.
void Pole::JudgeCrossing() {
  const Player* player = Player::Instance();
  const glm::vec3 shadow = ShadowOf(*player).position();
  const glm::vec3 gate = transform().position();
  // Set before the verdict is acted on; the Again case takes it back so that the next Update
  // judges afresh.
  passed = true;
  Judgement judgement = Judge(colour, shadow.x, gate.x, generosityWidth);
  // In the air the skier may still land on the right side: judge again at the landing.
  if (judgement == Judgement::Miss && player->falling) judgement = Judgement::Again;
  // Measured in x and y only. With width 1.4 the reach is 0.7: a shadow 0.5 across and 0.3 below
  // is about 0.58 away and brushes the flag.
  const float shadowDistance = glm::distance(glm::vec2(shadow), glm::vec2(gate));
  switch (judgement) {
    case Judgement::Good:
      OnGoodCrossing(shadowDistance);
      break;
    case Judgement::Miss:
      OnMiss(shadowDistance);
      break;
    case Judgement::Again:
      passed = false;
      break;
  }
}

void Pole::OnGoodCrossing(float shadowDistance) {
  Player* player = Player::Instance();
  GM* gm = GM::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (player == nullptr || gm == nullptr) return;
  if (colour != FlagColour::finish) {
    if (shadowDistance < width * 0.5f) {
      ClipFlag();
      if (SocialManager* social = SocialManager::Instance())
        social->ProgressAchievement(CLIP_ACHIEVEMENT, 1.0f);
    }
    if (player->flagsMatter) {
      gm->PassFlag(*this);
      if (sound != nullptr) sound->PassFlag();
    }
    return;
  }
  // On the endless mountain a finish line extends the time and forgives a missed flag; the run
  // goes on, so nothing below applies.
  if (MapSpawner::Current() == Mountain::endless) {
    player->missedFlag = false;
    gm->PassTimeExtensionLine(timeExtensionValue);
    return;
  }
  // Counted before the obstacle test, so a run that hit something still adds an attempt although
  // it does not finish the race.
  gm->currentGoalAttempts += 1;
  if (player->hitObstacle) return;
  gm->FinishRace();
  if (sound != nullptr) {
    sound->FinishRace();
    sound->SkidToStop();
  }
  // The story event played before this run now counts as seen.
  const CharacterEventManager* events = CharacterEventManager::Instance();
  ProgressManager* progress = ProgressManager::Instance();
  if (events != nullptr && progress != nullptr && events->currentEvent.has_value()) {
    progress->SaveEventData(&*events->currentEvent);
  }
}

void Pole::OnMiss(float shadowDistance) {
  const Player* player = Player::Instance();
  GM* gm = GM::Instance();
  if (player == nullptr || gm == nullptr) return;
  if (shadowDistance < width * 0.5f) ClipFlag();
  const bool red = colour == FlagColour::red;
  if (MapSpawner::Current() == Mountain::endless) {
    gm->MissFlag(red);
    return;
  }
  gm->currentGoalAttempts += 1;
  if (!player->flagsMatter) return;
  gm->MissFlag(red);
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->FailRace();
    sound->SkidToStop();
  }
}

// The finish line's renderer is refused, because the flag's sprite would replace the line's own;
// the first other renderer among the children is used instead. If none is found the pointer stays
// null and the next call searches again.
void Pole::ShowSprite(const SpriteRef& sprite) {
  if (spriteRenderer_ == nullptr) {
    spriteRenderer_ = gameObject().GetComponent<SpriteRenderer>();
    if (spriteRenderer_ == nullptr || spriteRenderer_ == finishLine) {
      spriteRenderer_ = nullptr;
      for (SpriteRenderer* r : gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        if (r != finishLine) {
          spriteRenderer_ = r;
          break;
        }
      }
    }
  }
  if (spriteRenderer_ != nullptr) spriteRenderer_->sprite = sprite;
}

void Pole::RemapReferences(const CloneMap& map) {
  map.Remap(finishLine);
  // The cached pointers are dropped rather than remapped: Awake and ShowSprite look them up again
  // on the copy's own object.
  zDepth_ = nullptr;
  spriteRenderer_ = nullptr;
}

}  // namespace fl

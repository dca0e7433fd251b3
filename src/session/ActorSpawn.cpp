#include "session/ActorSpawn.h"

#include <algorithm>

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectPool.h"
#include "hazards/Helicopter.h"
#include "progress/InventoryManager.h"
#include "skier/Player.h"
#include "story/CharacterEnum.h"
#include "story/CharacterEventManager.h"
#include "story/PlayerAI.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

// Where the hunters come from: the chasers place themselves for each charge, the gunship comes down
// from the upper right as in the final runs, the pursuer waits down the slope.
constexpr glm::vec3 CHASER_FROM{100.0f, 100.0f, 0.0f};
constexpr glm::vec3 GUNSHIP_FROM{20.0f, 20.0f, 0.0f};
constexpr glm::vec3 PURSUER_FROM{12.0f, -60.0f, 0.0f};

// Who the scripted skier plays when the story has no characters of its own: dressed from the
// catalogue, in items that differ from the look every skier starts in.
Character FromCatalogue(int item) {
  Character c;
  const InventoryManager* inventory = InventoryManager::Instance();
  if (inventory == nullptr) return c;
  if (!inventory->hats.empty()) c.hat = inventory->hats[static_cast<size_t>(item) % inventory->hats.size()];
  if (!inventory->bodies.empty())
    c.body = inventory->bodies[static_cast<size_t>(item) % inventory->bodies.size()];
  if (!inventory->gear.empty()) c.gear = inventory->gear[static_cast<size_t>(item) % inventory->gear.size()];
  return c;
}

Character Cast(CharacterEnum who, int catalogueItem) {
  const CharacterEventManager* events = CharacterEventManager::Instance();
  const size_t i = static_cast<size_t>(who);
  if (events != nullptr && events->characterDefs.size() > i) return events->characterDefs[i];
  return FromCatalogue(catalogueItem);
}

void Spawn(SceneObject* original, const glm::vec3& offset, Transform& root) {
  const Player* player = Player::Instance();
  if (original == nullptr || player == nullptr) return;
  ObjectPool::Spawn(original, &root, player->transform().position() + offset,
                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

bool ActorSpawn::Known(std::string_view name) {
  return std::find(std::begin(NAMES), std::end(NAMES), name) != std::end(NAMES);
}

bool ActorSpawn::Place(GameScene& game, const std::string& name) {
  if (!Known(name)) {
    Log::ErrorF(
        "There is no actor \"{}\" to spawn: --spawn takes yeti-charge, yeti-chase, bear, "
        "helicopter-flyover, helicopter-drop, gunship or ai-skier",
        name);
    return false;
  }
  if (MapSpawner::Current() == Mountain::endless) {
    Log::ErrorF("--spawn {} puts an actor on a story or challenge run, not on the endless mountain", name);
    return false;
  }
  name_ = name;
  Transform& slope = game.gameRoot->transform();
  const CharacterTemplates& c = game.characters;
  // The scripted skier's own look when the story's characters are not there to dress it.
  if (PlayerAI* ai = c.skier) {
    const Character gary = Cast(CharacterEnum::GaryPine, 3);
    ai->defaultHat = gary.hat;
    ai->defaultBody = gary.body;
    ai->defaultGear = gary.gear;
  }
  if (name == "yeti-charge") {
    Spawn(c.yetiTemplate, CHASER_FROM, slope);
  } else if (name == "bear") {
    Spawn(c.bearTemplate, CHASER_FROM, slope);
  } else if (name == "yeti-chase") {
    Spawn(c.pursuerTemplate, PURSUER_FROM, slope);
  } else if (name == "gunship") {
    Spawn(c.gunshipTemplate, GUNSHIP_FROM, slope);
  } else if (name == "helicopter-flyover") {
    if (c.helicopter != nullptr) c.helicopter->StartSequence(c.helicopter->FlyOver(true), "FlyOver");
  } else if (name == "helicopter-drop") {
    if (c.helicopter != nullptr) {
      c.helicopter->StartSequence(c.helicopter->FlyInAndDrop(), "FlyInAndDrop");
      waitingForEntrance_ = true;
      HoldStart(true);
    }
  } else if (name == "ai-skier") {
    if (c.skier != nullptr) {
      c.skier->SkiToPlayer(Cast(CharacterEnum::Chuck, 5), false);
      waitingForEntrance_ = true;
      HoldStart(true);
    }
  }
  return true;
}

void ActorSpawn::HoldStart(bool hold) {
  Player* player = Player::Instance();
  if (player == nullptr) return;
  // As a conversation holds the run: the touch that would start it does nothing until it is over.
  player->cantReallyStart = hold;
  player->canStart = !hold;
}

void ActorSpawn::FixedUpdate() {
  if (!waitingForEntrance_) return;
  PlayerAI* ai = PlayerAI::Instance();
  if (ai == nullptr) return;
  // The entrance is over once the scripted skier has skied up and stopped beside the skier.
  if (ai->skiMode != SkiMode::skiToPlayer || !ai->stopSkiing || !ai->stoppedMoving) return;
  waitingForEntrance_ = false;
  HoldStart(false);
  if (name_ == "ai-skier" && !exitStarted_) {
    exitStarted_ = true;
    ai->EatenByYeti();
  }
}

}  // namespace fl

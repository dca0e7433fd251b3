/*
 * Passes the story's requests on to the one scripted skier and the one helicopter. Both are looked
 * up afresh at each call and nothing is kept here, so an actor may come or go between calls.
 * Orders to a missing skier are dropped.
 */
#include "story/StoryActors.h"

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "hazards/Helicopter.h"
#include "skier/Player.h"
#include "story/Character.h"
#include "story/PlayerAI.h"

namespace fl {

namespace {

// A coroutine that ends without waiting, so a caller can wait on a flight whether or not there is
// a helicopter.
Sequence Nothing() {
  co_return;
}

}  // namespace

bool StoryActors::SkierWithin(float distance) {
  const PlayerAI* ai = PlayerAI::Instance();
  const Player* player = Player::Instance();
  if (ai == nullptr || player == nullptr) return false;
  // Strictly less: a skier at exactly the given distance is not within it.
  return glm::distance(ai->transform().position(), player->transform().position()) < distance;
}

void StoryActors::SkiToPlayer(const Character& c) {
  if (PlayerAI* ai = PlayerAI::Instance()) ai->SkiToPlayer(c, false);
}

void StoryActors::ExistWithObject(const Character& c, bool withObject) {
  if (PlayerAI* ai = PlayerAI::Instance()) ai->ExistWithObject(c, withObject);
}

bool StoryActors::SkierStopped() {
  const PlayerAI* ai = PlayerAI::Instance();
  // A missing skier has to count as stopped, or a sequence waiting for it to stop would wait for
  // good.
  return ai == nullptr || ai->stopSkiing;
}

void StoryActors::SkiThroughLevel() {
  if (PlayerAI* ai = PlayerAI::Instance()) ai->SkiThroughLevel();
}

void StoryActors::EatenByYeti() {
  if (PlayerAI* ai = PlayerAI::Instance()) ai->EatenByYeti();
}

void StoryActors::SkiOffRight() {
  if (PlayerAI* ai = PlayerAI::Instance()) ai->SkiOffRight();
}

void StoryActors::Dress(const Character& c) {
  if (PlayerAI* ai = PlayerAI::Instance()) {
    ai->SetHat(c.hat);
    ai->SetBody(c.body);
    ai->SetGear(c.gear);
  }
}

Sequence StoryActors::HelicopterFlyOver(bool startOnLeft) {
  if (Helicopter* heli = Helicopter::Instance()) return heli->FlyOver(startOnLeft);
  return Nothing();
}

Sequence StoryActors::HelicopterFlyInAndDrop() {
  if (Helicopter* heli = Helicopter::Instance()) return heli->FlyInAndDrop();
  return Nothing();
}

}  // namespace fl

#include "world/Obstacle.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "audio/SoundManager.h"
#include "course/ProcGen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "hazards/Bird.h"
#include "hazards/Chaser.h"
#include "online/SocialManager.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "story/EndingManager.h"
#include "world/GameLayers.h"
#include "world/MapSpawner.h"
#include "world/ZDepthStatic.h"

namespace fl {

namespace {

// Patches lie under everything on the slope; an open trap lies on the snow under the skier.
constexpr float PATCH_Z = 1.0f;
constexpr float OPEN_TRAP_Z = 0.5f;
// The birds of a release burst out one after another, from 4 units above the tree upwards.
constexpr float FIRST_BIRD_HEIGHT = 4.0f;
constexpr float BIRD_INTERVAL = 0.2f;
// Birds sit just behind their tree so they appear to come out of its canopy.
constexpr float BIRD_DEPTH_OFFSET = 0.001f;
// How far apart a tree's birds flush: a whole number of units in [5, 10).
constexpr int BIRD_DIST_MIN = 5;
constexpr int BIRD_DIST_END = 10;
// A yeti shaking a tree startles 1 to 3 birds out of it.
constexpr int YETI_BIRDS_MIN = 1;
constexpr int YETI_BIRDS_END = 4;
constexpr int DEER_ACHIEVEMENT = 16;
constexpr float DEER_ACHIEVEMENT_STEP = 10.0f;

bool OnLayer(const Collider2D& c, int layer) {
  return c.gameObject().layer == layer;
}

}  // namespace

void Obstacle::Awake() {
  zDepth = gameObject().GetComponent<ZDepthStatic>();
  box = gameObject().GetComponent<BoxCollider2D>();
}

void Obstacle::RemapReferences(const CloneMap& map) {
  map.Remap(zDepth);
  map.Remap(box);
}

void Obstacle::LieOnTheSnow() {
  if (isDeep || isIcy) Helper2D::SetPosZ(transform(), PATCH_Z);
  if (isTrap) Helper2D::SetPosZ(transform(), OPEN_TRAP_Z);
}

void Obstacle::Start() {
  LieOnTheSnow();
}

void Obstacle::OnEnable() {
  LieOnTheSnow();
  if (isTree) {
    spawning = false;
    // The draws come in this order whenever a tree is placed: the course is laid from one seeded
    // sequence, so a tree's birds are part of the course.
    const int draw = Random::Range(BIRD_DRAW_MIN, BIRD_DRAW_MAX + 1);
    if (draw == 2 || draw == 3) {
      birdNumber = draw;
      birdDist = static_cast<float>(Random::Range(BIRD_DIST_MIN, BIRD_DIST_END));
      if (ProcGen* course = ProcGen::Instance()) {
        std::vector<Obstacle*>& list = course->birdTreeList;
        // A tree taken from its pool again may still be listed from its last place on the slope.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
      }
    } else {
      // A tree back from its pool does not bring the birds of its last place along.
      birdNumber = 0;
      birdDist = 0.0f;
    }
  }
  if (isTrap) ShowTrapSprite(trapSprite1);
}

void Obstacle::OnTriggerEnter(Collider2D& other) {
  if (OnLayer(other, GameLayers::Yeti())) {
    if (isTree) {
      birdNumber = Random::Range(YETI_BIRDS_MIN, YETI_BIRDS_END);
      SendBirds();
    }
    return;
  }
  if (!OnLayer(other, GameLayers::Player())) return;

  Player* player = Player::Instance();
  if (isSolid) {
    if (MapSpawner::Current() == Mountain::endless) {
      // A crash ends an endless run: its results come up before the skier falls.
      if (gameObject().GetComponent<Chaser>() != nullptr) {
        if (EndingManager* endings = EndingManager::Instance()) endings->CrashedIntoBearYetiEndless();
      }
      if (GM* gm = GM::Instance()) gm->FinishRace();
    }
    if (player != nullptr) player->HitObstacle(transform().position(), false);
    SoundManager* sound = SoundManager::Instance();
    if (isDear) {
      if (SocialManager* social = SocialManager::Instance())
        social->ProgressAchievement(DEER_ACHIEVEMENT, DEER_ACHIEVEMENT_STEP);
      if (sound != nullptr) sound->DearCrash();
    } else if (isCliff) {
      if (sound != nullptr) sound->HitCliff();
    } else if (isTrap) {
      SpringTrap();
    } else if (sound != nullptr) {
      sound->Crash();
    }
    if (sound != nullptr) sound->StopSkiing();
    return;
  }
  if (player == nullptr) return;
  // Ice wins over deep snow, even on a patch marked as both.
  if (isIcy) {
    player->onIcyGround = true;
  } else if (isDeep) {
    player->onDeepSnow = true;
  }
}

void Obstacle::OnTriggerExit(Collider2D& other) {
  // Only the skier's own leaving counts: a deer or a yeti crossing the patch says nothing about the
  // snow under the skis.
  if (!OnLayer(other, GameLayers::Player())) return;
  if (!isIcy && !isDeep) return;
  Player* player = Player::Instance();
  if (player == nullptr) return;
  if (isIcy) {
    player->onIcyGround = false;
  } else {
    player->onDeepSnow = false;
  }
}

void Obstacle::SendBirds() {
  if (!isActiveAndEnabled()) return;
  StartSequence(ReleaseBirds(), "ReleaseBirds");
}

Sequence Obstacle::ReleaseBirds() {
  // Marked at once, so the skier coming near does not flush the same birds a second time while the
  // yeti's are still leaving.
  spawning = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->BirdFlutter();
  // The whole flock flies the same way, up or down the slope.
  const int vertDir = Random::Range(0, 2) == 0 ? -1 : 1;
  const int count = birdNumber;
  if (birdTemplate == nullptr && count > 0) Log::Warning("A tree released birds but has no bird to spawn.");
  for (int i = 0; i < count; ++i) {
    if (birdTemplate != nullptr) {
      const glm::vec3 p = transform().position();
      const glm::vec3 at{p.x, p.y + static_cast<float>(i) + FIRST_BIRD_HEIGHT, p.z + BIRD_DEPTH_OFFSET};
      if (SceneObject* bird =
              ObjectPool::Spawn(birdTemplate, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
        if (Bird* b = bird->GetComponent<Bird>()) b->vertDir = vertDir;
      }
    }
    co_await WaitForSeconds{BIRD_INTERVAL};
  }
  birdNumber = 0;
  spawning = false;
}

void Obstacle::SpringTrap() {
  ShowTrapSprite(trapSprite2);
  // Sprung, it holds the skier and sorts with it by height.
  if (zDepth != nullptr) zDepth->Refresh();
  const glm::vec3 p = transform().position();
  if (Player* player = Player::Instance())
    player->transform().SetPosition({p.x, p.y + TRAP_HOLD_OFFSET, 0.0f});
  if (SoundManager* sound = SoundManager::Instance()) sound->BearTrap();
  StopSequence("RearmTrap");
  StartSequence(RearmTrap(), "RearmTrap");
}

Sequence Obstacle::RearmTrap() {
  // The trap stays shut on the skier through the crash and opens again once the skier, put back for
  // the next try, is well clear of it. Only the slope's plane counts: the sprung trap's depth is not
  // the skier's.
  auto skierNear = [this] {
    const Player* player = Player::Instance();
    if (player == nullptr) return false;
    const glm::vec3 a = player->transform().position();
    const glm::vec3 b = transform().position();
    const glm::vec2 d{a.x - b.x, a.y - b.y};
    return glm::dot(d, d) < TRAP_REARM_DISTANCE_SQ;
  };
  while (skierNear()) co_await WaitForNextFrame{};
  ShowTrapSprite(trapSprite1);
  Helper2D::SetPosZ(transform(), OPEN_TRAP_Z);
}

void Obstacle::ShowTrapSprite(const SpriteRef& sprite) {
  if (SpriteRenderer* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

}  // namespace fl

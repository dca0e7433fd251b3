#include "hazards/Deer.h"

#include <cmath>
#include <limits>

#include "audio/SoundManager.h"
#include "course/ProcGen.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "skier/Player.h"
#include "world/CliffController.h"
#include "world/RecycleOnLeaveScreen.h"

namespace fl {

namespace {

// The deer looks up once the skier is this close above it, and bolts at the second distance.
constexpr float STARE_DISTANCE = 16.0f;
constexpr float FLEE_DISTANCE = 9.0f;
// Its running speed across the slope, units per second, and how far it runs before it stops.
constexpr float FLEE_SPEED = 8.0f;
constexpr float FLEE_RUN = 40.0f;
// Snow kicked up as it leaps away, and with each stride.
constexpr int FLEE_PARTICLES = 20;
constexpr int STRIDE_PARTICLES = 10;
// The gallop fades out over this distance from the skier.
constexpr float GALLOP_HEARING = 20.0f;
// A cliff band this close (in y) leaves no room for a deer on the endless mountain.
constexpr float CLIFF_CLEARANCE = 10.0f;
// Where things out of play wait.
constexpr glm::vec2 PARKED{100.0f, 100.0f};

// The four hooves of one stride, ahead of the deer in its running direction.
constexpr glm::vec2 STRIDE_PRINTS[] = {{0.1f, 0.1f}, {0.6f, 0.1f}, {0.3f, 0.3f}, {0.8f, 0.3f}};
// The walk in from the tree line leaves one print a unit, on alternate sides.
constexpr glm::vec2 TRAIL_PRINT_A{-0.2f, 0.3f};
constexpr glm::vec2 TRAIL_PRINT_B{0.0f, 0.1f};

}  // namespace

Deer::Deer() {
  // The running clip calls it at each stride.
  RegisterInvokable<&Deer::CreateFootPrint>("CreateFootPrint");
}

void Deer::RestartDeer(glm::vec2 pos, glm::vec2 startPos, int newDir) {
  spawnPos = pos;
  spawnStartPos = startPos;
  dir = newDir;
  RestartDeer();
}

void Deer::RestartDeer() {
  RecyclePrints();
  if (anim != nullptr) anim->SetTrigger("Restart");
  transform().SetPosition({spawnPos.x, spawnPos.y, 0.0f});
  currentState = GRAZING;
  xVelocity = 0.0f;
  // The picture faces left; a deer that will run right is mirrored.
  glm::vec3 scale = transform().localScale();
  scale.x = dir == 1 ? -1.0f : 1.0f;
  transform().SetLocalScale(scale);

  if (spawnPos.x == spawnStartPos.x) return;
  const float span = std::fabs(spawnPos.x - spawnStartPos.x);
  for (int b = 0; static_cast<float>(b) < span; ++b) {
    const float x = spawnPos.x - static_cast<float>(b) * static_cast<float>(dir);
    const glm::vec2 side = b % 2 == 0 ? TRAIL_PRINT_A : TRAIL_PRINT_B;
    SpawnPrint({x + side.x, spawnPos.y + side.y, 0.0f}, nullptr);
  }
}

void Deer::CliffCheck() {
  ProcGen* course = ProcGen::Instance();
  if (course == nullptr) return;
  for (const CliffController* cliff : course->cliffList) {
    if (cliff == nullptr) continue;
    if (std::fabs(cliff->transform().position().y - spawnPos.y) < CLIFF_CLEARANCE) {
      spawnPos = PARKED;
      spawnStartPos = PARKED;
      RestartDeer();
      return;
    }
  }
}

void Deer::RecycleDeer() {
  RecyclePrints();
  ObjectPool::Recycle(gameObject());
}

void Deer::CreateFootPrint() {
  const glm::vec3 here = transform().position();
  if (Player* player = Player::Instance()) {
    const glm::vec3 skier = player->transform().position();
    const float distance = glm::distance(glm::vec2(here), glm::vec2(skier));
    // Beyond hearing the mapping goes below zero: a far deer is silent, not inverted.
    const float volume = std::fmax(Helper2D::Map(distance, 0.0f, GALLOP_HEARING, 1.0f, 0.0f), 0.0f);
    if (SoundManager* sound = SoundManager::Instance()) sound->DearGallop(volume);
  }
  const glm::vec3 printScale{1.0f, 1.0f, 0.0f};
  for (const glm::vec2& hoof : STRIDE_PRINTS) {
    SpawnPrint({here.x + hoof.x * static_cast<float>(dir), here.y + hoof.y, 0.0f}, &printScale);
  }
  if (landingParticles != nullptr) landingParticles->Emit(STRIDE_PARTICLES);
}

void Deer::FixedUpdate() {
  if (xVelocity != 0.0f) {
    transform().Translate({xVelocity * Time::fixedDeltaTime() * static_cast<float>(dir), 0.0f, 0.0f});
  }
  const glm::vec3 here = transform().position();
  // One change per step: a skier who arrives close enough to make it bolt still sees it stare first.
  switch (currentState) {
    case GRAZING:
      if (SkierAbove() < STARE_DISTANCE) {
        Trigger("StartStare");
        currentState = STARING;
      }
      break;
    case STARING:
      if (SkierAbove() < FLEE_DISTANCE) {
        Trigger("StartFlee");
        currentState = FLEEING;
        xVelocity = FLEE_SPEED;
        if (landingParticles != nullptr) landingParticles->Emit(FLEE_PARTICLES);
      }
      break;
    case FLEEING:
      if (std::fabs(here.x - spawnPos.x) > FLEE_RUN) {
        Trigger("Restart");
        xVelocity = 0.0f;
        currentState = DONE;
      }
      break;
    default:
      break;
  }
  // The slope only ever scrolls up: prints this far above the view have been passed for good and go
  // back to their pool for the deer still ahead, so a run with many deer bolting does not keep making
  // new ones.
  if (!FPList.empty()) {
    if (const Camera* camera = Camera::main();
        camera != nullptr && here.y - camera->transform().position().y > RecycleOnLeaveScreen::LEAVE_DISTANCE)
      RecyclePrints();
  }
}

void Deer::RemapReferences(const CloneMap& map) {
  map.Remap(anim);
  map.Remap(landingParticles);
  map.Remap(footPrintTemplate);
  // A copy starts with no prints of its own.
  FPList.clear();
}

float Deer::SkierAbove() const {
  const Player* player = Player::Instance();
  if (player == nullptr) return std::numeric_limits<float>::infinity();
  return player->transform().position().y - transform().position().y;
}

void Deer::Trigger(const char* name) {
  if (anim != nullptr) anim->SetTrigger(name);
}

void Deer::SpawnPrint(glm::vec3 position, const glm::vec3* localScale) {
  if (footPrintTemplate == nullptr) {
    Log::WarningF("Deer \"{}\" has no hoof print to leave.", gameObject().name());
    return;
  }
  // The prints lie on the slope beside the deer, not on it: they stay where it stepped.
  SceneObject* print = ObjectPool::Spawn(footPrintTemplate, transform().parent(), glm::vec3(0.0f),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (print == nullptr) return;
  print->transform().SetPosition(position);
  if (localScale != nullptr) print->transform().SetLocalScale(*localScale);
  FPList.push_back(print);
}

void Deer::RecyclePrints() {
  for (SceneObject* print : FPList) {
    if (print != nullptr && !print->destroyed()) ObjectPool::Recycle(*print);
  }
  FPList.clear();
}

}  // namespace fl

#include "hazards/Chaser.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "course/ProcGen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "hazards/ActorLog.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "story/EndingManager.h"
#include "world/CliffController.h"
#include "world/GameLayers.h"
#include "world/MapSpawner.h"
#include "world/RecycleOnLeaveScreen.h"

namespace fl {

namespace {

// A story or challenge charge speeds up and leads less as the run goes on, and aims more exactly.
constexpr float CHARGE_SPEED = 16.0f;
constexpr float CHARGE_SPEED_GAIN = 0.25f;  // per second of the run
constexpr float CHARGE_LEAD = 1.5f;
constexpr float CHARGE_LEAD_FALL = 50.0f;  // seconds for the lead to fall by one
constexpr float MIN_LEAD = 1.0f;
constexpr float JITTER_TIME = 50.0f;
constexpr float JITTER_DIVISOR = 20.0f;
// The endless mountain's charges are all alike.
constexpr float ENDLESS_SPEED = 17.0f;
constexpr float ENDLESS_LEAD = 2.2f;
constexpr float ENDLESS_JITTER = 1.5f;
// On the endless mountain the chaser waits until the skier is this far down, and holds back while the
// next hunter is coming.
constexpr float ENDLESS_START_Y = -40.0f;
constexpr float CRAZY_HOLD_BACK = 8.0f;
// After the crossing the chaser runs on for a gap drawn from this range past its lead.
constexpr float GAP_MIN = 0.2f;
constexpr float GAP_MAX = 2.2f;
constexpr float CHARGE_ANIM_SPEED = 10.0f;
// A pursuer below the skier and more than this far to the side aims under the body, so it comes up at it
// from below instead of running across the slope above.
constexpr float SIDE_APPROACH = 3.0f;
constexpr float BELOW_AIM = 5.0f;
// The pursuit turns twice as hard across the slope as along it.
constexpr float ACROSS_GAIN = 2.0f;
constexpr float STEP_RATE = 60.0f;
// The sprite turns round at most this often.
constexpr float TURN_SECONDS = 1.0f;
// A pursuer left behind comes back this far to one side and this far below the skier.
constexpr float RETURN_SIDE = 10.0f;
constexpr int RETURN_BELOW_MIN = -79;
constexpr int RETURN_BELOW_END = -39;
// The final run's hunter outruns any skier across the slope by this much, and pounces from this close.
constexpr float RELENTLESS_GAIN = 6.0f;
constexpr float POUNCE_SIDE = 1.2f;
// Close enough to the body to have caught it.
constexpr float CAUGHT_DISTANCE = 1.0f;
// Roars: the shake and how long it lasts.
constexpr float ROAR_SHAKE = 0.225f;
constexpr float GAME_OVER_SHAKE = 0.125f;
constexpr float SHAKE_FREQUENCY = 0.01f;
// Footsteps are heard within these distances: a step alone, and a step with its prints.
constexpr float STEP_HEARING = 20.0f;
constexpr float PRINT_HEARING = 50.0f;
// The feet of a yeti fall wide apart; a bear's close together.
constexpr float YETI_STANCE = 1.0f;
constexpr float BEAR_STANCE = 0.1f;
constexpr float PRINT_STAGGER = 0.15f;
constexpr glm::vec3 PRINT_SCALE{2.0f, 2.0f, 0.0f};
constexpr float PRINT_Z = 1.0f;
constexpr int YETI_BURST = 20;
constexpr int BEAR_BURST = 10;

Player* Skier() {
  return Player::Instance();
}

bool SkierDead() {
  const CameraRig* rig = CameraRig::Instance();
  return rig != nullptr && rig->targetDead;
}

void Shake(float intensity, float frequency) {
  if (CameraRig* rig = CameraRig::Instance()) rig->SetShake(intensity, frequency);
}

}  // namespace

Chaser::Chaser() {
  RegisterInvokable<&Chaser::CreateFootPrint>("CreateFootPrint");
  RegisterInvokable<&Chaser::FootstepSoundOnly>("FootstepSoundOnly");
}

Chaser::ChargePlan Chaser::PlanFor(float raceTime, bool endless) {
  if (endless) return {ENDLESS_SPEED, ENDLESS_LEAD, ENDLESS_JITTER};
  const float t = raceTime;
  return {CHARGE_SPEED + CHARGE_SPEED_GAIN * t, std::max(MIN_LEAD, CHARGE_LEAD - t / CHARGE_LEAD_FALL),
          std::max(0.0f, JITTER_TIME - t) / JITTER_DIVISOR};
}

void Chaser::OnEnable() {
  // A chaser taken from its pool starts afresh.
  crossCharging = false;
  isChasing = false;
  velocity = glm::vec2(0.0f);
  chargeVelocity = glm::vec2(0.0f);
  if (treeFinder != nullptr) treeFinder->SetActive(false);
  SetSpeed(0.0f);
}

void Chaser::FixedUpdate() {
  const Player* player = Skier();
  if (player == nullptr) return;
  const Mountain mountain = MapSpawner::Current();
  const EndingManager* endings = EndingManager::Instance();
  const bool crashedIntoBear = endings != nullptr && endings->crashedIntoBear;
  if (SkierDead() && !crossCharging && (mountain != Mountain::endless || crashedIntoBear)) {
    Pursue(Time::fixedDeltaTime());
  } else if (mountain != Mountain::endless) {
    const GM* gm = GM::Instance();
    if (!crossCharging && gm != nullptr && gm->raceTime > FIRST_CHARGE_TIME) StartCrossCharge();
  } else if (!crossCharging) {
    const GM* gm = GM::Instance();
    const bool complete = gm != nullptr && gm->raceComplete;
    if (player->transform().position().y < ENDLESS_START_Y && !SkierDead() && !complete) StartCrossCharge();
  }

  // Prints far above the view have been passed for good: back to their pool for the charges ahead.
  if (!FPList.empty()) {
    if (const Camera* camera = Camera::main()) {
      const float top =
          camera->transform().position().y + camera->orthographicSize + RecycleOnLeaveScreen::LEAVE_DISTANCE;
      size_t kept = 0;
      for (SceneObject* print : FPList) {
        if (print == nullptr || print->destroyed()) continue;
        if (print->transform().position().y > top) {
          ObjectPool::Recycle(*print);
        } else {
          FPList[kept++] = print;
        }
      }
      FPList.resize(kept);
    }
  }
}

void Chaser::StartCrossCharge() {
  if (Player* player = Skier()) player->flagsMatter = false;
  // Set at once, so the next charge starts on the first step after this one ends.
  crossCharging = true;
  StartSequence(CrossCharge(), "CrossCharge");
}

Sequence Chaser::CrossCharge() {
  Player* player = Skier();
  GM* gm = GM::Instance();
  if (player == nullptr) {
    crossCharging = false;
    co_return;
  }
  const bool endless = MapSpawner::Current() == Mountain::endless;
  const ChargePlan plan = PlanFor(gm != nullptr ? gm->raceTime : 0.0f, endless);
  const float a = plan.lead;
  float j = Random::Range(0.0f, 1.0f) * plan.jitterRange;
  const glm::vec3 skier = player->transform().position();
  const glm::vec2 p = glm::vec2(skier) + a * player->velocity * player->boost;
  // The final run's hunter does not miss: it runs on the skier's own line, faster than the skier can
  // get out of its way.
  const EndingManager* hunt = EndingManager::Instance();
  const bool relentless = hunt != nullptr && hunt->FinalHunt(gameObject());
  float v = plan.speed;
  if (relentless) {
    j = 0.0f;
    v = std::max(v, glm::length(player->velocity * player->boost) + RELENTLESS_GAIN);
  }
  chargeDir = -chargeDir;

  bool fake = false;
  if (const ProcGen* course = ProcGen::Instance()) {
    for (const CliffController* cliff : course->cliffList) {
      if (cliff != nullptr && std::fabs(cliff->transform().position().y - (p.y + j)) < CLIFF_CLEARANCE) {
        fake = true;
        break;
      }
    }
  }
  if (endless) {
    const EndingManager* endings = EndingManager::Instance();
    if (endings != nullptr && endings->crazyEndlessTimer <= CRAZY_HOLD_BACK) fake = true;
  }
  if (fake) {
    crossCharging = true;
    co_await WaitForSeconds{FAKE_CHARGE_SECONDS};
    crossCharging = false;
    co_return;
  }

  StartSequence(Roar(), "Roar");
  const float dir = static_cast<float>(chargeDir);
  transform().SetPosition({p.x - a * v * dir, p.y + j, 0.0f});
  crossCharging = true;
  Face(transform().position().x < skier.x);
  SetSpeed(CHARGE_ANIM_SPEED);
  chargeVelocity = {v * dir, 0.0f};
  const float g = Random::Range(a + GAP_MIN, a + GAP_MAX);
  ActorLog::Tell("chaser", "charge");

  for (;;) {
    co_await WaitForNextFrame{};
    const Player* now = Skier();
    if (now == nullptr || SkierDead()) break;
    if (std::fabs(transform().position().x - now->transform().position().x) >= g * v) break;
    transform().Translate({v * dir * Time::deltaTime(), 0.0f, 0.0f});
    if (relentless) Helper2D::SetPosY(transform(), now->transform().position().y);
  }
  SetSpeed(0.0f);
  chargeVelocity = glm::vec2(0.0f);
  crossCharging = false;
}

void Chaser::Pursue(float dt) {
  Player* player = Skier();
  if (player == nullptr) return;
  const glm::vec3 skier = player->transform().position();
  glm::vec3 here = transform().position();
  if (skier.y - here.y < NOTICE_DISTANCE && !isChasing && !skierFinished) {
    player->flagsMatter = false;
    isChasing = true;
    StartSequence(Roar(), "Roar");
  }
  if (isChasing) {
    glm::vec2 aim(skier);
    if (here.y < skier.y && std::fabs(here.x - skier.x) > SIDE_APPROACH) aim.y -= BELOW_AIM;
    const glm::vec2 to = aim - glm::vec2(here);
    const float length = glm::length(to);
    const glm::vec2 d = length < 0.00001f ? glm::vec2(0.0f) : to / length;
    velocity += glm::vec2(d.x * ACROSS_GAIN, d.y) * PURSUIT_ACCELERATION * STEP_RATE * dt;
    if (glm::length(velocity) > PURSUIT_SPEED) velocity = glm::normalize(velocity) * PURSUIT_SPEED;
    dirChangeTimer -= dt;
    if (dirChangeTimer < 0.0f) {
      const float before = transform().localScale().x;
      Face(d.x > 0.0f);
      if (transform().localScale().x != before) dirChangeTimer = TURN_SECONDS;
    }
    transform().Translate({velocity.x * dt, velocity.y * dt, 0.0f});
    SetSpeed(glm::length(velocity));
    here = transform().position();
    if (!skierFinished && glm::distance(glm::vec2(here), glm::vec2(skier)) < CAUGHT_DISTANCE) {
      // Told once: the ending takes it from here.
      skierFinished = true;
      ActorLog::Tell("chaser", "caught");
    }
  }
  if (here.y - skier.y > NOTICE_DISTANCE) {
    const float side = static_cast<float>(Random::Range(0, 2));
    const float below = static_cast<float>(Random::Range(RETURN_BELOW_MIN, RETURN_BELOW_END));
    transform().SetPosition({skier.x + RETURN_SIDE - 2.0f * RETURN_SIDE * side, skier.y + below, 0.0f});
    isChasing = false;
    SetSpeed(0.0f);
  }
}

Sequence Chaser::Roar() {
  if (treeFinder != nullptr) treeFinder->SetActive(true);
  if (SoundManager* sound = SoundManager::Instance()) sound->Roar(-1);
  ActorLog::Tell("chaser", "roar");
  Shake(ROAR_SHAKE, SHAKE_FREQUENCY);
  co_await WaitForSeconds{1.0f};
  Shake(0.0f, 0.0f);
  if (treeFinder != nullptr) treeFinder->SetActive(false);
}

Sequence Chaser::GameOverRoar() {
  SetSpeed(0.0f);
  if (anim != nullptr) anim->SetBool("Roar", true);
  if (Player* player = Skier()) player->StartSequence(player->Bleed(), "Bleed");
  if (SoundManager* sound = SoundManager::Instance()) sound->Roar(0);
  ActorLog::Tell("chaser", "roar");
  co_await WaitForSeconds{0.1f};
  Shake(GAME_OVER_SHAKE, SHAKE_FREQUENCY);
  co_await WaitForSeconds{1.0f};
  Shake(0.0f, 0.0f);
  if (anim != nullptr) anim->SetBool("Roar", false);
  co_await WaitForSeconds{0.4f};
  Shake(ROAR_SHAKE, SHAKE_FREQUENCY);
  co_await WaitForSeconds{2.0f};
  Shake(0.0f, 0.0f);
}

void Chaser::Pounce() {
  Player* player = Skier();
  if (player == nullptr || player->hitObstacle) return;
  StopSequence("CrossCharge");
  crossCharging = false;
  chargeVelocity = glm::vec2(0.0f);
  SetSpeed(0.0f);
  // From the side its last charge came from, facing the skier.
  const glm::vec3 s = player->transform().position();
  const float side = static_cast<float>(chargeDir);
  transform().SetPosition({s.x - side * POUNCE_SIDE, s.y, 0.0f});
  Face(side > 0.0f);
  StartSequence(Roar(), "Roar");
  ActorLog::Tell("chaser", "pounce");
  player->flagsMatter = false;
  player->HitObstacle(transform().position(), false);
}

void Chaser::FootstepSoundOnly() {
  const Player* player = Skier();
  if (player == nullptr) return;
  const float d = glm::distance(glm::vec2(transform().position()), glm::vec2(player->transform().position()));
  // Beyond hearing the mapping goes below zero: a far chaser is silent.
  if (SoundManager* sound = SoundManager::Instance())
    sound->YetiFootstep(std::max(0.0f, Helper2D::Map(d, 0.0f, STEP_HEARING, 1.0f, 0.0f)));
}

void Chaser::CreateFootPrint() {
  const glm::vec3 here = transform().position();
  if (const Player* player = Skier()) {
    const float d = glm::distance(glm::vec2(here), glm::vec2(player->transform().position()));
    if (SoundManager* sound = SoundManager::Instance())
      sound->YetiFootstep(std::max(0.0f, Helper2D::Map(d, 0.0f, PRINT_HEARING, 1.0f, 0.0f)));
  }
  const float s = isYeti ? YETI_STANCE : BEAR_STANCE;
  SpawnPrint({here.x + s, here.y - PRINT_STAGGER, PRINT_Z});
  SpawnPrint({here.x - s, here.y + PRINT_STAGGER, PRINT_Z});
  if (landingParticles != nullptr) landingParticles->Emit(isYeti ? YETI_BURST : BEAR_BURST);
}

void Chaser::SpawnPrint(glm::vec3 position) {
  if (footPrintTemplate == nullptr) return;
  // The prints stay where the feet fell, on the slope rather than on the chaser.
  SceneObject* print = ObjectPool::Spawn(footPrintTemplate, transform().parent(), glm::vec3(0.0f),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (print == nullptr) return;
  print->transform().SetPosition(position);
  print->transform().SetLocalScale(PRINT_SCALE);
  FPList.push_back(print);
}

void Chaser::RecycleFP() {
  for (SceneObject* print : FPList) {
    if (print != nullptr && !print->destroyed()) ObjectPool::Recycle(*print);
  }
  FPList.clear();
  // Every print the template ever made, including any a copy of this chaser left.
  if (footPrintTemplate != nullptr && ObjectPool::HasPool(*footPrintTemplate))
    ObjectPool::RecycleAll(*footPrintTemplate);
}

void Chaser::OnTriggerEnter(Collider2D& other) {
  // The obstacle on this object brings the skier down; this only tells of it.
  if (other.gameObject().layer != GameLayers::Player()) return;
  ActorLog::Tell("chaser", "hit");
}

void Chaser::SetSpeed(float speed) {
  if (anim != nullptr) anim->SetFloat("Speed", speed);
}

void Chaser::Face(bool right) {
  // The picture faces left; mirrored it faces right.
  glm::vec3 scale = transform().localScale();
  scale.x = right ? -1.0f : 1.0f;
  transform().SetLocalScale(scale);
}

void Chaser::RemapReferences(const CloneMap& map) {
  map.Remap(anim);
  map.Remap(mouthTransform);
  map.Remap(footPrintTemplate);
  map.Remap(treeFinder);
  map.Remap(landingParticles);
  FPList.clear();
}

}  // namespace fl

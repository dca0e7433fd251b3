#include "hazards/Targeter.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Auto.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "hazards/ActorLog.h"
#include "hazards/Bullet.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "story/EndingManager.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

constexpr float SHOT_ACCELERATION = 22.0f;
constexpr float SHOT_SPEED = 30.0f;
constexpr float ENDLESS_ACCELERATION = 29.0f;
constexpr float ENDLESS_SPEED = 24.0f;
constexpr float ACCELERATION = 25.0f;
constexpr float ACCELERATION_GAIN = 0.125f;  // per second of the run
constexpr float SPEED = 20.0f;
constexpr float SPEED_TIME = 5.0f;  // seconds of the run per unit of speed gained
// The gunship brakes harder climbing up the slope than going down it.
constexpr float DRAG_UP = 20.0f;
constexpr float DRAG_DOWN = 10.0f;
// On the hard endless mountain the gunship holds back to the origin while the next hunter comes.
constexpr float CRAZY_HOLD_BACK = 8.0f;
// Seconds between shots, and before the crosshair comes back after one.
constexpr float SHOT_COOLDOWN = 3.0f;
constexpr float ENDLESS_SHOT_COOLDOWN = 1.5f;
constexpr float AIM_COOLDOWN = 5.0f;
constexpr float ENDLESS_AIM_COOLDOWN = 2.5f;
// The crosshair closes this share of its distance per second, more as the run goes on.
constexpr float CROSSHAIR_RATE = 5.0f;
constexpr float CROSSHAIR_RATE_TIME = 10.0f;
// A shot's wait: less as the run goes on.
constexpr float SHOT_WAIT = 0.6f;
constexpr float SHOT_WAIT_TIME = 50.0f;
constexpr int MISS_BURST = 40;
constexpr float MISS_FREEZE = 0.2f;
constexpr float MISS_BLINK = 0.4f;
// After the hit the gunship settles beside the body.
constexpr glm::vec2 BESIDE_BODY{1.8f, 0.0f};
constexpr float AFTER_HIT = 3.0f;
// The final scene: the rope drops, the agent slides down it and walks to the body.
constexpr float ROPE_SIDE = -0.4f;
constexpr float ROPE_DROP = 0.3f;
constexpr float ROPE_WAIT = 0.5f;
constexpr float ZIPLINE = 0.6f;
constexpr float AGENT_WAIT = 1.0f;
constexpr float AGENT_WALK = 0.5f;
constexpr float AGENT_BESIDE = 1.3f;
constexpr float BODY_LIFT = 5.0f;
// The body's centre is held this far below the top edge of the view, so all of it is seen.
constexpr float BODY_BELOW_TOP = 2.0f;

bool SkierDead() {
  const CameraRig* rig = CameraRig::Instance();
  return rig != nullptr && rig->targetDead;
}

float RaceTime() {
  const GM* gm = GM::Instance();
  return gm != nullptr ? gm->raceTime : 0.0f;
}

float ViewTop(float fallback) {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return fallback;
  const Bounds b = Helper2D::OrthographicBounds(*camera);
  return b.center.y + b.extents.y;
}

}  // namespace

float Targeter::ShadowAngle(float velocityX) {
  return Helper2D::Map(velocityX, 10.0f, -10.0f, 85.0f, 95.0f);
}

float Targeter::ShotDelay(float raceTime, bool endless) {
  return endless ? SHOT_WAIT : std::max(SHOT_WAIT - raceTime / SHOT_WAIT_TIME, 0.0f);
}

void Targeter::OnEnable() {
  // A gunship taken from its pool hunts afresh.
  velocity = glm::vec2(0.0f);
  shadowTargetOffset = {5.0f, 15.0f};
  firing = false;
  firingCooldown = AIM_COOLDOWN;
  playerShot = false;
  pursuitStarted = false;
  fatalShot_ = false;
  SetCrosshairActive(false);
  ShowCrosshairSprite(true);
  crosshairAt_ = glm::vec2(transform().position());
  if (rope != nullptr) rope->gameObject().SetActive(false);
  if (agent != nullptr) agent->gameObject().SetActive(false);
}

glm::vec2 Targeter::SkierCentre() const {
  const Player* p = Player::Instance();
  return p != nullptr ? glm::vec2(p->transform().position()) : glm::vec2(0.0f);
}

bool Targeter::CrazyEndless() const {
  const EndingManager* endings = EndingManager::Instance();
  return endless_ && endings != nullptr && endings->crazyEndlessTimer < CRAZY_HOLD_BACK;
}

bool Targeter::CrosshairActive() const {
  return target != nullptr && target->gameObject().activeSelf();
}

void Targeter::SetCrosshairActive(bool on) {
  if (target != nullptr) target->gameObject().SetActive(on);
}

void Targeter::ShowCrosshairSprite(bool on) {
  if (target == nullptr) return;
  if (auto* sprite = target->gameObject().GetComponent<SpriteRenderer>()) sprite->SetEnabled(on);
}

void Targeter::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  endless_ = MapSpawner::Current() == Mountain::endless;
  GM* gm = GM::Instance();
  Player* player = Player::Instance();
  const float t = RaceTime();
  if (!pursuitStarted && gm != nullptr && gm->raceStarted) {
    if (SoundManager* sound = SoundManager::Instance()) sound->StartHelicopter(5.0f);
    pursuitStarted = true;
    shadowTargetOffset = {5.0f, 0.0f};
    if (player != nullptr) player->flagsMatter = false;
  }

  if (playerShot) {
    acceleration = SHOT_ACCELERATION;
    maxSpeed = SHOT_SPEED;
  } else if (endless_) {
    acceleration = ENDLESS_ACCELERATION;
    maxSpeed = ENDLESS_SPEED;
  } else {
    acceleration = ACCELERATION + ACCELERATION_GAIN * t;
    maxSpeed = SPEED + t / SPEED_TIME;
  }

  const bool crazy = CrazyEndless();
  const glm::vec2 aim = crazy ? glm::vec2(0.0f) : SkierCentre() + shadowTargetOffset;
  const glm::vec2 here(transform().position());
  const glm::vec2 to = aim - here;
  const float length = glm::length(to);
  const glm::vec2 d = length < 0.00001f ? glm::vec2(0.0f) : to / length;
  velocity += d * acceleration * dt;
  if (const float speed = glm::length(velocity); speed > 0.0f)
    velocity -= velocity / speed * dt * (velocity.y > 0.0f ? DRAG_UP : DRAG_DOWN);
  if (shadow != nullptr) Helper2D::SetLocalEulerZ(*shadow, ShadowAngle(velocity.x));
  if (glm::length(velocity) > maxSpeed) velocity = glm::normalize(velocity) * maxSpeed;
  transform().Translate({velocity.x * dt, velocity.y * dt, 0.0f});

  // A gunship never fires at a skier who has not set off yet.
  firingCooldown -= dt;
  const bool endlessOver = endless_ && gm != nullptr && gm->raceComplete;
  if (pursuitStarted && firingCooldown < 0.0f && !playerShot && !endlessOver) {
    const bool active = CrosshairActive();
    if (active && glm::distance(crosshairAt_, SkierCentre()) < ON_TARGET) {
      StartSequence(Shot(false), "Shot");
      firingCooldown = endless_ ? ENDLESS_SHOT_COOLDOWN : SHOT_COOLDOWN;
    } else if (!active) {
      SetCrosshairActive(true);
      crosshairAt_ = glm::vec2(target != nullptr ? target->position() : transform().position());
      firingCooldown = endless_ ? ENDLESS_AIM_COOLDOWN : AIM_COOLDOWN;
    }
  }

  if (firing) {
    crosshairAt_ = firingPosition;
  } else {
    glm::vec2 goal = crazy ? glm::vec2(0.0f) : SkierCentre();
    const float f =
        std::clamp(endless_ && !crazy ? dt * CROSSHAIR_RATE : dt * (t / CROSSHAIR_RATE_TIME + CROSSHAIR_RATE),
                   0.0f, 1.0f);
    // The final run's gunship leads its aim by what the crosshair would lag behind a skier going
    // straight on, so it sits on the skier and a shot can come at any moment.
    const EndingManager* hunt = EndingManager::Instance();
    if (player != nullptr && f > 0.0f && hunt != nullptr && hunt->FinalHunt(gameObject()))
      goal += player->velocity * player->boost * dt * (1.0f + 1.0f / f);
    crosshairAt_ += (goal - crosshairAt_) * f;
  }
  if (target != nullptr) target->SetPosition({crosshairAt_.x, crosshairAt_.y, 0.0f});
}

void Targeter::LateUpdate() {
  // The gunship in the air stays at the top of the view, above its shadow.
  if (body == nullptr) return;
  const glm::vec3 here = transform().position();
  body->SetPosition({here.x, ViewTop(here.y) - BODY_BELOW_TOP, here.z - BODY_LIFT});
  // It flies the way its shadow points.
  if (shadow != nullptr) body->SetLocalRotation(shadow->localRotation());
}

void Targeter::Tracer() {
  if (bulletTemplate == nullptr || body == nullptr) return;
  const glm::vec3 from = body->position();
  const glm::vec2 to = crosshairAt_ - glm::vec2(from);
  const float distance = glm::length(to);
  if (distance < 0.001f) return;
  const float angle = glm::degrees(std::atan2(to.y, to.x)) - 90.0f;
  SceneObject* made = ObjectPool::Spawn(bulletTemplate, transform().parent(), {from.x, from.y, 0.0f},
                                        glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
  if (made == nullptr) return;
  if (auto* bullet = made->GetComponent<Bullet>()) bullet->shootDistance = distance;
}

void Targeter::FatalShot() {
  if (playerShot || fatalShot_) return;
  fatalShot_ = true;
  crosshairAt_ = SkierCentre();
  firing = false;
  SetCrosshairActive(true);
  ShowCrosshairSprite(true);
  if (target != nullptr) target->SetPosition({crosshairAt_.x, crosshairAt_.y, 0.0f});
  StopSequence("Shot");
  StartSequence(Shot(true), "Shot");
}

Sequence Targeter::Shot(bool sure) {
  if (!sure) co_await WaitForSeconds{ShotDelay(RaceTime(), endless_)};
  SoundManager* sound = SoundManager::Instance();
  if (sound != nullptr) sound->GunShot();
  ActorLog::Tell("gunship", "fire");
  Tracer();
  Player* player = Player::Instance();
  if (player != nullptr && (sure || glm::distance(crosshairAt_, SkierCentre()) < ON_TARGET)) {
    ActorLog::Tell("gunship", "hit");
    if (endless_) {
      if (GM* gm = GM::Instance()) gm->FinishRace();
    }
    player->StartSequence(player->Bleed(), "Bleed");
    player->HitObstacle(transform().position(), SkierDead());
    if (sound != nullptr) sound->StopSkiing();
    playerShot = true;
    SetCrosshairActive(false);
    shadowTargetOffset = BESIDE_BODY;
    co_await WaitForSeconds{AFTER_HIT};
    co_await FinalScene();
    co_return;
  }
  if (fireParticles != nullptr) {
    fireParticles->transform().SetPosition({crosshairAt_.x, crosshairAt_.y, 0.0f});
    fireParticles->Emit(MISS_BURST);
  }
  firing = true;
  firingPosition = crosshairAt_;
  co_await WaitForSeconds{MISS_FREEZE};
  firing = false;
  ShowCrosshairSprite(false);
  co_await WaitForSeconds{MISS_BLINK};
  ShowCrosshairSprite(true);
}

Sequence Targeter::FinalScene() {
  if (shadow == nullptr) co_return;
  const float top = ViewTop(shadow->position().y);
  if (rope != nullptr) {
    const glm::vec3 s = shadow->position();
    rope->SetPosition({s.x + ROPE_SIDE, top, s.z - 0.001f});
    rope->gameObject().SetActive(true);
    const glm::vec3 local = shadow->localPosition();
    StartSequence(Auto::MoveTo(*rope, {local.x + ROPE_SIDE, local.y, local.z - 0.001f}, ROPE_DROP), "Rope");
  }
  co_await WaitForSeconds{ROPE_WAIT};
  if (agent != nullptr) {
    const glm::vec3 s = shadow->position();
    agent->SetPosition({s.x, top, s.z - 0.002f});
    agent->gameObject().SetActive(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->Zipline();
    const glm::vec3 local = shadow->localPosition();
    co_await Auto::MoveTo(*agent, {local.x, local.y, local.z - 0.002f}, ZIPLINE);
    // The agent is on the snow now and walks on its own.
    agent->SetParent(transform().parent(), true);
    co_await WaitForSeconds{AGENT_WAIT};
    const glm::vec2 c = SkierCentre();
    const glm::vec3 walkTo{c.x + AGENT_BESIDE, c.y, 0.0f};
    // The walk is in the agent's parent's space; the slope's root sits at the origin.
    glm::vec3 localTo = walkTo;
    if (const Transform* p = agent->parent()) localTo = walkTo - p->position();
    co_await Auto::MoveTo(*agent, localTo, AGENT_WALK);
  }
  ActorLog::Tell("gunship", "arrived");
  if (EndingManager* endings = EndingManager::Instance()) endings->EndFinalLevel();
}

void Targeter::RemapReferences(const CloneMap& map) {
  map.Remap(shadow);
  map.Remap(target);
  map.Remap(fireParticles);
  map.Remap(rope);
  map.Remap(agent);
  map.Remap(body);
  map.Remap(bulletTemplate);
}

}  // namespace fl

#include "skier/Player.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Animator.h"
#include "foundation/Auto.h"
#include "foundation/ComfortSettings.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "foundation/TimeManager.h"
#include "frontend/PerformanceManager.h"
#include "hazards/Targeter.h"
#include "online/SocialManager.h"
#include "progress/InventoryManager.h"
#include "progress/ItemDefinitions.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/Pole.h"
#include "skier/HatRenderer.h"
#include "skier/Heading.h"
#include "skier/PlayerPose.h"
#include "skier/SkierMotion.h"
#include "story/EndingManager.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// Trails made up front: the one at the start and one for each landing after a cliff (the courses with
// the most cliffs have 16), so a landing in the middle of a race takes its trail from the pool.
constexpr int TRAIL_POOL = 20;
// A flick counts once the finger has travelled this far (inches) from where the gesture was last
// accepted; a quick second flick in the same direction counts from a shorter move.
constexpr float FLICK_INCHES = 0.2f;
constexpr float QUICK_TURN_INCHES = 0.05f;
constexpr float QUICK_TURN_DEGREES = 15.0f;
// Touch and hold: degrees of target heading per inch the thumb slides sideways.
constexpr float HOLD_DEGREES_PER_INCH = 175.0f;
// Arrow keys: degrees of target heading per second.
constexpr float KEY_TURN_RATE = 180.0f;
// Touch and hold starts the run only from the lower part of the screen, lower still on the first run,
// where the thumb hint sits.
constexpr float HOLD_START_HEIGHT = 0.6f;
constexpr float HOLD_START_HEIGHT_FIRST_RUN = 0.35f;
constexpr float STOPPED_SPEED = 0.05f;
// A crashed skier slides on at this fraction of its speed.
constexpr float CRASH_SLIDE = 0.2f;

bool OnEndless() {
  return MapSpawner::Current() == Mountain::endless;
}

float ScreenDpi() {
  return Screen::dpi() > 0.0f ? Screen::dpi() : Screen::kDefaultDpi;
}

// A touch's height as a fraction of the view, 0 at the bottom.
float ViewportHeight(const glm::vec2& screen) {
  if (const Camera* camera = Camera::main()) return camera->ScreenToViewportPoint({screen, 0.0f}).y;
  return Screen::height() > 0 ? screen.y / static_cast<float>(Screen::height()) : 0.0f;
}

SoundManager* Sound() {
  return SoundManager::Instance();
}

void Shake(float intensity, float frequency) {
  if (CameraRig* rig = CameraRig::Instance()) rig->SetShake(intensity, frequency);
}

void ProgressAchievement(int number, float progress) {
  if (SocialManager* social = SocialManager::Instance()) social->ProgressAchievement(number, progress);
}

}  // namespace

Player::Player()
    : angle(Heading::FromAngle(Heading::STRAIGHT_DOWN)),
      targetAngle(Heading::FromAngle(Heading::STRAIGHT_DOWN)),
      straightDown(Heading::FromAngle(Heading::STRAIGHT_DOWN)) {
  RegisterInvokable<&Player::CanStart>("CanStart");
  RegisterInvokable<&Player::ResetTrail>("ResetTrail");
}

// The vote and the trails belong to the running skier; a copy makes its own when it wakes.
float Player::HoldSlideDegrees(float inches, float sensitivity) {
  return Helper2D::Map(inches, -1.0f, 1.0f, -HOLD_DEGREES_PER_INCH, HOLD_DEGREES_PER_INCH) *
         ComfortSettings::ClampSensitivity(sensitivity);
}

Player::Player(const Player& other)
    : Singleton<Player>(other),
      velocity(other.velocity),
      angle(other.angle),
      targetAngle(other.targetAngle),
      straightDown(other.straightDown),
      acceleration(other.acceleration),
      boost(other.boost),
      swipeMode(other.swipeMode),
      holdSensitivity(other.holdSensitivity),
      canStart(other.canStart),
      cantReallyStart(other.cantReallyStart),
      flagsMatter(other.flagsMatter),
      skidStart(other.skidStart),
      skidInc(other.skidInc),
      skidCurr(other.skidCurr),
      fallAcceleration(other.fallAcceleration),
      fallSpeed(other.fallSpeed),
      maxFallSpeed(other.maxFallSpeed),
      trailTemplate(other.trailTemplate),
      trailPos(other.trailPos),
      stormSize(other.stormSize),
      skis(other.skis),
      leftSki(other.leftSki),
      rightSki(other.rightSki),
      body(other.body),
      leftArm(other.leftArm),
      leftArmOffset(other.leftArmOffset),
      rightArm(other.rightArm),
      rightArmOffset(other.rightArmOffset),
      leftArmHand(other.leftArmHand),
      rightArmHand(other.rightArmHand),
      leftArmPole(other.leftArmPole),
      rightArmPole(other.rightArmPole),
      leftFoot(other.leftFoot),
      rightFoot(other.rightFoot),
      leftSkiSprite(other.leftSkiSprite),
      rightSkiSprite(other.rightSkiSprite),
      bodyRenderer(other.bodyRenderer),
      hatRenderer(other.hatRenderer),
      shadow(other.shadow),
      cameraTarget(other.cameraTarget),
      skiCollider(other.skiCollider),
      leftSkiParticles(other.leftSkiParticles),
      rightSkiParticles(other.rightSkiParticles),
      skidParticles(other.skidParticles),
      landingParticles(other.landingParticles),
      stormRain(other.stormRain),
      flashAnimator(other.flashAnimator),
      bloodPool(other.bloodPool) {}

void Player::RemapReferences(const CloneMap& map) {
  for (Transform** t :
       {&skis, &leftSki, &rightSki, &body, &leftArm, &leftArmOffset, &rightArm, &rightArmOffset, &leftArmHand,
        &rightArmHand, &leftArmPole, &rightArmPole, &shadow, &cameraTarget})
    map.Remap(*t);
  for (SpriteRenderer** s : {&leftFoot, &rightFoot, &leftSkiSprite, &rightSkiSprite, &bodyRenderer})
    map.Remap(*s);
  for (ParticleSystem** ps :
       {&leftSkiParticles, &rightSkiParticles, &skidParticles, &landingParticles, &stormRain})
    map.Remap(*ps);
  map.Remap(hatRenderer);
  map.Remap(skiCollider);
  map.Remap(flashAnimator);
  map.Remap(bloodPool);
}

// --- Set-up -------------------------------------------------------------------------------------------

void Player::Awake() {
  timeScale = TimeManager::AddScale(1.0f);
  if (trailTemplate != nullptr) ObjectPool::CreatePool(trailTemplate, TRAIL_POOL);
  trailRendererList.reserve(TRAIL_POOL);
}

void Player::Start() {
  SpawnTrail();
  if (leftSkiParticles != nullptr) defaultEmissionRate = leftSkiParticles->emissionRate;
  if (TrailRenderer* t = trail.Get()) defaultTrailTime = t->time;
  Invoke("CanStart", CAN_START_DELAY);
  PlayerPose::SetSprays(*this, 0.0f, 0.0f);
  if (skis != nullptr) skis->SetLocalRotation(angle);
  DressInEquipped();
  PlayerPose::Stand(*this);
}

namespace {

// The sprite renderer a part of the skier is drawn with (the hands and poles are transforms).
SpriteRenderer* RendererOf(Transform* part) {
  return part != nullptr ? part->gameObject().GetComponent<SpriteRenderer>() : nullptr;
}

void Tint(SpriteRenderer* r, const glm::vec4& colour) {
  if (r != nullptr) r->color = colour;
}

void Paint(SpriteRenderer* ski, const SpriteRef& picture, const glm::vec4& colour) {
  if (ski == nullptr) return;
  if (picture != nullptr) ski->sprite = picture;
  ski->color = colour;
}

}  // namespace

void Player::SetHat(const HatDefinition& h) {
  if (hatRenderer != nullptr) hatRenderer->SetHat(h);
}

void Player::SetBody(const BodyDefinition& b) {
  if (bodyRenderer != nullptr && b.tex != nullptr) bodyRenderer->SetTexture(Material::MAIN_TEX, b.tex);
  Tint(leftFoot, b.bootColour);
  Tint(rightFoot, b.bootColour);
  Tint(RendererOf(leftArmHand), b.gloveColour);
  Tint(RendererOf(rightArmHand), b.gloveColour);
}

void Player::SetGear(const GearDefinition& g) {
  Tint(RendererOf(leftArmPole), g.poleColour);
  Tint(RendererOf(rightArmPole), g.poleColour);
  Paint(leftSkiSprite, g.leftSki, g.leftSkiColour);
  Paint(rightSkiSprite, g.rightSki, g.rightSkiColour);
}

void Player::DressInEquipped() {
  const InventoryManager* inventory = InventoryManager::Instance();
  if (inventory == nullptr) return;
  const HatDefinition* h = inventory->CurrentHat();
  const BodyDefinition* b = inventory->CurrentBody();
  const GearDefinition* g = inventory->CurrentGear();
  if (h != nullptr) SetHat(*h);
  if (b != nullptr) SetBody(*b);
  if (g != nullptr) SetGear(*g);
  if (h != nullptr && b != nullptr && g != nullptr)
    Log::MessageF("The skier wears {}, {} and {}", h->itemName, b->itemName, g->itemName);
}

void Player::OnDisable() {
  if (timeScale) timeScale->scale = 1.0f;
}

void Player::OnDestroy() {
  if (timeScale) TimeManager::RemoveScale(timeScale);
  timeScale.reset();
}

void Player::SpawnTrail() {
  if (trailTemplate == nullptr) return;
  SceneObject* made =
      ObjectPool::Spawn(trailTemplate, &transform(), trailPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (made == nullptr) return;
  TrailRenderer* t = made->GetComponentInChildren<TrailRenderer>();
  if (t == nullptr) {
    Log::Warning("The skier's trail template has no trail renderer.");
    return;
  }
  trail = Handle<TrailRenderer>(t);
  trailRendererList.push_back(trail);
}

void Player::CanStart() {
  if (!cantReallyStart) canStart = true;
}

void Player::ResetTrail() {
  if (TrailRenderer* t = trail.Get()) t->time = defaultTrailTime;
}

SnowType Player::snowType() const {
  if (onIcyGround) return SnowType::icy;
  if (onDeepSnow) return SnowType::deep;
  return SnowType::soft;
}

void Player::SetSkidStance() {
  PlayerPose::Stand(*this);
}

// --- The physics step ---------------------------------------------------------------------------------

Player::Mode Player::ChooseMode() const {
  const GM* gm = GM::Instance();
  const bool raceStarted = gm != nullptr && gm->raceStarted;
  const bool raceComplete = gm != nullptr && gm->raceComplete;
  if (raceStarted && !raceComplete && !hitObstacle && (!missedFlag || (OnEndless() && falling)))
    return Mode::Racing;
  if (hitObstacle) return Mode::Crashed;
  if ((raceComplete || missedFlag) && !falling) return Mode::Stopping;
  return Mode::Waiting;
}

void Player::Update() {
  input_.NoteFrame();
}

void Player::FixedUpdate() {
  const float dt = Time::deltaTime();
  // Input is read at every step, whatever the skier does with it, so a gesture made while waiting or
  // crashed never carries into the race as a stale movement.
  const PlayerInput::StepTouch touch = input_.SampleTouch();
  const bool downPressed = input_.TakeDownPressed();
  switch (ChooseMode()) {
    case Mode::Racing:
      StepRacing(dt, touch);
      break;
    case Mode::Crashed:
      StepCrashed(dt);
      break;
    case Mode::Stopping:
      StepStopping(dt);
      break;
    case Mode::Waiting:
      if (canStart) StepWaiting(touch, downPressed);
      break;
  }
}

void Player::StepWaiting(const PlayerInput::StepTouch& touch, bool downPressed) {
  GM* gm = GM::Instance();
  // A run that is over (and only waiting for the skier to land) cannot be started again.
  if (gm == nullptr || gm->raceStarted) return;
  bool start = false;
  if (touch.present) {
    if (swipeMode) {
      if (touch.began) {
        lastTouchPos = touch.downPosition;
        newTouchStarted = true;
      }
      if (touch.moved && newTouchStarted) {
        const glm::vec2 delta = touch.position - lastTouchPos;
        if (glm::length(delta) / ScreenDpi() > FLICK_INCHES) {
          // The opening flick is kept within the steerable range at once: a flick up the screen
          // starts the run across the slope rather than facing back up it.
          targetAngle =
              Heading::FromAngle(Heading::ClampSteerable(Heading::AngleOf(Heading::OfMovement(delta))));
          lastTouchPos = touch.position;
          start = true;
        }
      }
    } else if (touch.began) {
      const float height = ViewportHeight(touch.downPosition);
      const bool low =
          height < HOLD_START_HEIGHT_FIRST_RUN || (gm->currentLevel >= 1 && height < HOLD_START_HEIGHT);
      if (low) {
        targetAngle = straightDown;
        lastTouchPos = touch.downPosition;
        start = true;
      }
    }
  }
  if (downPressed) start = true;
  if (start) {
    gm->StartRace();
    skidCurr = skidStart;
  }
}

void Player::StepCrashed(float dt) {
  if (OnEndless()) return;
  transform().Translate(glm::vec3(velocity * dt * CRASH_SLIDE, 0.0f));
}

void Player::StepStopping(float dt) {
  velocity *= skidCurr;
  skidCurr -= skidInc;
  transform().Translate(glm::vec3(velocity * boost * dt, 0.0f));
  const float speed = glm::length(velocity);
  if (skidParticles != nullptr) {
    skidParticles->emissionRate = Helper2D::Map(speed, 20.0f, 0.0f, 40.0f, 0.0f);
    Helper2D::SetEulerZ(skidParticles->transform(), Heading::AngleOf(angle));
  }
  if (speed < STOPPED_SPEED) {
    stoppedMoving = true;
    if (skidParticles != nullptr) skidParticles->Stop();
  } else if (skidParticles != nullptr && !skidParticles->isPlaying()) {
    skidParticles->Play();
  }
  SetSkidStance();
  if (timeScale) timeScale->scale = 1.0f;
  if (SoundManager* sound = Sound()) sound->StopSkiing();
  if (!hitObstacle) Shake(0.0f, 0.0f);
}

void Player::Steer(float dt, const PlayerInput::StepTouch& touch) {
  if (!touch.present) {
    // The arrow keys turn the wanted heading at a steady rate, with no limit.
    float h = Heading::AngleOf(targetAngle);
    if (input_.leftHeld()) {
      targetAngle = Heading::FromAngle(h - KEY_TURN_RATE * dt);
    } else if (input_.rightHeld()) {
      targetAngle = Heading::FromAngle(h + KEY_TURN_RATE * dt);
    } else if (input_.downHeld()) {
      targetAngle = straightDown;
    }
    return;
  }
  const float k = PerformanceManager::inputMultiplier;
  const float dpi = ScreenDpi();
  const glm::vec2 p = touch.position;
  // The wanted heading as an angle; kept unwrapped while the thumb slides so the limit holds
  // the heading at the edge instead of wrapping it round to the far side.
  float wanted = Heading::AngleOf(targetAngle);
  if (touch.began) {
    lastTouchPos = touch.downPosition;
    realLastTouchPos = touch.downPosition;
    movedThisTouch = false;
  }
  if (touch.moved && swipeMode) {
    const glm::quat q = Heading::OfMovement(p - lastTouchPos);
    const float qAngle = Heading::AngleOf(q);
    // A second flick in the same direction counts even if short, so a quick double flick steers
    // harder without travelling the whole distance again.
    const bool quickTurn = movedThisTouch &&
                           glm::length(p - realLastTouchPos) * k / dpi > QUICK_TURN_INCHES &&
                           std::fabs(prevTouchAngle - qAngle) < QUICK_TURN_DEGREES;
    prevTouchAngle = qAngle;
    realLastTouchPos = p;
    if (glm::length(p - lastTouchPos) * k / dpi > FLICK_INCHES || quickTurn) {
      wanted = qAngle;
      lastTouchPos = p;
    }
    movedThisTouch = true;
  } else if (touch.moved) {
    wanted += HoldSlideDegrees((p.x - lastTouchPos.x) * k / dpi, holdSensitivity);
    lastTouchPos = p;
  }
  targetAngle = Heading::FromAngle(Heading::ClampSteerable(wanted));
}

void Player::StepRacing(float dt, const PlayerInput::StepTouch& touch) {
  GM* gm = GM::Instance();
  const SnowType snow = snowType();

  stoppedMoving = false;

  // Leaving the course: far to the side of the next gate.
  if (gm != nullptr && shadow != nullptr) {
    if (const Pole* next = gm->nextPole) {
      if (std::fabs(next->transform().position().x - shadow->position().x) > OFF_COURSE_DISTANCE) {
        ProgressAchievement(23, 100.0f);
        if (flagsMatter) {
          gm->MissFlag(next->colour == FlagColour::red);
        } else {
          HitObstacle(transform().position(), false);
        }
      }
    }
  }

  Steer(dt, touch);

  // The slide itself: boost, turn, acceleration, push and friction.
  const SkierMotion::Step step =
      SkierMotion::Advance({velocity, angle, boost}, {targetAngle, snow, falling, acceleration, dt});
  velocity = step.state.velocity;
  angle = step.state.angle;
  boost = step.state.boost;
  const float speed = step.speed;
  const float u = step.u;
  const float g = step.g;

  transform().Translate(glm::vec3(SkierMotion::Displacement(step.state, dt), 0.0f));

  if (falling) {
    fallSpeed = SkierMotion::FallSpeed(fallSpeed, fallAcceleration, maxFallSpeed, dt);
    transform().Translate(glm::vec3(0.0f, -fallSpeed * dt, 0.0f));
    if (fallSpeed > 0.0f) {
      // The shadow stays on the ground below and the camera keeps following the ground.
      for (Transform* t : {shadow, cameraTarget})
        if (t != nullptr) t->Translate(glm::vec3(0.0f, fallSpeed * dt, 0.0f));
    }
    const float shadowY = shadow != nullptr ? shadow->localPosition().y : 0.0f;
    // A long drop slows time a little, so the player sees the landing coming.
    if (timeScale) timeScale->scale = SkierMotion::DropTimeScale(shadowY);
    if (shadowY > 0.0f) Land();
  }

  // Which way the skier is turning: toward the side on which the wanted heading lies.
  const float m = Heading::Between(Heading::FromAngle(Heading::AngleOf(targetAngle) + 1.0f), angle);
  const bool leftward = m < u;

  if (falling) {
    PlayerPose::SetSprays(*this, 0.0f, 0.0f);
  } else {
    // Hard turns slow time a little and throw more snow, mostly off the outer ski.
    if (timeScale) timeScale->scale = SkierMotion::TurnTimeScale(g);
    float s = Helper2D::Map(speed, 0.0f, 20.0f, defaultEmissionRate, 2.0f * defaultEmissionRate) *
              Helper2D::Map(g, 0.0f, 90.0f, 0.75f, 1.75f);
    if (snow == SnowType::icy) s *= 0.25f;
    if (snow == SnowType::deep) s *= 4.0f;
    if (g > 30.0f) {
      PlayerPose::SetSprays(*this, leftward ? 6.0f * s : s, leftward ? s : 6.0f * s);
    } else {
      PlayerPose::SetSprays(*this, s, s);
    }
  }

  PlayerPose::Turn(*this, g, leftward, Heading::AngleOf(targetAngle));

  if (SoundManager* sound = Sound()) {
    switch (snow) {
      case SnowType::icy:
        sound->OnIce();
        break;
      case SnowType::deep:
        sound->SetSkiPitch(Helper2D::Map(g, 0.0f, 90.0f, 0.8f, 0.5f));
        sound->OnDeep();
        break;
      case SnowType::soft:
        sound->SetSkiPitch(Helper2D::Map(g, 0.0f, 90.0f, 1.6f, 0.8f));
        sound->OnSoft();
        break;
    }
    sound->ice_iceSnowVolume = 1.0f;
    sound->deep_softSnowVolume = Helper2D::Map(g, 0.0f, 90.0f, 0.05f, 0.5f);
    sound->deep_deepSnowVolume = Helper2D::Map(g, 0.0f, 90.0f, 0.5f, 1.0f);
    sound->soft_softSnowVolume = Helper2D::Map(g, 0.0f, 90.0f, 0.075f, 0.9f);
    sound->soft_deepSnowVolume = Helper2D::Map(g, 0.0f, 90.0f, 0.05f, 1.0f);
  }

  // Ice chatters under the skis.
  if (!hitObstacle) {
    if (snow == SnowType::icy) {
      Shake(0.1f, 0.01f);
    } else {
      Shake(0.0f, 0.0f);
    }
  }
}

// --- Cliffs -------------------------------------------------------------------------------------------

void Player::HitCliff(float height) {
  if (falling) {
    // A further ledge during the same fall.
    fallHeight += height;
    if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, shadow->localPosition().y - height);
    ProgressAchievement(22, 100.0f);
    return;
  }
  falling = true;
  onIcyGround = false;
  onDeepSnow = false;
  if (missedFlag) return;
  fallSpeed = SkierMotion::TAKE_OFF_SPEED;  // a short rise before the drop
  if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, -height);
  fallHeight = height;
  if (SoundManager* sound = Sound()) sound->StopSkiing();
  // The trail stays on the slope where the skis left it.
  if (TrailRenderer* t = trail.Get()) t->transform().SetParent(nullptr, true);
  trail.Reset();
  if (skiCollider != nullptr) skiCollider->SetEnabled(false);
  ProgressAchievement(21, 1.0f);
}

void Player::Land() {
  velocity *= SkierMotion::LandingKeep(fallHeight);
  falling = false;
  if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, 0.0f);
  if (cameraTarget != nullptr) {
    Helper2D::SetLocalPosY(*cameraTarget, 0.0f);
    // The camera dips with the landing and recovers.
    const glm::vec3 dip = cameraTarget->localPosition() + glm::vec3(0.0f, -(fallHeight * 0.5f + 1.0f), 0.0f);
    StartSequence(Auto::MoveFrom(*cameraTarget, dip, 0.2f, EaseType::CubeOut), "LandingDip");
  }
  if (SoundManager* sound = Sound()) {
    sound->StartSkiing();
    sound->FallLanding();
  }
  SpawnTrail();
  Invoke("ResetTrail", RESET_TRAIL_DELAY);
  if (skiCollider != nullptr) skiCollider->SetEnabled(true);
  if (timeScale) timeScale->scale = 1.0f;
  if (landingParticles != nullptr) landingParticles->Emit(static_cast<int>(fallHeight * 100.0f * 0.25f));
}

// --- Crashes, failures and resets ---------------------------------------------------------------------

void Player::HitObstacle(const glm::vec3& position, bool secondDeath) {
  if (GM* gm = GM::Instance()) gm->currentGoalAttempts += 1;
  hitObstacle = true;
  if (skiCollider != nullptr) skiCollider->SetEnabled(false);
  const bool fallLeft = transform().position().x < position.x;
  StartSequence(CrashSequence(fallLeft, secondDeath), "Crash");
}

Sequence Player::CrashSequence(bool fallLeft, bool secondDeath) {
  if (!secondDeath) {
    // Thrown away from what was hit, the blood pool on that side.
    Helper2D::SetLocalEulerZ(transform(), fallLeft ? 90.0f : -90.0f);
    if (bloodPool != nullptr)
      Helper2D::SetPosX(bloodPool->transform(), transform().position().x + (fallLeft ? -1.0f : 1.0f));
  }
  PlayerPose::Sprawl(*this);
  if (flashAnimator != nullptr && !ComfortSettings::ReduceMotion()) flashAnimator->SetTrigger("Flash");
  if (CameraRig* rig = CameraRig::Instance()) rig->DeadTarget(velocity);
  Shake(0.3f, 0.01f);

  co_await WaitForSeconds{0.1f};
  Shake(0.0f, 0.0f);
  co_await WaitForSeconds{0.2f};

  GM* gm = GM::Instance();
  // An endless run ends with its results instead; a finished run needs no retry.
  if (gm == nullptr || gm->raceComplete || OnEndless()) co_return;
  if (flagsMatter) {
    if (GameStats* stats = GameStats::Instance()) stats->LevelFailed(gm->currentLevel);
    gm->RetryLevel(false, false);
    co_return;
  }
  // Killed by the final run's hunter: the ending takes over.
  velocity = glm::vec2(0.0f);
  if (secondDeath) co_return;
  EndingManager* ending = EndingManager::Instance();
  if (ending == nullptr) co_return;
  const SceneObject* chaser = ending->endingChaser.Get();
  const bool turret = chaser != nullptr && chaser->GetComponent<Targeter>() != nullptr;
  if (!turret) ending->EndFinalLevel();
}

void Player::MissFlag() {
  missedFlag = true;
  StartSequence(FailSequence(), "Fail");
}

Sequence Player::FailSequence() {
  GM* gm = GM::Instance();
  // The tutorial leaves a moment longer to read its hint.
  co_await WaitForSeconds{gm != nullptr && gm->tutorialActive ? 1.0f : 0.5f};
  gm = GM::Instance();
  if (gm == nullptr) co_return;
  if (GameStats* stats = GameStats::Instance()) stats->LevelFailed(gm->currentLevel);
  gm->RetryLevel(false, false);
}

Sequence Player::Bleed() {
  if (bloodPool == nullptr) co_return;
  Transform& pool = bloodPool->transform();
  pool.SetLocalScale(glm::vec3(0.0f));
  bloodPool->SetActive(true);
  co_await Auto::ScaleTo(pool, glm::vec3(0.9f, 0.9f, 1.0f), 4.0f, EaseType::Linear);
}

void Player::ResetLevel(bool nextLevel) {
  // A crash or a failure that is still playing out must not ask for another retry.
  StopSequence("Crash");
  StopSequence("Fail");
  if (bloodPool != nullptr) bloodPool->SetActive(false);
  boost = 1.0f;
  if (timeScale) timeScale->scale = 1.0f;

  GM* gm = GM::Instance();
  if (!nextLevel && gm != nullptr) {
    transform().SetPosition({gm->currentLevelStartPoint.x, gm->currentLevelStartPoint.y, 0.0f});
    // Back at the start: drawn there at once, not glided up the slope.
    if (auto* smooth = gameObject().GetComponent<StepInterpolation>()) smooth->Snap();
  }

  newTouchStarted = false;
  hitObstacle = false;
  onIcyGround = false;
  onDeepSnow = false;
  falling = false;
  velocity = glm::vec2(0.0f);
  if (skiCollider != nullptr) skiCollider->SetEnabled(true);
  flagsMatter = true;
  if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, 0.0f);
  if (cameraTarget != nullptr) Helper2D::SetLocalPosY(*cameraTarget, 0.0f);

  if (!nextLevel) {
    // Earlier trails vanish; the current one draws again once the skier stands at the start.
    for (const Handle<TrailRenderer>& h : trailRendererList) {
      TrailRenderer* t = h.Get();
      if (t != nullptr && t->gameObject().activeInHierarchy()) t->time = -1.0f;
    }
    if (!trail) SpawnTrail();
    Invoke("ResetTrail", RESET_TRAIL_DELAY);
  }

  for (ParticleSystem* ps : {leftSkiParticles, rightSkiParticles, skidParticles}) {
    if (ps == nullptr) continue;
    ps->Clear();
    ps->Stop();
  }
  PlayerPose::SetSprays(*this, 0.0f, 0.0f);

  canStart = false;
  Invoke("CanStart", CAN_START_DELAY);

  missedFlag = false;
  angle = straightDown;
  targetAngle = straightDown;
  input_.Reset();

  if (!nextLevel) {
    Helper2D::SetLocalEulerZ(transform(), 0.0f);
    PlayerPose::Upright(*this);
    SetSkidStance();
  }

  if (SoundManager* sound = Sound()) sound->StopSkiing();
  Shake(0.0f, 0.0f);
}

}  // namespace fl

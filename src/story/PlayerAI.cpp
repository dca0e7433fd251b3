/*
 * Steers a scripted skier, poses it and settles its fate, one fixed step at a time. An entry
 * method dresses or resets it and picks a mode; from then on FixedUpdate moves it toward
 * TargetPoint until stopSkiing is set, brakes it in StepSkid, and then leaves it still.
 * TargetPoint does more than its name says: it also decides arrival, advances through the flags
 * and triggers Eaten. The fall is measured by the shadow's local y, which HitCliff sets below zero
 * and StepSkiing raises until Land is due. Trails are swapped by handle, so each method works on
 * whichever trail is current.
 */
#include "story/PlayerAI.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/Auto.h"
#include "foundation/Ease.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "hazards/ActorLog.h"
#include "hazards/Corpse.h"
#include "hazards/Helicopter.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/HatRenderer.h"
#include "skier/Heading.h"
#include "skier/Player.h"
#include "skier/SkierMotion.h"
#include "story/CharacterEventManager.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

// The scripted skier turns twice as fast as the player: it never has to fight the snow.
constexpr float TURN_RATE = 200.0f;
// Its moves are a tenth longer than its velocity says, so it keeps up with a player who set off.
constexpr float MOVE_FACTOR = 1.1f;
// Where it stops: just right of the player, once it is this little above that point.
constexpr glm::vec2 BESIDE_PLAYER{1.6f, 0.0f};
constexpr float BESIDE_REACH = 2.25f;
// Skiing off: toward a point far to the lower right, until it is this little above it.
constexpr glm::vec2 OFF_RIGHT{100.0f, -50.0f};
// Arrival is judged by height alone. With the player at y -100 the target is at y -150, so the
// skier stops once it is below y -130, however far right it has got.
constexpr float OFF_RIGHT_REACH = 20.0f;
// Through the run: past each flag on its own side, a little above it.
constexpr float FLAG_PASSED = 1.5f;
// The aim point is 1 above the flag but the flag counts as passed at 1.5 above, so the skier turns
// to the next flag before it reaches the point and does not have to swing back uphill for it.
constexpr glm::vec2 BLUE_LINE{3.0f, 1.0f};
constexpr glm::vec2 RED_LINE{-3.0f, 1.0f};
// The yeti strikes at least a screen below where the skier set off, and at most a little below the sixth
// flag.
constexpr float BELOW_SCREEN = 3.0f;
// A zero-based index, so 5 is the sixth flag; a shorter run uses its last flag instead.
constexpr int DEATH_FLAG = 5;
constexpr float DEATH_FLAG_MARGIN = 5.0f;
// Entrances: skiing in from the upper right, dropped from the helicopter, standing below and right.
constexpr glm::vec3 SKI_IN_FROM{12.0f, 12.0f, 0.0f};
constexpr glm::vec3 HELI_DROP{2.0f, 0.0f, 1.0f};
// Must match the fall that HitCliff starts: the shadow begins 7 below the skier and the landing
// comes when that gap is used up.
constexpr float HELI_DROP_HEIGHT = 7.0f;
constexpr float FACING_RIGHT = 270.0f;
constexpr glm::vec3 STANDING_AT{4.0f, -12.0f, 0.0f};
constexpr glm::vec3 PROP_BESIDE{3.0f, 0.0f, 0.0f};
constexpr int SERENITY_CARCASS_AFTER = 300;
// The skid to a stop ends below this speed.
constexpr float STOPPED_SPEED = 0.05f;
// The landing's jolt of the camera.
constexpr glm::vec3 LANDING_JOLT{0.0f, 0.75f, 0.0f};
constexpr float LANDING_JOLT_SECONDS = 0.2f;
constexpr int LANDING_BURST = 50;
// The look of a turn: how much the skis are edged, from 0 to 90 degrees, maps onto these.
constexpr float BODY_HIGH = 0.12f;
constexpr float BODY_LOW = 0.02f;
constexpr float HAND_TURN = 25.0f;
constexpr float ARM_REACH = -0.2f;
constexpr float ARM_SWING = 0.3f;
constexpr float FRONT_ARM_Z = 0.025f;
constexpr float BACK_ARM_Z = 0.1f;
constexpr float FACING_LERP = 0.35f;
// The texture offset runs evenly with the heading: 0.5454 at 90 degrees, half of that at 180 and 0
// at 270. The standing and reset poses use the first two values directly, so all three places must
// agree.
constexpr float FACING_LEFT_OFFSET = 0.545454f;
constexpr float FACING_DOWN_OFFSET = 0.27272728f;
constexpr float SKI_EDGE = 0.125f;
constexpr float SKI_LERP = 0.2f;
constexpr float SPRAY_HARD_TURN = 30.0f;
constexpr float SPRAY_HARD_FACTOR = 6.0f;
constexpr float STANDING_HAND = 20.0f;
// The skiing sound: higher and quieter running straight, and heard only near the player.
constexpr float PITCH_STRAIGHT = 1.6f;
constexpr float PITCH_EDGED = 0.8f;
constexpr float VOLUME_STRAIGHT = 0.05f;
constexpr float VOLUME_EDGED = 0.7f;
constexpr float HEARD_NEAR = 5.0f;
constexpr float HEARD_FAR = 15.0f;

float Map(float v, float a, float b, float c, float d) {
  return Helper2D::Map(v, a, b, c, d);
}

SoundManager* Sound() {
  return SoundManager::Instance();
}

// Without a player the world origin stands in, so positions worked out from this are then relative
// to (0, 0, 0).
glm::vec3 PlayerAt() {
  const Player* p = Player::Instance();
  return p != nullptr ? p->transform().position() : glm::vec3(0.0f);
}

// False as well when there is no event manager or no event is running.
bool SpeakerIs(CharacterEnum who) {
  const CharacterEventManager* events = CharacterEventManager::Instance();
  return events != nullptr && events->currentEvent && events->currentEvent->charEnum == who;
}

void TurnZ(SpriteRenderer* s, float degrees) {
  if (s != nullptr) Helper2D::SetLocalEulerZ(s->transform(), degrees);
}

}  // namespace

PlayerAI::PlayerAI()
    : angle(Heading::FromAngle(Heading::STRAIGHT_DOWN)),
      targetAngle(Heading::FromAngle(Heading::STRAIGHT_DOWN)),
      straightDown(Heading::FromAngle(Heading::STRAIGHT_DOWN)) {
  // Invoke finds the method by this string, so the name here and in the delayed calls below must
  // stay the same.
  RegisterInvokable<&PlayerAI::ResetTrail>("ResetTrail");
}

float PlayerAI::angleDegrees() const {
  return Heading::AngleOf(angle);
}

// The first defined character is only a starting look; an empty Character makes Dress fall back to
// the defaults. The trail is spawned here so that Start can read its length.
void PlayerAI::Awake() {
  const CharacterEventManager* events = CharacterEventManager::Instance();
  currentCharacter =
      events != nullptr && !events->characterDefs.empty() ? events->characterDefs[0] : Character{};
  Dress(currentCharacter);
  SpawnTrail();
}

void PlayerAI::Start() {
  // The authored rates have to be read before SetSprays zeroes them. The left ski's rate serves as
  // the base for both sides.
  if (leftSkiParticles != nullptr) defaultEmissionRate = leftSkiParticles->emissionRate;
  if (TrailRenderer* t = trail.Get()) defaultTrailTime = t->time;
  SetSprays(0.0f, 0.0f);
  if (skis != nullptr) skis->SetLocalRotation(angle);
}

// Hat, body and gear are judged separately, so a character with only a hat still gets the default
// body and skis. One ski sprite is enough for the gear to count as set.
void PlayerAI::Dress(const Character& c) {
  // A character the story left undressed wears the authored defaults.
  SetHat(c.hat.hatMain ? c.hat : defaultHat);
  SetBody(c.body.tex ? c.body : defaultBody);
  SetGear(c.gear.leftSki || c.gear.rightSki ? c.gear : defaultGear);
}

void PlayerAI::SetHat(const HatDefinition& h) {
  if (hatRenderer != nullptr && h.hatMain) hatRenderer->SetHat(h);
}

// Without a texture the old body stays, but the boot and glove colours are still applied.
void PlayerAI::SetBody(const BodyDefinition& b) {
  if (bodyRenderer != nullptr && b.tex) bodyRenderer->SetTexture(Material::MAIN_TEX, b.tex);
  for (SpriteRenderer* boot : {leftFoot, rightFoot}) {
    if (boot != nullptr) boot->color = b.bootColour;
  }
  for (SpriteRenderer* glove : {leftArmHand, rightArmHand}) {
    if (glove != nullptr) glove->color = b.gloveColour;
  }
}

// A missing ski sprite keeps the one already worn, while its colour changes all the same.
void PlayerAI::SetGear(const GearDefinition& g) {
  for (SpriteRenderer* pole : {leftArmPole, rightArmPole}) {
    if (pole != nullptr) pole->color = g.poleColour;
  }
  if (leftSkiSprite != nullptr) {
    if (g.leftSki) leftSkiSprite->sprite = g.leftSki;
    leftSkiSprite->color = g.leftSkiColour;
  }
  if (rightSkiSprite != nullptr) {
    if (g.rightSki) rightSkiSprite->sprite = g.rightSki;
    rightSkiSprite->color = g.rightSkiColour;
  }
}

// Puts the shadow back at snow level, so a fall must be started after this call; the other way
// round its height would be lost. Setting both angles leaves no turn pending.
void PlayerAI::SetDown() {
  velocity = glm::vec2(0.0f);
  if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, 0.0f);
  angle = targetAngle = straightDown;
}

// Overwrites the handle without releasing the trail it held, so a trail that should stay behind
// has to be detached first.
void PlayerAI::SpawnTrail() {
  if (trailTemplate == nullptr) return;
  SceneObject* made =
      ObjectPool::Spawn(trailTemplate, &transform(), trailPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (made == nullptr) return;
  TrailRenderer* t = made->GetComponentInChildren<TrailRenderer>();
  if (t == nullptr) {
    Log::Warning("The scripted skier's trail template has no trail renderer.");
    return;
  }
  trail = Handle<TrailRenderer>(t);
}

void PlayerAI::CutTrail() {
  // A negative time drops every point at once; ResetTrail lets it draw again.
  if (TrailRenderer* t = trail.Get()) t->time = -1.0f;
}

// The trail moves to the skier's own parent, keeping its place in the world, and stops drawing.
// Clearing the handle keeps a later CutTrail from erasing this finished track.
void PlayerAI::DetachTrail() {
  if (TrailRenderer* t = trail.Get()) {
    t->transform().SetParent(transform().parent(), true);
    t->emitting = false;
  }
  trail = Handle<TrailRenderer>();
}

// The handle is read when the delayed call fires, so it restores the trail that is current by
// then, and does nothing while the skier is in the air without one.
void PlayerAI::ResetTrail() {
  if (TrailRenderer* t = trail.Get()) t->time = defaultTrailTime;
}

void PlayerAI::KeepTrail() {
  DetachTrail();
  SpawnTrail();
  Invoke("ResetTrail", RESET_TRAIL_DELAY);
}

void PlayerAI::DestroyProp() {
  if (SceneObject* prop = accompanyingObject.Get()) gameObject().scene().Destroy(*prop);
  accompanyingObject = Handle<SceneObject>();
}

void PlayerAI::SkiToPlayer(const Character& c, bool heliDrop) {
  currentCharacter = c;
  Dress(c);
  // The first entrance has no earlier track to drop. Later ones cut it, because moving the skier
  // to its new place would otherwise draw a streak across the slope.
  if (firstTrail) {
    firstTrail = false;
  } else {
    CutTrail();
  }
  if (TrailRenderer* t = trail.Get()) t->transform().SetLocalPosition(trailPos);
  SetDown();
  // The delay lets the move below happen while the trail is still cut.
  Invoke("ResetTrail", RESET_TRAIL_DELAY);
  skidCurr = 1.0f;
  if (heliDrop) {
    // Out of the helicopter's body in the air, falling to the snow.
    glm::vec3 from = PlayerAt();
    if (const Helicopter* heli = Helicopter::Instance(); heli != nullptr && heli->heli != nullptr)
      from = heli->heli->transform().position();
    transform().SetPosition(from + HELI_DROP);
    // Comes after SetDown, which would level the shadow again. HitCliff also detaches the trail,
    // so nothing is drawn in the air and Land supplies a new one.
    HitCliff(HELI_DROP_HEIGHT);
    // StepSkiing does not turn a falling skier, so it keeps facing right until it lands. Its
    // velocity is still zero, so it drops straight down.
    angle = targetAngle = Heading::FromAngle(FACING_RIGHT);
  } else {
    transform().SetPosition(PlayerAt() + SKI_IN_FROM);
    if (SoundManager* sound = Sound()) sound->AISkiingStart();
  }
  stopSkiing = false;
  stoppedMoving = false;
  skiMode = SkiMode::skiToPlayer;
  DestroyProp();
}

void PlayerAI::ExistWithObject(const Character& c, bool withObject) {
  currentCharacter = c;
  Dress(c);
  if (TrailRenderer* t = trail.Get()) t->transform().SetLocalPosition(trailPos);
  SetDown();
  skidCurr = 1.0f;
  transform().SetPosition(PlayerAt() + STANDING_AT);
  CutTrail();
  Invoke("ResetTrail", RESET_TRAIL_DELAY);
  // With stopSkiing set no steering happens. The velocity is zero, so if StepSkid runs at all it
  // ends on its first step.
  stopSkiing = true;
  skiMode = SkiMode::existWithObject;
  StandingPose();
  if (!withObject) return;
  SceneObject* prop = c.accompanyingObject;
  const CharacterEventManager* events = CharacterEventManager::Instance();
  const GM* gm = GM::Instance();
  const size_t serenity = static_cast<size_t>(CharacterEnum::Serenity);
  // Serenity is recognised by name against her own entry in characterDefs, after checking that the
  // list is long enough to hold it.
  const bool isSerenity = events != nullptr && events->characterDefs.size() > serenity &&
                          events->characterDefs[serenity].name == c.name;
  if (isSerenity && gm != nullptr && gm->currentLevel > SERENITY_CARCASS_AFTER &&
      SerenitysDeerCorpse != nullptr)
    prop = SerenitysDeerCorpse;
  if (prop == nullptr) return;
  // An earlier prop goes only once a new one is certain to replace it; the returns above leave it
  // standing.
  DestroyProp();
  // The prop is a sibling of the skier, not a child, so it stays put when the skier leaves. With
  // the player at (0, -50) the skier stands at (4, -62) and the prop at (7, -62).
  SceneObject& made = gameObject().scene().Instantiate(*prop, transform().parent());
  made.transform().SetPosition(transform().position() + PROP_BESIDE);
  made.SetActive(true);
  accompanyingObject = Handle<SceneObject>(&made);
}

// Shared start of the departing modes: from rest, facing down, at the first flag. skidCurr must
// return to 1 here, or the next stop would begin with the braking of the last one.
void PlayerAI::StartMode(SkiMode mode) {
  SetDown();
  skidCurr = 1.0f;
  stopSkiing = false;
  stoppedMoving = false;
  skiMode = mode;
  nextFlagPointer = 0;
  if (SoundManager* sound = Sound()) sound->AISkiingStart();
}

void PlayerAI::SkiThroughLevel() {
  StartMode(SkiMode::skiThroughLevel);
}

void PlayerAI::EatenByYeti() {
  StartMode(SkiMode::eatenByYeti);
  // Zero makes TargetPoint choose a new depth on the first step of this run.
  deathHeight = 0.0f;
}

void PlayerAI::SkiOffRight() {
  StartMode(SkiMode::skiOffRight);
}

void PlayerAI::HitCliff(float height) {
  falling = true;
  onIcyGround = false;
  onDeepSnow = false;
  fallSpeed = SkierMotion::TAKE_OFF_SPEED;
  // The skier itself is the body in the air; the shadow hangs below it at the snow.
  if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, -height);
  fallHeight = height;
  DetachTrail();
  if (SoundManager* sound = Sound()) sound->AISkiingStop();
}

// Ends the fall. LandingKeep needs the height the fall started from, and the shadow is set back to
// exactly 0 because the last step may have carried it past.
void PlayerAI::Land() {
  if (CameraRig* rig = CameraRig::Instance(); rig != nullptr && rig->shakeAnchor != nullptr)
    rig->StartSequence(
        Auto::MoveFrom(*rig->shakeAnchor, LANDING_JOLT, LANDING_JOLT_SECONDS, EaseType::CubeOut));
  velocity *= SkierMotion::LandingKeep(fallHeight);
  falling = false;
  if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, 0.0f);
  SpawnTrail();
  Invoke("ResetTrail", RESET_TRAIL_DELAY);
  if (landingParticles != nullptr) landingParticles->Emit(LANDING_BURST);
  if (SoundManager* sound = Sound()) sound->FallLanding();
}

// Call it once per step, since it changes state. When it sets stopSkiing the current step still
// finishes with the returned target, and the skid starts on the next one.
glm::vec2 PlayerAI::TargetPoint() {
  const glm::vec3 here = transform().position();
  glm::vec2 target(0.0f);
  switch (skiMode) {
    case SkiMode::skiToPlayer: {
      target = glm::vec2(PlayerAt()) + BESIDE_PLAYER;
      // A skier dropped from the air starts close to this height, so the falling check keeps it
      // from arriving before it has landed. With the player at y -40 it stops below y -37.75.
      if (here.y - target.y < BESIDE_REACH && !falling) {
        stopSkiing = true;
        if (SoundManager* sound = Sound()) {
          sound->SkidToStop();
          sound->AISkiingStop();
        }
        ActorLog::Tell("ai-skier", "arrived");
      }
      break;
    }
    case SkiMode::skiOffRight:
      target = glm::vec2(PlayerAt()) + OFF_RIGHT;
      if (here.y - target.y < OFF_RIGHT_REACH) {
        stopSkiing = true;
        if (SoundManager* sound = Sound()) sound->AISkiingStop();
        ActorLog::Tell("ai-skier", "arrived");
      }
      break;
    case SkiMode::skiThroughLevel:
    case SkiMode::eatenByYeti: {
      const GM* gm = GM::Instance();
      if (gm == nullptr || gm->poleList.empty()) break;
      const std::vector<Pole*>& flags = gm->poleList;
      // Keeps the index valid if the list has become shorter since the last step; the list is
      // known not to be empty here.
      nextFlagPointer = std::clamp(nextFlagPointer, 0, static_cast<int>(flags.size()) - 1);
      const Pole* flag = flags[static_cast<size_t>(nextFlagPointer)];
      if (flag != nullptr && here.y < flag->transform().position().y + FLAG_PASSED) {
        if (flag->colour == FlagColour::finish) {
          stopSkiing = true;
          if (SoundManager* sound = Sound()) sound->AISkiingStop();
          ActorLog::Tell("ai-skier", "arrived");
        } else if (nextFlagPointer + 1 < static_cast<int>(flags.size())) {
          // At most one flag is passed per step. A last flag that is not a finish keeps the index
          // where it is, so the skier goes on aiming at it.
          nextFlagPointer += 1;
        }
      }
      // Read again because the index may just have moved on, so the turn to the next flag begins
      // in this same step.
      flag = flags[static_cast<size_t>(nextFlagPointer)];
      if (flag != nullptr) {
        target = glm::vec2(flag->transform().position());
        if (flag->colour == FlagColour::blue) target += BLUE_LINE;
        if (flag->colour == FlagColour::red) target += RED_LINE;
      }
      break;
    }
    default:
      break;
  }
  if (skiMode == SkiMode::eatenByYeti) {
    const GM* gm = GM::Instance();
    if (deathHeight == 0.0f) {
      const Camera* camera = Camera::main();
      const float h = camera != nullptr ? camera->orthographicSize : 0.0f;
      // With an orthographicSize of 10 and the skier at y 0 this gives -23.
      const float screenBelow = here.y - 2.0f * h - BELOW_SCREEN;
      // For Larry the depth is fixed, not drawn at random; so it is when there are no flags to
      // measure by.
      if (SpeakerIs(CharacterEnum::Larry) || gm == nullptr || gm->poleList.empty()) {
        deathHeight = screenBelow;
      } else {
        const size_t last = gm->poleList.size() - 1;
        const Pole* flag = gm->poleList[std::min<size_t>(last, DEATH_FLAG)];
        const float flagY = flag != nullptr ? flag->transform().position().y : screenBelow;
        deathHeight = Random::Range(screenBelow, flagY + DEATH_FLAG_MARGIN);
      }
      // Zero means "not chosen yet".
      if (deathHeight == 0.0f) deathHeight = -0.001f;
    } else if (here.y < deathHeight) {
      Eaten();
    }
  }
  return target;
}

void PlayerAI::Eaten() {
  velocity = glm::vec2(0.0f);
  const TrailRenderer* t = trail.Get();
  // The wreck lies where the track ends, or at the skier's own position when it has no trail.
  const glm::vec3 at = t != nullptr ? t->transform().position() : transform().position();
  if (Corpse* corpse = Corpse::Instance()) {
    // The previous wreck is cleared first, as the one Corpse instance is used again.
    corpse->CleanUp();
    corpse->Create(at, currentCharacter);
  }
  stopSkiing = true;
  // The trail stays on the snow where the skier went; the skier itself is gone.
  Transform* trailTransform = t != nullptr ? &trail.Get()->transform() : nullptr;
  if (trailTransform != nullptr) trailTransform->SetParent(transform().parent(), true);
  transform().SetPosition(GONE);
  if (trailTransform != nullptr) {
    trailTransform->SetParent(&transform(), true);
    trailTransform->SetLocalPosition(trailPos);
  }
  if (SoundManager* sound = Sound()) {
    sound->AISkiingStop();
    sound->EatenByYeti();
  }
  // Only Larry's end is written to Prefs; other characters leave no mark there.
  if (SpeakerIs(CharacterEnum::Larry)) Prefs::SetInt("LarryAlive", 0);
  ActorLog::Tell("ai-skier", "caught");
}

// Three states: steering, skidding, and standing still with both flags set, where nothing is done.
void PlayerAI::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  if (!stopSkiing) {
    StepSkiing(dt);
  } else if (!stoppedMoving) {
    StepSkid(dt);
  }
}

void PlayerAI::StepSkiing(float dt) {
  stoppedMoving = false;
  const glm::vec2 target = TargetPoint();
  // Read after TargetPoint, which may have moved the skier away through Eaten.
  const glm::vec3 here = transform().position();
  // The 90 degrees turn the angle into a heading. A target straight below gives atan2 90 and so
  // 180, straight down; one level to the right gives 180 and so 270.
  targetAngle = Heading::FromAngle(glm::degrees(std::atan2(here.y - target.y, here.x - target.x)) + 90.0f);

  if (!falling) {
    angle = Heading::TurnToward(angle, targetAngle, TURN_RATE * dt);
    velocity += Heading::Direction(angle) * acceleration * dt;
    // A slow skier is pushed toward where it wants to go, not where it faces, so it gets away even
    // while still turning.
    if (glm::length(velocity) < SkierMotion::PUSH_SPEED)
      velocity += Heading::Direction(targetAngle) * SkierMotion::PUSH * dt;
  }
  const float skid = std::min(Heading::Between(angle, targetAngle), 90.0f);
  if (!falling) {
    // These losses apply per fixed step and are not scaled by dt, so another step length would
    // change how fast the skier runs.
    velocity *= Map(skid, 0.0f, 90.0f, SkierMotion::EASY_KEEP, SkierMotion::HARD_KEEP);
    // Cubing keeps the loss small until the skier is nearly across the slope: at 45 degrees off
    // straight down it is an eighth of the full loss. Beyond 90 degrees the min below holds it at
    // the full amount.
    const float across = Ease::CubeIn(Heading::Between(angle, straightDown) / 90.0f);
    if (across >= 0.0f) velocity *= 1.0f - (1.0f - SkierMotion::ACROSS_KEEP) * std::min(across, 1.0f);
  }
  // The factor stretches the distance only; velocity is untouched, so the speed checks and the
  // spray see the plain value.
  transform().Translate({velocity.x * MOVE_FACTOR * dt, velocity.y * MOVE_FACTOR * dt, 0.0f});

  // The skier sinks while the shadow rises by the same amount inside it, so the shadow stays on
  // the snow. From a height of 7 its local y climbs from -7, and passing 0 is the landing.
  if (falling && shadow != nullptr) {
    fallSpeed = SkierMotion::FallSpeed(fallSpeed, fallAcceleration, maxFallSpeed, dt);
    transform().Translate({0.0f, -fallSpeed * dt, 0.0f});
    if (fallSpeed > 0.0f)
      shadow->SetLocalPosition(shadow->localPosition() + glm::vec3(0.0f, fallSpeed * dt, 0.0f));
    if (shadow->localPosition().y > 0.0f) Land();
  } else if (falling) {
    // Without a shadow there is no height to count down, so the fall ends at once.
    Land();
  }
  Pose(skid, dt);
}

void PlayerAI::Pose(float skid, float /*dt*/) {
  const float heading = Heading::AngleOf(angle);
  const float toTarget = Heading::Between(angle, targetAngle);
  // Tells which way the turn goes by comparing with a point one degree past the target. Heading
  // 180 with target 200 gives 20 against 21, so sideA holds; heading 220 gives 20 against 19, so
  // it does not. A skier already on target counts as sideA.
  const float toPast = Heading::Between(angle, Heading::FromAngle(Heading::AngleOf(targetAngle) + 1.0f));
  const bool sideA = toTarget <= toPast;
  const float speed = glm::length(velocity);

  if (falling) {
    SetSprays(0.0f, 0.0f);
  } else {
    // At speed 10 and a skid of 45 degrees this is 1.5 times 1.25, or 1.875 times the authored
    // rate.
    const float c = Map(speed, 0.0f, 20.0f, defaultEmissionRate, 2.0f * defaultEmissionRate) *
                    Map(skid, 0.0f, 90.0f, 0.75f, 1.75f);
    float left = c, right = c;
    if (skid > SPRAY_HARD_TURN) (sideA ? right : left) = SPRAY_HARD_FACTOR * c;
    SetSprays(left, right);
  }
  if (body != nullptr) Helper2D::SetLocalPosY(*body, Map(skid, 0.0f, 90.0f, BODY_HIGH, BODY_LOW));
  const float hand = Map(skid, 0.0f, 90.0f, 0.0f, HAND_TURN);
  const float reach = Map(skid, 0.0f, 90.0f, 0.0f, ARM_REACH);
  TurnZ(sideA ? leftArmHand : rightArmHand, sideA ? hand : -hand);
  TurnZ(sideA ? rightArmHand : leftArmHand, 0.0f);
  if (leftArmOffset != nullptr) Helper2D::SetLocalPosY(*leftArmOffset, sideA ? reach : 0.0f);
  if (rightArmOffset != nullptr) Helper2D::SetLocalPosY(*rightArmOffset, sideA ? 0.0f : reach);

  // Arms hang at 0 when heading straight down, which is also the angle ResetLevel gives them.
  const glm::quat armTarget = Heading::FromAngle(heading - 180.0f);
  for (Transform* arm : {leftArm, rightArm}) {
    if (arm != nullptr) arm->SetLocalRotation(Heading::Slerp(arm->localRotation(), armTarget, ARM_SWING));
  }
  if (leftArm != nullptr && rightArm != nullptr) {
    // Brought into 0 to 360 first, as the test below needs it. Heading 270 puts the left arm at
    // 90, so it takes the front depth; heading 90 puts it at 270 and the arms swap.
    float leftZ = std::fmod(leftArm->localEulerZ(), 360.0f);
    if (leftZ < 0.0f) leftZ += 360.0f;
    const bool front = leftZ > 0.0f && leftZ < 180.0f;
    Helper2D::SetLocalPosZ(*leftArm, front ? FRONT_ARM_Z : BACK_ARM_Z);
    Helper2D::SetLocalPosZ(*rightArm, front ? BACK_ARM_Z : FRONT_ARM_Z);
  }
  if (bodyRenderer != nullptr) {
    const glm::vec2 now = bodyRenderer->GetTextureOffset(Material::MAIN_TEX);
    const glm::vec2 facing{Map(heading, 90.0f, 270.0f, FACING_LEFT_OFFSET, 0.0f), 0.0f};
    // Closes 35 percent of the remaining gap each step, so the body turns smoothly instead of
    // jumping.
    bodyRenderer->SetTextureOffset(Material::MAIN_TEX, now + (facing - now) * FACING_LERP);
  }
  if (hatRenderer != nullptr) hatRenderer->SetDirection(heading, FACING_LERP);
  const float k = Map(skid, 0.0f, 90.0f, 0.0f, SKI_EDGE);
  if (rightSki != nullptr) Helper2D::SetLocalPosY(*rightSki, sideA ? 1.5f * k : 2.0f * k);
  if (leftSki != nullptr) Helper2D::SetLocalPosY(*leftSki, sideA ? 2.0f * k : 1.5f * k);
  if (skis != nullptr) {
    Helper2D::SetLocalPosX(*skis, sideA ? -k : k);
    // The skis swing toward the target heading, not the current one, so they show the turn before
    // the body has made it.
    skis->SetLocalRotation(Heading::Slerp(skis->localRotation(), targetAngle, SKI_LERP));
  }
  if (SoundManager* sound = Sound(); sound != nullptr && sound->aiSkiing != nullptr) {
    // The clamp keeps the fade between 1 and 0. A fully edged skier 10 units away is heard at 0.7
    // times 0.5, or 0.35.
    const float d = std::clamp(glm::distance(glm::vec2(transform().position()), glm::vec2(PlayerAt())),
                               HEARD_NEAR, HEARD_FAR);
    sound->aiSkiing->pitch = Map(skid, 0.0f, 90.0f, PITCH_STRAIGHT, PITCH_EDGED);
    sound->aiSkiing->volume =
        Map(skid, 0.0f, 90.0f, VOLUME_STRAIGHT, VOLUME_EDGED) * Map(d, HEARD_NEAR, HEARD_FAR, 1.0f, 0.0f);
  }
}

// The braking grows as it goes: the factor is 1 on the first step, then 0.99, 0.98 and so on, each
// applied to what is left. A speed of 10 falls below the limit in about thirty steps.
void PlayerAI::StepSkid(float dt) {
  velocity *= skidCurr;
  skidCurr -= skidInc;
  transform().Translate({velocity.x * dt, velocity.y * dt, 0.0f});
  if (glm::length(velocity) < STOPPED_SPEED) stoppedMoving = true;
  StandingPose();
}

// Faces left, toward the player it stops beside, with the skis across the slope. The angles and
// arm depths are those Pose would reach at heading 90, apart from the raised right hand.
void PlayerAI::StandingPose() {
  if (skis != nullptr) {
    skis->SetLocalRotation(Heading::FromAngle(90.0f));
    Helper2D::SetLocalPosX(*skis, 0.0f);
  }
  if (leftSki != nullptr) Helper2D::SetLocalPosY(*leftSki, 0.0f);
  if (rightSki != nullptr) Helper2D::SetLocalPosY(*rightSki, 0.0f);
  SetSprays(0.0f, 0.0f);
  if (leftArm != nullptr) {
    Helper2D::SetLocalEulerZ(*leftArm, 270.0f);
    Helper2D::SetLocalPosZ(*leftArm, BACK_ARM_Z);
  }
  if (leftArmOffset != nullptr) Helper2D::SetLocalPosY(*leftArmOffset, 0.0f);
  TurnZ(leftArmHand, 0.0f);
  if (rightArm != nullptr) {
    Helper2D::SetLocalEulerZ(*rightArm, 270.0f);
    Helper2D::SetLocalPosZ(*rightArm, FRONT_ARM_Z);
  }
  if (rightArmOffset != nullptr) Helper2D::SetLocalPosY(*rightArmOffset, 0.0f);
  TurnZ(rightArmHand, STANDING_HAND);
  if (bodyRenderer != nullptr) bodyRenderer->SetTextureOffset(Material::MAIN_TEX, {FACING_LEFT_OFFSET, 0.0f});
  if (hatRenderer != nullptr) hatRenderer->SetDirection(90.0f, 1.0f);
}

void PlayerAI::SetSprays(float left, float right) {
  if (leftSkiParticles != nullptr) leftSkiParticles->emissionRate = left;
  if (rightSkiParticles != nullptr) rightSkiParticles->emissionRate = right;
}

// With true it clears only motion, spray and heading and leaves the skier in place. Neither way
// touches stopSkiing or skiMode.
void PlayerAI::ResetLevel(bool nextLevel) {
  if (!nextLevel) {
    const GM* gm = GM::Instance();
    const glm::vec2 start = gm != nullptr ? gm->currentLevelStartPoint : glm::vec2(0.0f);
    transform().SetPosition({start.x, start.y, 0.0f});
  }
  hitObstacle = false;
  onIcyGround = false;
  onDeepSnow = false;
  velocity = glm::vec2(0.0f);
  if (shadow != nullptr) Helper2D::SetLocalPosY(*shadow, 0.0f);
  falling = false;
  if (!nextLevel) {
    // Every trail on the slope goes, the player's as well.
    for (TrailRenderer* t : gameObject().scene().FindAll<TrailRenderer>()) t->time = -1.0f;
    Invoke("ResetTrail", RESET_TRAIL_DELAY);
    // The player's trail was cut in the loop above, so it has to be restored as well.
    if (Player* player = Player::Instance()) player->Invoke("ResetTrail", RESET_TRAIL_DELAY);
  }
  for (ParticleSystem* spray : {leftSkiParticles, rightSkiParticles}) {
    // A zero rate stops new particles only; those already in the air have to be cleared.
    if (spray != nullptr) spray->Clear();
  }
  SetSprays(0.0f, 0.0f);
  angle = targetAngle = straightDown;
  if (nextLevel) return;
  Helper2D::SetLocalEulerZ(transform(), 0.0f);
  if (skis != nullptr) {
    skis->SetLocalRotation(targetAngle);
    Helper2D::SetLocalPosX(*skis, 0.0f);
  }
  for (Transform* ski : {leftSki, rightSki}) {
    if (ski == nullptr) continue;
    Helper2D::SetLocalPosY(*ski, 0.0f);
    Helper2D::SetLocalEulerZ(*ski, 0.0f);
  }
  for (Transform* offset : {leftArmOffset, rightArmOffset}) {
    if (offset != nullptr) Helper2D::SetLocalPosY(*offset, 0.0f);
  }
  for (Transform* arm : {leftArm, rightArm}) {
    if (arm == nullptr) continue;
    Helper2D::SetLocalEulerZ(*arm, 0.0f);
    Helper2D::SetLocalPosZ(*arm, FRONT_ARM_Z);
  }
  for (SpriteRenderer* part : {leftArmHand, rightArmHand, leftArmPole, rightArmPole}) TurnZ(part, 0.0f);
  if (body != nullptr) Helper2D::SetLocalScaleY(*body, 1.0f);
  if (bodyRenderer != nullptr) bodyRenderer->SetTextureOffset(Material::MAIN_TEX, {FACING_DOWN_OFFSET, 0.0f});
  if (hatRenderer != nullptr) hatRenderer->SetDirection(180.0f, 1.0f);
}

void PlayerAI::ResetAI() {
  DestroyProp();
  // Cut before the move, so that no line is drawn up to the parking place. The next entrance
  // schedules the restore.
  CutTrail();
  transform().SetPosition(PARKED);
  stopSkiing = true;
  stoppedMoving = false;
  if (SoundManager* sound = Sound()) sound->AISkiingStop();
}

// Points a cloned skier at its own parts, so a new pointer to a part must be added here. The trail
// and deer templates are left out and stay shared.
void PlayerAI::RemapReferences(const CloneMap& map) {
  map.Remap(leftSkiParticles);
  map.Remap(rightSkiParticles);
  map.Remap(leftSkiParticleAnchor);
  map.Remap(rightSkiParticleAnchor);
  map.Remap(landingParticles);
  map.Remap(leftSki);
  map.Remap(rightSki);
  map.Remap(leftArm);
  map.Remap(leftArmOffset);
  map.Remap(rightArm);
  map.Remap(rightArmOffset);
  map.Remap(leftArmHand);
  map.Remap(leftArmPole);
  map.Remap(rightArmHand);
  map.Remap(rightArmPole);
  map.Remap(bodyRenderer);
  map.Remap(hatRenderer);
  map.Remap(leftFoot);
  map.Remap(rightFoot);
  map.Remap(leftSkiSprite);
  map.Remap(rightSkiSprite);
  map.Remap(shadow);
  map.Remap(skis);
  map.Remap(body);
  // The copied handle still names the source's trail; cleared, the clone cannot cut or move it.
  trail = Handle<TrailRenderer>();
}

}  // namespace fl

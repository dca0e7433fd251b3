#include "hazards/Helicopter.h"

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/Auto.h"
#include "foundation/Helper2D.h"
#include "hazards/ActorLog.h"
#include "skier/Player.h"
#include "story/CharacterEnum.h"
#include "story/CharacterEventManager.h"
#include "story/PlayerAI.h"

namespace fl {

namespace {

// The fly-in starts this far to the skier's left and ends just right of the skier; after the drop it
// flies on to this far right.
constexpr float FLY_IN_FROM = -30.0f;
constexpr float FLY_IN_TO = 1.0f;
constexpr float FLY_OFF_TO = 32.0f;
constexpr float FLY_IN_SECONDS = 7.0f;
constexpr float DROP_PAUSE = 0.3f;
constexpr float AFTER_DROP = 0.9f;
// The body sits this much nearer the camera than its shadow, in front of everything on the slope.
constexpr float BODY_LIFT = 5.0f;
// A fly-over crosses from this far on one side to as far on the other, a little below the skier.
constexpr float FLY_OVER_SPAN = 30.0f;
constexpr float FLY_OVER_SECONDS = 5.0f;
constexpr float FLY_OVER_WAIT = 3.0f;
constexpr int FLY_OVER_BELOW_MIN = 1;
constexpr int FLY_OVER_BELOW_END = 10;
// A fly-over's body is out of the picture; only the shadow crosses the slope.
constexpr float FLY_OVER_BODY_Y = 100.0f;
constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

glm::vec3 SkierAt() {
  const Player* p = Player::Instance();
  return p != nullptr ? p->transform().position() : glm::vec3(0.0f);
}

float ViewTop() {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return SkierAt().y;
  const Bounds b = Helper2D::OrthographicBounds(*camera);
  return b.center.y + b.extents.y - Helicopter::BODY_BELOW_TOP;
}

}  // namespace

Helicopter::Helicopter() {
  RegisterInvokable<&Helicopter::StopHelicopterShake>("StopHelicopterShake");
}

float Helicopter::ShakeAt(float distance) {
  return SHAKE_INTENSITY * (SHAKE_DISTANCE - distance) / SHAKE_DISTANCE;
}

void Helicopter::Update() {
  if (!helicopterActive) return;
  const float d = glm::distance(glm::vec2(transform().position()), glm::vec2(SkierAt()));
  if (CameraRig* rig = CameraRig::Instance()) rig->SetShake(ShakeAt(d), SHAKE_FREQUENCY);
}

void Helicopter::StopHelicopterShake() {
  // Flown off out of the picture: the body is held no longer.
  bodyAtTop_ = false;
  helicopterActive = false;
  if (CameraRig* rig = CameraRig::Instance()) rig->SetShake(0.0f, 0.0f);
}

void Helicopter::PlaceBody(float y, float z) {
  if (heli == nullptr) return;
  heli->transform().SetPosition({transform().position().x, y, z});
}

Sequence Helicopter::FlyInAndDrop() {
  helicopterActive = true;
  Helper2D::SetLocalScaleX(transform(), -1.0f);
  const glm::vec3 skier = SkierAt();
  transform().SetPosition({skier.x + FLY_IN_FROM, skier.y, skier.z});
  PlaceBody(ViewTop(), transform().position().z - BODY_LIFT);
  bodyAtTop_ = true;
  SoundManager* sound = SoundManager::Instance();
  if (sound != nullptr) sound->StartHelicopter(FLY_IN_SECONDS);
  co_await Auto::MoveTo(transform(), {skier.x + FLY_IN_TO, skier.y, skier.z}, FLY_IN_SECONDS,
                        EaseType::CubeOut);
  co_await WaitForSeconds{DROP_PAUSE};
  ActorLog::Tell("helicopter", "drop");
  if (PlayerAI* ai = PlayerAI::Instance()) {
    const CharacterEventManager* events = CharacterEventManager::Instance();
    const size_t gary = static_cast<size_t>(CharacterEnum::GaryPine);
    const Character character =
        events != nullptr && events->characterDefs.size() > gary ? events->characterDefs[gary] : Character{};
    ai->KeepTrail();
    ai->SkiToPlayer(character, true);
  }
  StartSequence(
      Auto::MoveTo(transform(), {skier.x + FLY_OFF_TO, skier.y, skier.z}, FLY_IN_SECONDS, EaseType::CubeIn),
      "FlyOff");
  if (sound != nullptr) sound->StopHelicopter(FLY_IN_SECONDS);
  Invoke("StopHelicopterShake", FLY_IN_SECONDS);
  co_await WaitForSeconds{AFTER_DROP};
}

Sequence Helicopter::FlyOver(bool startOnLeft) {
  helicopterActive = true;
  Invoke("StopHelicopterShake", FLY_OVER_SECONDS);
  const float s = startOnLeft ? FLY_OVER_SPAN : -FLY_OVER_SPAN;
  Helper2D::SetLocalScaleX(transform(), startOnLeft ? -1.0f : 1.0f);
  if (SoundManager* sound = SoundManager::Instance()) sound->HelicopterFlyover(FLY_OVER_SECONDS);
  const glm::vec3 skier = SkierAt();
  const float below = static_cast<float>(Random::Range(FLY_OVER_BELOW_MIN, FLY_OVER_BELOW_END));
  transform().SetPosition({skier.x - s, skier.y - below, skier.z});
  PlaceBody(FLY_OVER_BODY_Y, 0.0f);
  StartSequence(Auto::MoveTo(transform(), {skier.x + s, skier.y, skier.z}, FLY_OVER_SECONDS), "FlyAcross");
  co_await WaitForSeconds{FLY_OVER_WAIT};
  ActorLog::Tell("helicopter", "arrived");
}

void Helicopter::LateUpdate() {
  if (bodyAtTop_) PlaceBody(ViewTop(), transform().position().z - BODY_LIFT);
}

void Helicopter::ResetHelicopter() {
  bodyAtTop_ = false;
  StopHelicopterShake();
  transform().SetPosition(PARKED);
  StopAllSequences();
  if (SoundManager* sound = SoundManager::Instance()) sound->CutHelicopter();
}

void Helicopter::RemapReferences(const CloneMap& map) {
  map.Remap(heli);
}

}  // namespace fl

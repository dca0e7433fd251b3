#include "cameras/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/ComfortSettings.h"
#include "foundation/Ease.h"
#include "foundation/Helper2D.h"
#include "race/GM.h"
#include "skier/Heading.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"
#include "world/ScrollingBackground.h"

namespace fl {

namespace {

// What the rig reads from the rest of the game each step.
float SkierHeading() {
  const Player* player = Player::Instance();
  return player != nullptr ? Heading::AngleOf(player->currentAngle()) : Heading::STRAIGHT_DOWN;
}
bool SkierFlagsMatter() {
  const Player* player = Player::Instance();
  return player == nullptr || player->flagsMatter;
}
bool SwipeMode() {
  const GM* gm = GM::Instance();
  return gm != nullptr && gm->swipeMode;
}
bool OnEndlessMountain() {
  return MapSpawner::Current() == Mountain::endless;
}

// The zoom runs once per rendered frame on its own clock t, so a zoom started in slow motion slows with it.
Sequence ZoomCamera(Handle<Camera> camera, float size, float duration) {
  Camera* c = camera.Get();
  if (c == nullptr) co_return;
  const float s0 = c->orthographicSize;
  float t = 0.0f;
  while (t < duration) {
    t += Time::deltaTime();
    c = camera.Get();
    if (c == nullptr) co_return;
    c->orthographicSize = s0 + (size - s0) * std::clamp(Ease::SineInOut(t / duration), 0.0f, 1.0f);
    co_await WaitForNextFrame{};
  }
  c = camera.Get();
  if (c != nullptr) c->orthographicSize = size;
}

}  // namespace

float CameraRig::LeanFor(float headingDegrees) {
  float h = std::fmod(headingDegrees, 360.0f);
  if (h < 0.0f) h += 360.0f;
  if (h >= 360.0f) h = 0.0f;  // a hair below zero wraps to 360 in floats
  return Helper2D::Map(h, Heading::MIN_ANGLE, Heading::MAX_ANGLE, -MAX_LEAN, MAX_LEAN);
}

void CameraRig::Start() {
  PlaceScreenEdges();
}

void CameraRig::PlaceScreenEdges() {
  if (screenEdgeLeft == nullptr || mCamera == nullptr) return;
  const Bounds view = Helper2D::OrthographicBounds(*mCamera);
  const glm::vec3 c = view.center;
  const glm::vec2 half(view.extents.x, view.extents.y);
  const glm::vec2 size = half * 2.0f;
  // The side bars reach a whole view above and below, so a ray toward a gate far up or down the slope
  // still meets one.
  screenEdgeLeft->transform().SetPosition({c.x - half.x, c.y, c.z});
  screenEdgeLeft->transform().SetLocalScale({1.0f, 2.0f * size.y, 1.0f});
  if (screenEdgeRight != nullptr) {
    screenEdgeRight->transform().SetPosition({c.x + half.x, c.y, c.z});
    screenEdgeRight->transform().SetLocalScale({1.0f, 2.0f * size.y, 1.0f});
  }
  if (screenEdgeBottom != nullptr) {
    screenEdgeBottom->transform().SetPosition({c.x, c.y - half.y, c.z});
    screenEdgeBottom->transform().SetLocalScale({2.0f * size.x, 1.0f, 1.0f});
  }
}

void CameraRig::FixedUpdate() {
  const float dt = Time::deltaTime();
  if (targetDead) {
    Drift(dt);
  } else if (!transitioning) {
    Follow();
  }
  StepShake(dt);
  if (bg != nullptr) bg->ShiftBackground(transform().position());
  if (!SwipeMode()) PlaceBottomBarForThumb();
}

void CameraRig::Follow() {
  if (target == nullptr) return;
  const glm::vec3 goal = target->position();
  if (snapToTarget) {
    transform().SetPosition(goal);
    return;
  }
  glm::vec3 p = transform().position();
  p.y += (goal.y + offset.y - p.y) * FOLLOW_RATE;
  p.z = 0.0f;
  p.x = goal.x + LeanFor(SkierHeading());
  if (p.y < minY_ && !OnEndlessMountain()) p.y = minY_;
  transform().SetPosition(p);
}

void CameraRig::Drift(float dt) {
  transform().Translate(glm::vec3(velocity * dt, 0.0f));
  // After a death in a chase the view must stop almost at once, so the chaser stays in the picture.
  velocity *= SkierFlagsMatter() ? resistance : resistance * CHASE_RESISTANCE_FACTOR;
}

void CameraRig::StepShake(float dt) {
  if (shakeFrequency <= 0.0f || shakeAnchor == nullptr) return;
  if (shakeTimer < shakeFrequency) {
    shakeTimer += dt;
    const float f = std::clamp(shakeTimer / shakeFrequency, 0.0f, 1.0f);
    // With "reduceMotion" the shake runs on (it draws the same random numbers, so the run stays the
    // same) but the view stays still.
    shakeAnchor->SetLocalPosition(
        ComfortSettings::ReduceMotion() ? glm::vec3(0.0f) : shakeStart + (shakeTarget - shakeStart) * f);
  } else {
    shakeStart = shakeAnchor->localPosition();
    shakeTarget = glm::vec3(Random::InsideUnitCircle() * shakeIntensity, 0.0f);
    shakeTimer = 0.0f;
  }
}

void CameraRig::PlaceBottomBarForThumb() {
  if (screenEdgeBottom == nullptr || mCamera == nullptr) return;
  const Bounds view = Helper2D::OrthographicBounds(*mCamera);
  Transform& bar = screenEdgeBottom->transform();
  if (Input::touchCount() == 0) {
    bar.SetPosition({view.center.x, view.center.y - view.extents.y, view.center.z});
    return;
  }
  // The thumb covers the bottom of the screen in hold mode: the bar rides above it so the next-gate arrow
  // stops where the player can still see it.
  const float v = mCamera->ScreenToViewportPoint(glm::vec3(Input::GetTouch(0).position, 0.0f)).y;
  const float viewHeight = 2.0f * view.extents.y;
  bar.SetLocalPosition({0.0f, -view.extents.y + THUMB_CLEARANCE + viewHeight * v, -1.0f});
}

void CameraRig::RemapReferences(const CloneMap& map) {
  map.Remap(mCamera);
  map.Remap(target);
  map.Remap(shakeAnchor);
  map.Remap(bg);
  map.Remap(screenEdgeLeft);
  map.Remap(screenEdgeRight);
  map.Remap(screenEdgeBottom);
}

void CameraRig::ResetLevel() {
  if (target != nullptr) {
    const glm::vec3 t = target->position();
    transform().SetPosition({t.x + offset.x, t.y + offset.y, 0.0f});
    if (auto* smooth = gameObject().GetComponent<StepInterpolation>()) smooth->Snap();
  }
  targetDead = false;
}

void CameraRig::SetShake(float intensity, float frequency) {
  shakeIntensity = intensity;
  shakeFrequency = frequency;
  if (frequency == 0.0f) {
    shakeStart = glm::vec3(0.0f);
    shakeTarget = glm::vec3(0.0f);
    if (shakeAnchor != nullptr) shakeAnchor->SetLocalPosition(glm::vec3(0.0f));
  }
}

void CameraRig::SetFinishLinePos(float y) {
  minY_ = y + FINISH_LINE_MARGIN;
}

void CameraRig::DeadTarget(const glm::vec2& v) {
  velocity = v;
  targetDead = true;
}

void CameraRig::SetDefaultZoom() {
  if (mCamera != nullptr) mCamera->orthographicSize = DEFAULT_ZOOM;
}

Sequence CameraRig::MoveToTarget(float duration) {
  Handle<CameraRig> self(this);
  return MoveRig(
      self,
      [self]() -> std::optional<glm::vec3> {
        const CameraRig* rig = self.Get();
        if (rig == nullptr || rig->target == nullptr) return std::nullopt;
        return rig->target->position() + glm::vec3(rig->offset.x, rig->offset.y, 0.0f);
      },
      duration, true);
}

Sequence CameraRig::MoveToTransform(Transform& t, float duration) {
  Handle<SceneObject> destination(t.gameObject());
  return MoveRig(
      Handle<CameraRig>(this),
      [destination]() -> std::optional<glm::vec3> {
        const SceneObject* o = destination.Get();
        if (o == nullptr || o->destroyed()) return std::nullopt;
        return o->transform().position();
      },
      duration, false);
}

Sequence CameraRig::MoveToPosition(const glm::vec3& pos, float duration) {
  return MoveRig(
      Handle<CameraRig>(this), [pos]() -> std::optional<glm::vec3> { return pos; }, duration, false);
}

Sequence CameraRig::MoveRig(Handle<CameraRig> self, std::function<std::optional<glm::vec3>()> destination,
                            float duration, bool endsTransition) {
  CameraRig* rig = self.Get();
  if (rig == nullptr) co_return;
  rig->transitioning = true;
  const std::optional<glm::vec3> goal = destination();
  if (goal.has_value()) {
    const glm::vec3 from = rig->transform().position();
    const glm::vec3 to(goal->x, goal->y, 0.0f);
    // The same plan as the game's tweens: the first step at once, each frame's scaled time added but never
    // past the duration, and the exact destination one frame after the eased end.
    float elapsed = 0.0f;
    float shown = 0.0f;
    for (;;) {
      rig = self.Get();
      if (rig == nullptr || rig->gameObject().destroyed()) co_return;
      if (elapsed >= duration) {
        // A drift that began meanwhile keeps what it added; otherwise land exactly.
        if (!rig->targetDead) rig->transform().SetPosition(to);
        break;
      }
      elapsed = std::min(elapsed + Time::deltaTime(), duration);
      const float e = Ease::SineInOut(elapsed / duration);
      rig->transform().Translate((to - from) * (e - shown));
      shown = e;
      co_await WaitForNextFrame{};
    }
  }
  if (endsTransition) rig->transitioning = false;
}

Sequence CameraRig::ZoomTo(float size, float duration) {
  return ZoomCamera(Handle<Camera>(mCamera), size, duration);
}

}  // namespace fl

/*
 * Moves the map's view in the physics step: the rig drifts, follows its target or is left to a
 * running MoveToTarget, and then the shake and the background are stepped. The flags targetDead_
 * and transitioning choose between the three, with the drift tested first. MoveToTarget raises
 * transitioning and lowers it on arrival, while ResetLevel ends a drift.
 */
#include "cameras/CameraRigMap.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/Ease.h"
#include "foundation/Helper2D.h"
#include "world/ScrollingBackground.h"

namespace fl {

void CameraRigMap::Start() {
  PlaceScreenEdges();
}

// Extents are half sizes: around (0, 0) with extents 8 by 14, the left bar sits at x = -8 and is
// 28 long. Without a camera the bars stay as authored.
void CameraRigMap::PlaceScreenEdges() {
  if (mCamera == nullptr) return;
  const Bounds view = Helper2D::OrthographicBounds(*mCamera);
  const glm::vec3 c = view.center;
  const glm::vec2 size(view.extents.x * 2.0f, view.extents.y * 2.0f);
  // The bars are as long as the view itself.
  if (screenEdgeLeft != nullptr) {
    screenEdgeLeft->transform().SetPosition({c.x - view.extents.x, c.y, c.z});
    screenEdgeLeft->transform().SetLocalScale({1.0f, size.y, 1.0f});
  }
  if (screenEdgeRight != nullptr) {
    screenEdgeRight->transform().SetPosition({c.x + view.extents.x, c.y, c.z});
    screenEdgeRight->transform().SetLocalScale({1.0f, size.y, 1.0f});
  }
  if (screenEdgeBottom != nullptr) {
    screenEdgeBottom->transform().SetPosition({c.x, c.y - view.extents.y, c.z});
    screenEdgeBottom->transform().SetLocalScale({size.x, 1.0f, 1.0f});
  }
}

void CameraRigMap::FixedUpdate() {
  const float dt = Time::deltaTime();
  if (targetDead_) {
    transform().Translate(glm::vec3(velocity * dt, 0.0f));
    // Decaying after the move gives the first step the full velocity; at 0.97 the whole drift adds
    // up to about 33 times that step.
    velocity *= resistance;
  } else if (!transitioning) {
    Follow();
  }
  StepShake(dt);
  if (bg != nullptr) bg->ShiftBackground(transform().position());
}

void CameraRigMap::Follow() {
  if (target == nullptr) return;
  const glm::vec3 goal = target->position();
  // Snapping also takes the target's z and skips the floor.
  if (snapToTarget) {
    transform().SetPosition(goal);
    return;
  }
  glm::vec3 p = transform().position();
  // A gap of 10 shrinks to 8, then 6.4, so the rig nears a still target without overshooting.
  p.x += (goal.x + offset.x - p.x) * FOLLOW_RATE;
  p.y += (goal.y + offset.y - p.y) * FOLLOW_RATE;
  p.z = 0.0f;
  // Applied after the lag, so the floor holds even when the goal lies below it.
  if (p.y < minY_) p.y = minY_;
  transform().SetPosition(p);
}

void CameraRigMap::StepShake(float dt) {
  if (shakeFrequency <= 0.0f || shakeAnchor == nullptr) return;
  if (shakeTimer < shakeFrequency) {
    shakeTimer += dt;
    const float f = std::clamp(shakeTimer / shakeFrequency, 0.0f, 1.0f);
    shakeAnchor->SetLocalPosition(shakeStart + (shakeTarget - shakeStart) * f);
  } else {
    // The next leg starts where the anchor is now, so it doesn't jump. This step only picks the
    // new point; the anchor moves again on the next one.
    shakeStart = shakeAnchor->localPosition();
    shakeTarget = glm::vec3(Random::InsideUnitCircle() * shakeIntensity, 0.0f);
    shakeTimer = 0.0f;
  }
}

void CameraRigMap::ResetLevel() {
  if (target != nullptr) {
    const glm::vec3 t = target->position();
    transform().SetPosition({t.x + offset.x, t.y + offset.y, 0.0f});
    if (auto* smooth = gameObject().GetComponent<StepInterpolation>()) smooth->Snap();
  }
  targetDead_ = false;
}

void CameraRigMap::SetShake(float intensity, float frequency) {
  shakeIntensity = intensity;
  shakeFrequency = frequency;
  if (frequency == 0.0f) {
    shakeStart = glm::vec3(0.0f);
    shakeTarget = glm::vec3(0.0f);
    if (shakeAnchor != nullptr) shakeAnchor->SetLocalPosition(glm::vec3(0.0f));
  }
}

void CameraRigMap::DeadTarget(const glm::vec2& v) {
  velocity = v;
  targetDead_ = true;
}

Sequence CameraRigMap::MoveToTarget() {
  Handle<CameraRigMap> self(this);
  CameraRigMap* rig = self.Get();
  if (rig == nullptr || rig->target == nullptr) co_return;
  rig->transitioning = true;
  const glm::vec3 from = rig->transform().position();
  float elapsed = 0.0f;
  for (;;) {
    // Looked up again after each wait, because the rig may be destroyed while the sequence is
    // suspended.
    rig = self.Get();
    if (rig == nullptr || rig->target == nullptr) co_return;
    // Read anew each frame, so the move still lands on a target that travels meanwhile.
    const glm::vec3 goal = rig->target->position() + glm::vec3(rig->offset.x, rig->offset.y, 0.0f);
    const glm::vec3 to(goal.x, goal.y, 0.0f);
    if (elapsed >= MOVE_SECONDS) {
      rig->transform().SetPosition(to);
      break;
    }
    elapsed = std::min(elapsed + Time::deltaTime(), MOVE_SECONDS);
    rig->transform().SetPosition(from + (to - from) * Ease::SineInOut(elapsed / MOVE_SECONDS));
    co_await WaitForNextFrame{};
  }
  rig->transitioning = false;
}

void CameraRigMap::RemapReferences(const CloneMap& map) {
  map.Remap(mCamera);
  map.Remap(target);
  map.Remap(shakeAnchor);
  map.Remap(bg);
  map.Remap(screenEdgeLeft);
  map.Remap(screenEdgeRight);
  map.Remap(screenEdgeBottom);
}

}  // namespace fl

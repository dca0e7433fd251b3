#pragma once
// The camera rig of the map screen: a simpler twin of the race's rig that follows the map camera target
// with a soft lag (no lean, no moving bottom bar), never drops below `MinY`, drifts on and slows down
// after DeadTarget, shakes on demand, and keeps three screen-edge bars as long as the view around it.
//
// Layout authored in the scene, as for the race: the rig object > `shakeAnchor` > the object with the
// orthographic `mCamera`; the bars are children of the rig.

#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"

namespace fl {

class Camera;
class SceneObject;
class ScrollingBackground;
class Transform;

class CameraRigMap : public Singleton<CameraRigMap> {
 public:
  static constexpr const char* TypeName = "CameraRigMap";

  static constexpr float FOLLOW_RATE = 0.2f;
  static constexpr float RESISTANCE = 0.97f;
  static constexpr float FINISH_LINE_MARGIN = 5.0f;
  static constexpr float MOVE_SECONDS = 0.8f;

  // --- Authored ----------------------------------------------------------------------------------------
  Camera* mCamera = nullptr;
  Transform* target = nullptr;
  Transform* shakeAnchor = nullptr;
  glm::vec3 offset{0.0f};
  ScrollingBackground* bg = nullptr;
  bool snapToTarget = false;
  SceneObject* screenEdgeLeft = nullptr;
  SceneObject* screenEdgeRight = nullptr;
  SceneObject* screenEdgeBottom = nullptr;

  // --- State -------------------------------------------------------------------------------------------
  float shakeIntensity = 0.0f;
  float shakeFrequency = 0.0f;
  float shakeTimer = 0.0f;
  glm::vec3 shakeTarget{0.0f};
  glm::vec3 shakeStart{0.0f};
  bool transitioning = false;
  glm::vec2 velocity{0.0f};
  float resistance = RESISTANCE;

  float MinY() const { return minY_; }
  void SetMinY(float y) { minY_ = y; }
  bool targetDead() const { return targetDead_; }

  // On the target at once, and following again after a drift.
  void ResetLevel();
  void SetShake(float intensity, float frequency);
  void SetFinishLinePos(float y) { minY_ = y + FINISH_LINE_MARGIN; }
  // An eased move (0.8 s, SineInOut) back onto the target; following resumes at its end. Does nothing
  // until the caller runs it.
  Sequence MoveToTarget();
  void DeadTarget(const glm::vec2& v);

  void Start() override;
  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Follow();
  void StepShake(float dt);
  void PlaceScreenEdges();

  bool targetDead_ = false;
  float minY_ = std::numeric_limits<float>::lowest();
};

}  // namespace fl

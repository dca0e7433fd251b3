#pragma once
// The camera of the slope. The rig follows the skier's camera anchor down the mountain with a soft vertical
// lag and a small sideways lean toward where the skier is heading, never drops below the finish line
// (except on the endless mountain, which has none), drifts on and slows down when the skier dies, shakes on
// demand, slides the tiled snow background, and keeps three screen-edge bars around the view (the next-gate
// arrow casts its ray against them). Story events, endings and the next-run transition take the view away
// with eased moves and zooms and give it back with MoveToTarget.
//
// Layout authored in the scene: the rig object (what moves) > `shakeAnchor` (what the shake displaces) >
// the object with the orthographic `mCamera` (and its ColorCurves grade). The screen-edge bars and the snow
// background are children of the rig, so they travel with the view but never tremble with the shake.
//
// Three movement states: following (normal); transitioning (a move sequence owns the rig; entered by any
// of the three moves and left only when a MoveToTarget finishes); dead (entered by DeadTarget, left only by
// ResetLevel). Dead wins over transitioning. The shake runs on its own whenever `shakeFrequency` > 0.
//
// Everything here runs in the physics step, after the skier has moved (the skier is created first in the
// scene), so the camera sees the skier's position of the same step.

#include <functional>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"

namespace fl {

class Camera;
class CloneMap;
class SceneObject;
class ScrollingBackground;
class Transform;

class CameraRig : public Singleton<CameraRig> {
 public:
  static constexpr const char* TypeName = "CameraRig";

  // The orthographic size of a race: how many world units the view shows above and below its centre.
  static constexpr float DEFAULT_ZOOM = 14.0f;
  // How far the view closes the gap to the skier each step, as a fraction of the gap.
  static constexpr float FOLLOW_RATE = 0.2f;
  // The sideways lean at the steepest steerable headings (95 and 265 degrees), in world units.
  static constexpr float MAX_LEAN = 0.5f;
  // Drift decay per step after a death; ten times stronger once flags no longer matter (a chase).
  static constexpr float RESISTANCE = 0.97f;
  static constexpr float CHASE_RESISTANCE_FACTOR = 0.1f;
  // The floor sits this far above the finish line when the next-run transition names it.
  static constexpr float FINISH_LINE_MARGIN = 5.0f;
  // In hold mode the bottom bar rides this far above the thumb, so the arrow is never under it.
  static constexpr float THUMB_CLEARANCE = 2.5f;

  // --- Authored in the scene ---------------------------------------------------------------------------
  Camera* mCamera = nullptr;
  // What the rig follows: the skier's camera anchor.
  Transform* target = nullptr;
  // Child of the rig that holds the camera; the shake moves its local position.
  Transform* shakeAnchor = nullptr;
  // Added to the target's position; x and y are used.
  glm::vec3 offset{0.0f};
  ScrollingBackground* bg = nullptr;
  // Sit exactly on the target (no offset, lag, lean or floor).
  bool snapToTarget = false;

  // --- Floor -------------------------------------------------------------------------------------------
  // The lowest y the rig may take outside the endless mountain. Until the race names its finish line
  // there is no floor.
  float MinY() const { return minY_; }
  void SetMinY(float y) { minY_ = y; }

  // --- Shake -------------------------------------------------------------------------------------------
  // Radius of the random displacement, world units.
  float shakeIntensity = 0.0f;
  // Seconds one shake leg lasts; 0 means no shake.
  float shakeFrequency = 0.0f;
  // Seconds into the current leg.
  float shakeTimer = 0.0f;
  // The anchor's local position at the end and at the start of the current leg.
  glm::vec3 shakeTarget{0.0f};
  glm::vec3 shakeStart{0.0f};

  // --- Movement state ----------------------------------------------------------------------------------
  // A scripted move owns the rig; following is suspended.
  bool transitioning = false;
  // The skier died: the rig drifts on with `velocity` instead of following.
  bool targetDead = false;
  // Drift velocity, world units per second.
  glm::vec2 velocity{0.0f};
  // Drift decay factor per physics step.
  float resistance = RESISTANCE;

  // --- Screen-edge bars (physics layer "ScreenEdge"), authored ------------------------------------------
  SceneObject* screenEdgeLeft = nullptr;
  SceneObject* screenEdgeRight = nullptr;
  SceneObject* screenEdgeBottom = nullptr;

  // --- Hooks -------------------------------------------------------------------------------------------
  // Frames the view with the screen-edge bars, once, just before the rig's first frame (the scene's
  // authors have filled in the camera and the bars by then).
  void Start() override;
  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;

  // --- Operations --------------------------------------------------------------------------------------
  // On the skier at once (target + offset, z 0) and following again after a death.
  void ResetLevel();
  // Stores both; a frequency of exactly 0 also recentres the anchor and forgets the current leg.
  void SetShake(float intensity, float frequency);
  // The view stops FINISH_LINE_MARGIN above the finish line.
  void SetFinishLinePos(float y);
  // Eased moves (SineInOut). Each returns a timed sequence that does nothing until the caller runs it;
  // the destination is read when it starts. MoveToTarget goes back to the skier (target + offset) and
  // then hands the rig back to following; the other two leave the rig parked where they took it.
  Sequence MoveToTarget(float duration);
  Sequence MoveToTransform(Transform& t, float duration);
  Sequence MoveToPosition(const glm::vec3& pos, float duration);
  // Eased change of the orthographic size, once per rendered frame; a duration of 0 or less sets it at once.
  Sequence ZoomTo(float size, float duration);
  // The skier died moving at v: drift from the next step.
  void DeadTarget(const glm::vec2& v);
  bool IsTransitioning() const { return transitioning; }
  // The race's zoom, at once.
  void SetDefaultZoom();

  // The sideways lean for a skier heading (degrees about the screen normal, any turn): 95 -> -MAX_LEAN,
  // 180 -> 0, 265 -> +MAX_LEAN, extrapolated beyond.
  static float LeanFor(float headingDegrees);

 private:
  void Follow();
  void Drift(float dt);
  void StepShake(float dt);
  void PlaceBottomBarForThumb();
  void PlaceScreenEdges();
  // An eased move of the rig to a world point read when the move starts (z forced to 0), or to nowhere
  // when the destination is gone by then. The move is applied as a change each frame rather than as a
  // position, so a drift that starts meanwhile carries the view on top of it.
  static Sequence MoveRig(Handle<CameraRig> rig, std::function<std::optional<glm::vec3>()> destination,
                          float duration, bool endsTransition);

  float minY_ = std::numeric_limits<float>::lowest();
};

}  // namespace fl

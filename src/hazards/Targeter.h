#pragma once
// The gunship of the final runs. Its shadow (this object) chases the skier across the slope while a
// crosshair slides after the skier; when the crosshair sits on the skier it fires. A hit brings the skier
// down and starts the final scene: a rope drops from the gunship and an agent slides down it and walks to
// the body. The gunship's body is held at the top of the camera's view above its shadow.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace fl {

class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Transform;

class Targeter : public Component {
 public:
  // The crosshair is on the skier within this distance of the skier's centre.
  static constexpr float ON_TARGET = 0.4f;

  glm::vec2 velocity{0.0f, 0.0f};
  float acceleration = 3.0f;    // recomputed each physics step
  float maxSpeed = 30.0f;       // recomputed each physics step
  Transform* shadow = nullptr;  // the ground shadow, tilted with the sideways speed (authored)
  Transform* target = nullptr;  // the crosshair (authored)
  ParticleSystem* fireParticles = nullptr;
  Transform* rope = nullptr;   // authored
  Transform* agent = nullptr;  // authored
  Transform* body = nullptr;   // the gunship in the air, held at the top of the view (authored)
  // A tracer from the gunship to where the shot lands (authored; none: no tracer).
  SceneObject* bulletTemplate = nullptr;
  glm::vec2 shadowTargetOffset{5.0f, 15.0f};
  bool firing = false;
  glm::vec2 firingPosition{0.0f, 0.0f};
  float firingCooldown = 5.0f;
  bool playerShot = false;
  bool pursuitStarted = false;

  // The shadow's tilt for a sideways speed, degrees.
  static float ShadowAngle(float velocityX);
  // The wait before a shot at this race time.
  static float ShotDelay(float raceTime, bool endless);

  // The final run's last word: the crosshair is on the skier and the shot that follows at once hits.
  void FatalShot();

  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Sequence Shot(bool sure);
  Sequence FinalScene();
  bool CrosshairActive() const;
  bool CrazyEndless() const;
  void Tracer();
  void SetCrosshairActive(bool on);
  void ShowCrosshairSprite(bool on);
  glm::vec2 SkierCentre() const;
  // The crosshair's place on the slope (it is carried by the gunship but keeps its own way).
  glm::vec2 crosshairAt_{0.0f, 0.0f};
  bool endless_ = false;
  bool fatalShot_ = false;
};

}  // namespace fl

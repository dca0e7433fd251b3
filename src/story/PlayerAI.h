#pragma once
// The scripted second skier that the story's characters use. The game drives it itself: it skis in from
// the upper right and stops beside the player, or simply stands there with its prop; after the
// conversation it skis off to the right, skis the run through its flags, or skis down until the yeti eats
// it and leaves a wreck in the snow. The helicopter can also drop it from the air.
//
// It wears the same body, hat and gear looks as the player, dressed from a Character's items, and slides
// by a simpler rule than the player: no snow types, a quicker turn, its own skid to a stop. Where its
// rules are the player's (the push out of a stall, the snow's friction, the fall off a height and the
// landing) it uses the skier's own motion numbers.
//
// Each physics step, while stopSkiing is false, it steers toward the target point of its mode; once a
// mode's goal is reached it skids to a stop, and then stands still until the next event moves it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "foundation/Singleton.h"
#include "story/Character.h"
#include "story/SkiMode.h"

namespace fl {

struct HatDefinition;
struct BodyDefinition;
struct GearDefinition;

class HatRenderer;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class TrailRenderer;
class Transform;

class PlayerAI : public Singleton<PlayerAI> {
 public:
  static constexpr const char* TypeName = "PlayerAI";

  // Where the skier waits between events, out of sight.
  static constexpr glm::vec3 PARKED{0.0f, 100.0f, 0.0f};
  // Where an eaten skier is put (the wreck stays on the slope).
  static constexpr glm::vec3 GONE{100.0f, 100.0f, 0.0f};
  // Seconds after a trail is cut before the new one draws.
  static constexpr float RESET_TRAIL_DELAY = 0.05f;

  PlayerAI();

  // --- Authored parts ---------------------------------------------------------------------------------
  ParticleSystem* leftSkiParticles = nullptr;
  ParticleSystem* rightSkiParticles = nullptr;
  Transform* leftSkiParticleAnchor = nullptr;
  Transform* rightSkiParticleAnchor = nullptr;
  ParticleSystem* landingParticles = nullptr;
  Handle<TrailRenderer> trail;  // the trail being laid now (a pooled instance), or none
  Transform* leftSki = nullptr;
  Transform* rightSki = nullptr;
  Transform* leftArm = nullptr;
  Transform* leftArmOffset = nullptr;
  Transform* rightArm = nullptr;
  Transform* rightArmOffset = nullptr;
  SpriteRenderer* leftArmHand = nullptr;
  SpriteRenderer* leftArmPole = nullptr;
  SpriteRenderer* rightArmHand = nullptr;
  SpriteRenderer* rightArmPole = nullptr;
  SpriteRenderer* bodyRenderer = nullptr;  // its "_MainTex" offset picks the body's facing
  HatRenderer* hatRenderer = nullptr;
  SpriteRenderer* leftFoot = nullptr;
  SpriteRenderer* rightFoot = nullptr;
  SpriteRenderer* leftSkiSprite = nullptr;
  SpriteRenderer* rightSkiSprite = nullptr;
  // The ground point under the skier; its local y is the height above the snow while falling.
  Transform* shadow = nullptr;
  SceneObject* trailTemplate = nullptr;
  glm::vec3 trailPos{0.0f, 0.0f, 0.0f};  // the trail's local position under the skier
  // What it wears when no character has dressed it.
  HatDefinition defaultHat;
  BodyDefinition defaultBody;
  GearDefinition defaultGear;
  float acceleration = 20.0f;  // forward acceleration, units/s²
  Transform* skis = nullptr;
  Transform* body = nullptr;

  // --- State ------------------------------------------------------------------------------------------
  bool stoppedMoving = false;  // the skid to a stop has ended
  // Always false for this skier (it knows no snow types and hits nothing); only ever cleared.
  bool hitObstacle = false;
  bool onIcyGround = false;
  bool onDeepSnow = false;
  bool falling = false;  // dropping from the air
  float fallAcceleration = 30.0f;
  float fallSpeed = 5.0f;
  float maxFallSpeed = 100.0f;
  float fallHeight = 0.0f;
  float skidInc = 0.01f;
  float skidCurr = 1.0f;
  SkiMode skiMode = SkiMode::skiOffRight;
  int nextFlagPointer = 0;
  // The skier has reached its goal; the story events wait on it.
  bool stopSkiing = true;
  bool firstTrail = true;
  // y below which the skier is eaten; 0 = not chosen yet.
  float deathHeight = 0.0f;
  Character currentCharacter;
  Handle<SceneObject> accompanyingObject;  // the prop standing beside the skier
  // Serenity's prop after story run 300 (a template).
  SceneObject* SerenitysDeerCorpse = nullptr;

  // --- Operations -------------------------------------------------------------------------------------
  // Ski in from the upper right (or drop from the helicopter) and stop just right of the player.
  void SkiToPlayer(const Character& c, bool heliDrop);
  // Stand below and right of the player, with the character's prop beside it when withObject.
  void ExistWithObject(const Character& c, bool withObject);
  void SkiThroughLevel();
  void EatenByYeti();
  void SkiOffRight();
  void SetHat(const HatDefinition& h);
  void SetBody(const BodyDefinition& b);
  void SetGear(const GearDefinition& g);
  // A race reset (always with false): back to the run's start, trails cut, the pose reset.
  void ResetLevel(bool nextLevel);
  // Map loading: out of sight, no prop, silent.
  void ResetAI();
  // Invoked by name ("ResetTrail"): the trail draws again at its full length.
  void ResetTrail();
  // Leave the current trail on the snow and start a new one.
  void KeepTrail();
  // Start a fall from this height above the snow.
  void HitCliff(float height);

  // The heading of the skis, degrees (180 straight down the slope, 270 to the right).
  float angleDegrees() const;
  const glm::vec2& currentVelocity() const { return velocity; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  glm::vec2 velocity{0.0f, 0.0f};
  glm::quat angle;
  glm::quat targetAngle;
  glm::quat straightDown;
  float defaultTrailTime = 0.0f;
  float defaultEmissionRate = 0.0f;

  void Dress(const Character& c);
  void SetDown();
  void SpawnTrail();
  void CutTrail();
  void DetachTrail();
  void DestroyProp();
  void StartMode(SkiMode mode);
  // The point the current mode skis toward, deciding the stop and the yeti's moment on the way.
  glm::vec2 TargetPoint();
  void Eaten();
  void StepSkiing(float dt);
  void StepSkid(float dt);
  void Pose(float skidAngle, float dt);
  void StandingPose();
  void Land();
  void SetSprays(float left, float right);
};

}  // namespace fl

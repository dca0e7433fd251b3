#pragma once
// The player's skier. Every physics step it turns touch and key input into a target heading, turns
// toward it at a rate the snow allows, integrates the velocity (acceleration along the heading, a push
// when nearly stopped, snow friction and the cost of skiing across the slope), moves the root, handles
// the fall after a cliff, and poses the body, arms, skis, sprays, ski sound and camera shake to match.
// The same step starts the run on the first valid touch (or the down arrow), skids the skier to a halt
// after the finish or a missed flag, and lets a crashed skier slide on.
//
// The slide's own rules (turning, acceleration, push, friction, boost) are SkierMotion's, which the
// autopilot's foresight follows too.
//
// Crashes, the fail after a missed flag, bleeding and the reset between tries live here too, because
// they are the skier's own sequences.
//
// The skier's parts are authored references filled in by the scene (none of them is owned here). The
// step allocates nothing except the pooled trail laid after a landing.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"
#include "foundation/TimeScale.h"
#include "skier/PlayerInput.h"
#include "skier/SnowType.h"

namespace fl {

struct HatDefinition;
struct BodyDefinition;
struct GearDefinition;

class Animator;
class Collider2D;
class HatRenderer;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class TrailRenderer;
class Transform;

class Player : public Singleton<Player> {
 public:
  static constexpr const char* TypeName = "Player";

  // The run may be started at once after a set-up or a reset only once this has passed, so the touch
  // that pressed "retry" does not also start the next try.
  static constexpr float CAN_START_DELAY = 0.1f;
  // The new trail waits this long after a reset or a landing before it draws.
  static constexpr float RESET_TRAIL_DELAY = 0.05f;
  // Further than this to the side of the next gate counts as leaving the course.
  static constexpr float OFF_COURSE_DISTANCE = 100.0f;

  // Touch and hold: the degrees of target heading a sideways slide of the thumb (inches, scaled by the
  // performance's input multiplier) turns, at a sensitivity (1 the usual, held within 0.5 to 2).
  static float HoldSlideDegrees(float inches, float sensitivity);

  Player();
  // A copy carries the authored values; its time-scale vote and trails are its own, made when it wakes.
  Player(const Player& other);

  // --- Motion ---------------------------------------------------------------------------------------
  glm::vec2 velocity{0.0f, 0.0f};  // world units per second, before boost
  glm::quat angle;                 // current heading
  glm::quat targetAngle;           // heading the input asks for
  glm::quat straightDown;          // constant: straight down the slope
  float acceleration = 20.0f;      // along the heading, units/s² (authored)
  float boost = 1.0f;              // multiplier of the displacement per step, 1 to about 1.2

  // --- Race state -----------------------------------------------------------------------------------
  bool swipeMode = false;        // copied in by the race at each run start
  float holdSensitivity = 1.0f;  // the touch-and-hold slide's factor ("steerSensitivity"), copied in likewise
  bool canStart = true;          // the run may be started by input
  bool cantReallyStart = false;  // the delayed "CanStart" leaves canStart alone (story events)
  bool stoppedMoving = false;    // skidded to a halt after the finish or a failure
  bool hitObstacle = false;      // crashed
  bool missedFlag = false;       // a gate was missed (or, endless, the clock ran out)
  bool falling = false;          // airborne after going over a cliff
  bool flagsMatter = true;       // leaving the course is a missed flag; when false it is a crash
  bool onIcyGround = false;      // set and cleared by the snow patches on contact
  bool onDeepSnow = false;

  // --- Steering gesture -----------------------------------------------------------------------------
  glm::vec2 lastTouchPos{0.0f, 0.0f};      // where the current gesture was last accepted (screen)
  glm::vec2 realLastTouchPos{0.0f, 0.0f};  // where the touch was at the previous step (swipe mode)
  bool movedThisTouch = false;             // the current touch has moved at least once (swipe mode)
  float prevTouchAngle = 0.0f;             // heading angle of the previous step's swipe, degrees
  bool newTouchStarted = false;            // a touch began while waiting for the start (swipe mode)

  // --- Skid stop and cliff fall ---------------------------------------------------------------------
  float skidStart = 1.0f;  // skidCurr is reset to this at the start
  float skidInc = 0.01f;   // skidCurr falls by this per step while stopping
  float skidCurr = 1.0f;   // velocity damping per step while stopping
  float fallAcceleration = 30.0f;
  float fallSpeed = 5.0f;
  float maxFallSpeed = 100.0f;
  float fallHeight = 0.0f;  // total height of the current fall

  // This skier's vote on the game's time scale: slow motion in hard turns and long falls.
  std::shared_ptr<TimeScale> timeScale;

  // --- Sprays and trails ----------------------------------------------------------------------------
  float defaultEmissionRate = 0.0f;  // read from the left ski spray before the first frame
  float defaultTrailTime = 0.0f;     // read from the first trail before the first frame
  Handle<TrailRenderer> trail;       // the trail being laid now (a pooled instance), or none
  // Every trail the skier laid: hidden on a retry, recycled when left behind on going to the map.
  std::vector<Handle<TrailRenderer>> trailRendererList;
  SceneObject* trailTemplate = nullptr;  // authored
  glm::vec3 trailPos{0.0f, 0.0f, 0.0f};  // the trail's local position under the skier (authored)

  float stormSize = 1.0f;  // storm strength
  // Rain, lightning flashes and thunder: a storm of the given size (0 to 1) from now on, none for 0 or
  // less. The flashes and thunder come at random times from the storm's own generator.
  void StartStorm(float size);

  // --- Authored parts of the skier ------------------------------------------------------------------
  Transform* skis = nullptr;  // the pair
  Transform* leftSki = nullptr;
  Transform* rightSki = nullptr;
  Transform* body = nullptr;
  Transform* leftArm = nullptr;
  Transform* leftArmOffset = nullptr;
  Transform* rightArm = nullptr;
  Transform* rightArmOffset = nullptr;
  Transform* leftArmHand = nullptr;
  Transform* rightArmHand = nullptr;
  Transform* leftArmPole = nullptr;
  Transform* rightArmPole = nullptr;
  SpriteRenderer* leftFoot = nullptr;
  SpriteRenderer* rightFoot = nullptr;
  SpriteRenderer* leftSkiSprite = nullptr;
  SpriteRenderer* rightSkiSprite = nullptr;
  SpriteRenderer* bodyRenderer = nullptr;  // its "_MainTex" offset picks the body's facing
  HatRenderer* hatRenderer = nullptr;
  // The ground point under the skier. It stays on the ground during a fall, so gates judge where the
  // skier will land.
  Transform* shadow = nullptr;
  Transform* cameraTarget = nullptr;  // what the race camera follows
  Collider2D* skiCollider = nullptr;  // on the layer "Player"
  ParticleSystem* leftSkiParticles = nullptr;
  ParticleSystem* rightSkiParticles = nullptr;
  ParticleSystem* skidParticles = nullptr;
  ParticleSystem* landingParticles = nullptr;
  ParticleSystem* stormRain = nullptr;
  Animator* flashAnimator = nullptr;  // the screen flash, trigger "Flash"
  SceneObject* bloodPool = nullptr;   // under the skier, normally hidden

  // --- Operations -----------------------------------------------------------------------------------
  // A cliff's edge was passed: start falling from that height, or add it to a fall under way.
  void HitCliff(float height);
  // Dressing in the wardrobe's items. The hat's pictures go on the hat renderer; the body's strip on
  // the body renderer (its facing offset is kept), its boot colour on both boots and its glove colour
  // on both hands; the gear's ski pictures and colours on the skis and its pole colour on both poles.
  void SetHat(const HatDefinition& h);
  void SetBody(const BodyDefinition& b);
  void SetGear(const GearDefinition& g);
  // Puts on the hat, body and gear the inventory says are worn (nothing while it is empty).
  void DressInEquipped();
  // Invoked by name ("CanStart") after a set-up or a reset.
  void CanStart();
  // Invoked by name ("ResetTrail"): the current trail draws again.
  void ResetTrail();
  // A crash into something solid at `position` (the obstacle's). secondDeath skips the sprawl's turn.
  void HitObstacle(const glm::vec3& position, bool secondDeath);
  // A gate was missed: skid to a stop, then ask the race for a retry.
  void MissFlag();
  // Grows the blood pool under the skier; the sequence ends when it has grown.
  Sequence Bleed();
  // Puts the skier back for another try (nextLevel false) or carries it on to the next run.
  void ResetLevel(bool nextLevel);
  // The standing pose: skis across the slope, arms at rest.
  void SetSkidStance();

  // The snow under the skis now.
  SnowType snowType() const;
  // The current heading, as the race camera reads it.
  const glm::quat& currentAngle() const { return angle; }
  // What input the step acts on; tests and the autopilot read it.
  const PlayerInput& input() const { return input_; }

  // --- Hooks ----------------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  // A skier that is switched off (the game root hidden for the map) slows nothing.
  void OnDisable() override;
  void OnDestroy() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  enum class Mode { Racing, Crashed, Stopping, Waiting };
  Mode ChooseMode() const;

  void StepWaiting(const PlayerInput::StepTouch& touch, bool downPressed);
  void StepStopping(float dt);
  void StepCrashed(float dt);
  void StepRacing(float dt, const PlayerInput::StepTouch& touch);
  void Steer(float dt, const PlayerInput::StepTouch& touch);
  void Land();

  Sequence CrashSequence(bool fallLeft, bool secondDeath);
  Sequence StormSequence();
  float StormDice();
  uint32_t stormDice_ = 0x570A4u;
  Sequence FailSequence();

  // A new trail from the template under the skier, remembered as the current one.
  void SpawnTrail();
  void SetSprayEmission(float left, float right);
  void ClearSprays();

  PlayerInput input_;
};

}  // namespace fl

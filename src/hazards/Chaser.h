#pragma once
// The chaser: a yeti, or a bear on the runs that use one, that hunts the skier. While the skier is alive
// it never runs after them: it charges sideways across the slope, timed to cross the point where the
// skier will be a moment later, again and again from alternating sides. Once the skier has crashed it
// runs to the body, and the endings use that pursuit to reach the skier, hold them in its mouth and roar.
// Its body is a solid obstacle on the same object, so a charge that meets the skier is a crash.
//
// States: idle; cross charging (or fake charging near a cliff, crossCharging either way); pursuing
// (isChasing, only after the skier's crash); finished (skierFinished, set by the endings).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ReservedVector.h"
#include "engine/core/Sequence.h"

namespace fl {

class Animator;
class Collider2D;
class ParticleSystem;
class SceneObject;
class Transform;

class Chaser : public Component {
 public:
  // Pursuit of a crashed skier.
  static constexpr float PURSUIT_ACCELERATION = 8.0f;
  static constexpr float PURSUIT_SPEED = 8.0f;
  // The chaser notices a body this close above it, and gives up on one this far below it.
  static constexpr float NOTICE_DISTANCE = 16.0f;
  // No charge in the first half second of a run.
  static constexpr float FIRST_CHARGE_TIME = 0.5f;
  // A fake charge (near a cliff band) lasts this long.
  static constexpr float FAKE_CHARGE_SECONDS = 2.0f;
  // A charge whose crossing lies this close (in y) to a cliff band is faked.
  static constexpr float CLIFF_CLEARANCE = 30.0f;

  bool isChasing = false;
  glm::vec2 velocity{0.0f, 0.0f};
  float acceleration = 6.0f;
  float maxSpeed = 6.0f;
  Animator* anim = nullptr;  // float "Speed", bool "Roar"
  bool skierFinished = false;
  Transform* mouthTransform = nullptr;
  float dirChangeTimer = 0.0f;
  bool crossCharging = false;
  // How it runs during a charge (zero otherwise): what a skier watching it sees of where it goes.
  glm::vec2 chargeVelocity{0.0f, 0.0f};
  int chargeDir = 1;
  SceneObject* footPrintTemplate = nullptr;
  // Room for a long run's worth of footfalls, so a charge in the middle of a race does not touch the heap.
  ReservedVector<SceneObject*, 400> FPList;
  SceneObject* treeFinder = nullptr;  // on the "Yeti" layer, switched on only during a roar
  ParticleSystem* landingParticles = nullptr;
  bool isYeti = true;

  Chaser();

  // Called at each footfall of the walk and run clips.
  void CreateFootPrint();
  void FootstepSoundOnly();
  // Every footprint back to its pool.
  void RecycleFP();
  // The endings' roar over a caught skier (a timed sequence to start on this component).
  Sequence GameOverRoar();
  // The final run's last word: the chaser is on the skier at once and brings them down.
  void Pounce();

  // The crossing point and the speed and lead of the charge that would start now (for the autopilot's
  // foresight and the tests): where it will cross and from which side it will come.
  struct ChargePlan {
    float speed = 0.0f;
    float lead = 0.0f;
    float jitterRange = 0.0f;  // the largest rise of the crossing above the predicted point
  };
  static ChargePlan PlanFor(float raceTime, bool endless);

  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider2D& other) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Pursue(float dt);
  void StartCrossCharge();
  Sequence CrossCharge();
  Sequence FakeCharge();
  Sequence Roar();
  void SetSpeed(float speed);
  void Face(bool right);
  void SpawnPrint(glm::vec3 position);
};

}  // namespace fl

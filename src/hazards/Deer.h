#pragma once
// A deer standing in the corridor, with the trail of hoof prints that leads back to the tree line it came
// from. When the skier comes near it stares, then bolts sideways across the slope; hitting one is a crash
// (the deer carries a solid obstacle marked as a deer).
//
// States: grazing (0) -> staring (1) -> fleeing (2) -> done (3). RestartDeer puts it back to grazing at its
// spawn point with a fresh trail.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ReservedVector.h"

namespace fl {

class Animator;
class ParticleSystem;
class SceneObject;

class Deer : public Component {
 public:
  static constexpr int GRAZING = 0;
  static constexpr int STARING = 1;
  static constexpr int FLEEING = 2;
  static constexpr int DONE = 3;

  Animator* anim = nullptr;  // triggers "StartStare", "StartFlee", "Restart"
  int currentState = GRAZING;
  float xVelocity = 0.0f;
  int dir = 1;
  glm::vec2 spawnPos{0.0f, 0.0f};
  glm::vec2 spawnStartPos{0.0f, 0.0f};
  SceneObject* footPrintTemplate = nullptr;
  // With room for a bolt's worth of prints, so a deer bolting in the middle of a race does not touch
  // the heap.
  ReservedVector<SceneObject*, 160> FPList;
  ParticleSystem* landingParticles = nullptr;

  Deer();

  void RestartDeer(glm::vec2 pos, glm::vec2 startPos, int dir);
  void RestartDeer();
  // Endless mountain: a deer near a cliff band is moved out of play.
  void CliffCheck();
  void RecycleDeer();
  // One stride of the run: four prints and a puff of snow.
  void CreateFootPrint();

  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // How far the skier is above the deer (negative once it has gone by); endless when there is no skier.
  float SkierAbove() const;
  void Trigger(const char* name);
  // One print at a world position, kept in FPList; the template's scale unless one is given.
  void SpawnPrint(glm::vec3 position, const glm::vec3* localScale);
  void RecyclePrints();
};

}  // namespace fl

#pragma once
// The wreck a scripted skier leaves when the yeti eats it: skis and poles in the colours of the victim's
// gear, scattered round a long skid mark. One in the scene, parked out of sight until it is needed.

#include <vector>

#include <glm/glm.hpp>

#include "foundation/Singleton.h"

namespace fl {

struct Character;
class SceneObject;
class SpriteRenderer;

class Corpse : public Singleton<Corpse> {
 public:
  static constexpr const char* TypeName = "Corpse";

  SceneObject* footPrintTemplate = nullptr;
  std::vector<SceneObject*> FPList;
  SpriteRenderer* leftSki = nullptr;
  SpriteRenderer* rightSki = nullptr;
  SpriteRenderer* leftPole = nullptr;
  SpriteRenderer* rightPole = nullptr;

  // Lays the wreck at the point in the victim's gear. Earlier prints stay: call CleanUp first to reuse it.
  void Create(glm::vec3 point, const Character& victim);
  void CleanUp();

  void RemapReferences(const CloneMap& map) override;

 private:
  void SpawnPrint(glm::vec3 position);
};

}  // namespace fl

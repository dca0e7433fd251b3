#pragma once
// A single dead deer lying in a long skid mark, placed by a story event.

#include <vector>

#include <glm/glm.hpp>

#include "foundation/Singleton.h"

namespace fl {

class SceneObject;

class CorpseDeer : public Singleton<CorpseDeer> {
 public:
  static constexpr const char* TypeName = "CorpseDeer";

  SceneObject* footPrintTemplate = nullptr;
  std::vector<SceneObject*> FPList;

  void Create(glm::vec3 point);
  void CleanUp();

  void RemapReferences(const CloneMap& map) override;

 private:
  // One print of the skid mark at a world position, kept in FPList.
  void SpawnPrint(glm::vec3 position);
};

}  // namespace fl

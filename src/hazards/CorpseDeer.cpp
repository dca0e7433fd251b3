#include "hazards/CorpseDeer.h"

namespace fl {

void CorpseDeer::Create(glm::vec3 /*point*/) {}
void CorpseDeer::CleanUp() {}
void CorpseDeer::RemapReferences(const CloneMap& /*map*/) {}

}  // namespace fl

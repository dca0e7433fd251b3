#include "hazards/Deer.h"

namespace fl {

void Deer::RestartDeer(glm::vec2 /*pos*/, glm::vec2 /*startPos*/, int /*dir*/) {}
void Deer::RestartDeer() {}
void Deer::CliffCheck() {}
void Deer::RecycleDeer() {}
void Deer::CreateFootPrint() {}
void Deer::FixedUpdate() {}
void Deer::RemapReferences(const CloneMap& /*map*/) {}

}  // namespace fl

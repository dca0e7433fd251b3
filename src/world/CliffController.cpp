#include "world/CliffController.h"

namespace fl {

void CliffController::Init(int /*dir*/) {}
bool CliffController::CheckCollide(glm::vec2 /*treePos*/) const {
  return false;
}
void CliffController::RecycleCliff() {}
void CliffController::OnTriggerEnter(Collider2D& /*other*/) {}
void CliffController::RemapReferences(const CloneMap& /*map*/) {}
void CliffController::CreateCliff(int /*dir*/) {}

}  // namespace fl

#include "world/Obstacle.h"

namespace fl {

void Obstacle::SendBirds() {}
void Obstacle::Awake() {}
void Obstacle::OnEnable() {}
void Obstacle::OnTriggerEnter(Collider2D& /*other*/) {}
void Obstacle::OnTriggerExit(Collider2D& /*other*/) {}
void Obstacle::RemapReferences(const CloneMap& /*map*/) {}
Sequence Obstacle::ReleaseBirds() {
  co_return;
}
Sequence Obstacle::RearmTrap() {
  co_return;
}
void Obstacle::SpringTrap() {}

}  // namespace fl

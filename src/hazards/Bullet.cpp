/*
 * Moves a pooled bullet by a sequence that lives as long as the bullet is enabled: OnEnable starts
 * it, OnDisable stops it, and its end recycles the bullet.
 */
#include "hazards/Bullet.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectPool.h"

namespace fl {

void Bullet::OnEnable() {
  StartSequence(Fly(), "Fly");
}

void Bullet::OnDisable() {
  StopSequence("Fly");
}

Sequence Bullet::Fly() {
  float travelled = 0.0f;
  // The last step is not shortened: at 40 units a second and 0.02 second frames, 12 steps make 9.6
  // and the 13th ends at 10.4.
  while (travelled < shootDistance) {
    co_await WaitForNextFrame{};
    const float step = shootSpeed * Time::deltaTime();
    // Along its facing: the picture's up axis.
    const glm::vec3 facing = transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    transform().Translate(facing * step);
    travelled += step;
  }
  if (explosionTemplate != nullptr)
    ObjectPool::Spawn(explosionTemplate, transform().parent(), transform().position(),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  ObjectPool::Recycle(gameObject());
}

void Bullet::RemapReferences(const CloneMap& map) {
  map.Remap(explosionTemplate);
}

}  // namespace fl

#include "race/PoleSet.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectPool.h"
#include "skier/Player.h"

namespace fl {

glm::vec3 PoleSet::NextPosition(FlagColour colour, float y) {
  const int x = colour == FlagColour::red ? Random::Range(-10, 0) : Random::Range(0, 10);
  return {static_cast<float>(x), y - SPACING, 0.0f};
}

// A marker copied from one already passed starts fresh.
void PoleSet::OnEnable() {
  passed = false;
}

void PoleSet::Update() {
  const Player* player = Player::Instance();
  if (player == nullptr) return;
  const float skierY = player->transform().position().y;
  const float y = transform().position().y;
  if (!passed && skierY < y) {
    passed = true;
    // The marker is its own template: the copy carries its look and colour.
    ObjectPool::Spawn(&gameObject(), transform().parent(), NextPosition(colour, y),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  if (y - skierY > RECYCLE_HEIGHT) ObjectPool::Recycle(gameObject());
}

}  // namespace fl

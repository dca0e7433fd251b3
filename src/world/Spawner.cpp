/*
 * Creates two equally sized pools, one per pole, on Awake.
 */
#include "world/Spawner.h"

#include "foundation/ObjectPool.h"

namespace fl {

void Spawner::Awake() {
  ObjectPool::CreatePool(redPole, POOL_SIZE);
  ObjectPool::CreatePool(bluePole, POOL_SIZE);
}

}  // namespace fl

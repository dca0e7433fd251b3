/*
 * Activating a Spawner fills one pool for each of its two flag templates with ten inactive copies,
 * which later spawns draw on.
 */
#include "world/Spawner.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "foundation/ObjectPool.h"

namespace fl {
namespace {

TEST(SpawnerTest, TenFlagsOfEachColourWaitInThePoolsOnceItIsCreated) {
  Engine engine;
  Scene& s = engine.scene();
  SceneObject& red = s.CreateTemplate("red flag");
  SceneObject& blue = s.CreateTemplate("blue flag");
  SceneObject& o = s.CreateObject("spawner");
  // Both templates have to be assigned before activation, because that is when the pools are made;
  // HasPool is still false just before it.
  o.SetActive(false);
  Spawner& spawner = o.AddComponent<Spawner>();
  spawner.redPole = &red;
  spawner.bluePole = &blue;
  EXPECT_FALSE(ObjectPool::HasPool(red));
  o.SetActive(true);
  for (SceneObject* flag : {&red, &blue}) {
    EXPECT_EQ(ObjectPool::CountPooled(*flag), 10) << flag->name();
    for (SceneObject* idle : ObjectPool::GetPooled(*flag)) EXPECT_FALSE(idle->activeSelf());
  }
  // A spawn takes a flag from the warm pool.
  SceneObject* first = ObjectPool::GetPooled(red).front();
  EXPECT_EQ(ObjectPool::Spawn(&red, nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), first);
  EXPECT_EQ(ObjectPool::CountPooled(red), 9);
}

}  // namespace
}  // namespace fl

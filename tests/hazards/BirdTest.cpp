// A flushed bird: it flies off to the skier's side, up or down the slope as its flock goes, faster and
// faster, climbing away from its shadow; its wings beat through three pictures at the authored pace after a
// first, randomly timed picture; and eight seconds later it is back in its pool.
#include "hazards/Bird.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "skier/Player.h"

namespace fl {
namespace {

class BirdTest : public ::testing::Test {
 protected:
  BirdTest() {
    Log::SetConsole(false);
    Scene& s = engine.scene();
    skier = &s.CreateObject("Skier");
    skier->AddComponent<Player>();
    bird = &s.CreateTemplate("Bird");
    SpriteRenderer& r = bird->AddComponent<SpriteRenderer>();
    SceneObject& shadow = s.CreateObject("Shadow", &bird->transform());
    Bird& b = bird->AddComponent<Bird>();
    for (int i = 0; i < 3; ++i) {
      frames[i] = Sprite::Create("wing" + std::to_string(i), nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f, 0);
      b.spriteArray.push_back(frames[i]);
    }
    b.spriteRenderer = &r;
    b.shadow = &shadow.transform();
    b.flapTimerBase = 0.1f;
    ObjectPool::CreatePool(bird, 2);
  }

  Bird& Spawn(glm::vec3 at, int vertDir) {
    SceneObject* o = ObjectPool::Spawn(bird, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Bird& b = *o->GetComponent<Bird>();
    b.Init(vertDir);
    return b;
  }

  int FrameShown(const Bird& b) const {
    for (int i = 0; i < 3; ++i)
      if (b.spriteRenderer->sprite == frames[i]) return i;
    return -1;
  }

  Engine engine;
  SceneObject* skier = nullptr;
  SceneObject* bird = nullptr;
  std::shared_ptr<const Sprite> frames[3];
};

TEST_F(BirdTest, ABirdLeftOfTheSkierFliesRightAndAwayThenGoesBackToItsPool) {
  skier->transform().SetPosition({5.0f, 0.0f, 0.0f});
  Bird& b = Spawn({-3.0f, 4.0f, 0.0f}, -1);
  EXPECT_EQ(b.dir, 1);
  EXPECT_GE(b.xSpeed, b.speed);
  EXPECT_LE(b.xSpeed, 6.0f * b.speed);
  EXPECT_FLOAT_EQ(b.shadow->localPosition().y, -Bird::SHADOW_DROP);
  glm::vec3 before = b.transform().position();
  float step = 0.0f;
  for (int f = 0; f < 60; ++f) {
    engine.Frame(1.0f / 60.0f);
    const glm::vec3 now = b.transform().position();
    EXPECT_GT(now.x, before.x);
    EXPECT_LT(now.y, before.y);                 // its flock flies down the slope
    EXPECT_GE(now.x - before.x, step - 1e-5f);  // faster and faster
    step = now.x - before.x;
    before = now;
  }
  // A second on it has climbed a unit further from its shadow, and its depth follows the shadow.
  EXPECT_NEAR(b.shadow->localPosition().y, -Bird::SHADOW_DROP - 1.0f, 0.02f);
  EXPECT_NEAR(b.transform().position().z, b.shadow->position().y * 0.1f, 1e-4f);
  for (int f = 0; f < 7 * 60 + 10; ++f) engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(b.gameObject().activeSelf());
  EXPECT_EQ(ObjectPool::CountSpawned(*bird), 0);

  // One right of the skier flies left.
  Bird& other = Spawn({9.0f, 0.0f, 0.0f}, 1);
  EXPECT_EQ(other.dir, -1);
}

TEST_F(BirdTest, TheWingsBeatThroughThreePicturesAtTheAuthoredPace) {
  Bird& b = Spawn({0.0f, 0.0f, 0.0f}, 1);
  const int first = FrameShown(b);
  ASSERT_GE(first, 0);
  const float firstFor = b.flapTimer;
  EXPECT_LE(firstFor, 0.1f);
  // Frames of 10 ms: the first picture lasts its random time, every later one 0.1 s, in the cycle 0-1-2.
  int shown = first;
  std::vector<float> changes;
  float t = 0.0f;
  for (int f = 0; f < 100; ++f) {
    engine.Frame(0.01f);
    t += 0.01f;
    const int now = FrameShown(b);
    if (now != shown) {
      EXPECT_EQ(now, (shown + 1) % 3);
      changes.push_back(t);
      shown = now;
    }
  }
  ASSERT_GE(changes.size(), 6u);
  EXPECT_NEAR(changes[0], firstFor, 0.011f);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 0.1f, 0.011f) << i;
}

}  // namespace
}  // namespace fl

/*
 * Puts three clues of two runs on a hunt and follows how many of them lie on the slope as runs
 * come and go. The pool is full after the first frame, NextLevel spawns from it at an offset from
 * the point it is given, and ClearClues takes back everything at once.
 */
#include "story/QuillmoorEventManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "story/QuillmoorClue.h"

namespace fl {
namespace {

TEST(QuillmoorEventManagerTest, CluesLieWhereTheirRunSaysStayThroughTheNextRunAndGoAtTheMap) {
  Engine engine;
  Scene& s = engine.scene();
  SceneObject& clue = s.CreateTemplate("clue");
  clue.AddComponent<QuillmoorClue>().spriteRenderer = &clue.AddComponent<SpriteRenderer>();
  SceneObject& managers = s.CreateObject("managers");
  // Kept inactive until the template and the clue list are set, so the manager does not start with
  // its fields still empty.
  managers.SetActive(false);
  QuillmoorEventManager& hunt = managers.AddComponent<QuillmoorEventManager>();
  hunt.clueTemplate = &clue;
  hunt.clueDepth = 5.0f;
  const auto a =
      std::make_shared<const Sprite>("a", nullptr, glm::ivec4(0, 0, 4, 4), glm::vec2(0.5f), 100.0f);
  const auto b =
      std::make_shared<const Sprite>("b", nullptr, glm::ivec4(0, 0, 4, 4), glm::vec2(0.5f), 100.0f);
  hunt.clues = {{12, {2.0f, -3.0f}, a}, {40, {-1.0f, -5.0f}, b}, {12, {-4.0f, -6.0f}, b}};
  managers.SetActive(true);
  engine.RunFrames(1, 0.02f);
  EXPECT_EQ(ObjectPool::CountPooled(clue), QuillmoorEventManager::POOL_SIZE);

  hunt.NextLevel(12, 10.0f, -100.0f);
  std::vector<SceneObject*> lying = ObjectPool::GetSpawned(clue);
  ASSERT_EQ(lying.size(), 2u);  // both of run 12's, in list order
  // The point given plus the clue's own offset, at clueDepth: 10 + 2 and -100 - 3.
  EXPECT_EQ(lying[0]->transform().position(), glm::vec3(12.0f, -103.0f, 5.0f));
  EXPECT_EQ(lying[0]->GetComponent<QuillmoorClue>()->spriteRenderer->sprite, a);
  EXPECT_EQ(lying[1]->transform().position(), glm::vec3(6.0f, -106.0f, 5.0f));
  EXPECT_EQ(lying[1]->GetComponent<QuillmoorClue>()->spriteRenderer->sprite, b);

  hunt.NextLevel(13, 10.0f, -200.0f);  // no clue on run 13; run 12's stay
  EXPECT_EQ(ObjectPool::CountSpawned(clue), 2);
  hunt.NextLevel(40, 0.0f, -300.0f);
  // Run 12's two are still out beside run 40's one.
  EXPECT_EQ(ObjectPool::CountSpawned(clue), 3);
  hunt.ClearClues();
  EXPECT_EQ(ObjectPool::CountSpawned(clue), 0);
}

}  // namespace
}  // namespace fl

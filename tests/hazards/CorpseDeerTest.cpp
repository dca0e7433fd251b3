// The deer carcass of the story: where it lies, the long skid mark it leaves, its random side, and
// clearing it away again.
#include "hazards/CorpseDeer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "foundation/ObjectPool.h"

namespace fl {
namespace {

// Lays a carcass on a slope and checks its resting place, the prints of its mark and its random
// mirroring. Every test gets its own engine, and the print template is pooled before the carcass
// receives it. Create draws prints from that pool and lists them in FPList, and CleanUp returns
// them, so the tests hold the list against the pool's spawned and pooled counts.
class CorpseDeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene& s = engine.scene();
    slope = &s.CreateObject("slope").transform();
    print = &s.CreateTemplate("Skid Mark");
    // The pool starts with nothing in it, so any print counted later was made because a Create
    // call asked for it.
    ObjectPool::CreatePool(print, 0);
    corpse = &s.CreateObject("Deer Carcass", slope).AddComponent<CorpseDeer>();
    corpse->footPrintTemplate = print;
  }

  LogCapture capture;
  Engine engine;
  Transform* slope = nullptr;
  SceneObject* print = nullptr;
  CorpseDeer* corpse = nullptr;
};

TEST_F(CorpseDeerTest, CreateLaysFortyFivePairsOfPrintsAcrossEightyUnits) {
  const glm::vec3 point{3.0f, -70.0f, -7.0f};
  corpse->Create(point);
  const glm::vec3 at = corpse->transform().position();
  EXPECT_EQ(at, glm::vec3(3.0f, -70.0f, -6.0f)) << "a unit behind the point it was given";
  ASSERT_EQ(corpse->FPList.size(), 90u);
  EXPECT_EQ(ObjectPool::CountSpawned(*print), 90);
  for (size_t pair = 0; pair < 45; ++pair) {
    SCOPED_TRACE(testing::Message() << "pair " << pair);
    const glm::vec3 upper = corpse->FPList[2 * pair]->transform().position();
    const glm::vec3 lower = corpse->FPList[2 * pair + 1]->transform().position();
    // The pair straddles its place on the mark, 0.8 apart in x and 0.34 in y.
    EXPECT_NEAR(upper.x - lower.x, 0.8f, 1e-4f);
    EXPECT_NEAR(upper.y, at.y + 0.17f, 1e-4f);
    EXPECT_NEAR(lower.y, at.y - 0.17f, 1e-4f);
    EXPECT_NEAR(upper.z, at.z + 0.5f, 1e-5f);
    EXPECT_NEAR(lower.z, at.z + 0.5f, 1e-5f);
    // The two prints lie 0.4 to either side of their place, so their mean gives it back. Pair 0
    // sits at -40 and pair 44 at -40 + 79.2 = 39.2; one more pair would land at 41, past the limit
    // checked below.
    const float a = (upper.x + lower.x) * 0.5f - at.x;
    EXPECT_NEAR(a, -40.0f + 1.8f * static_cast<float>(pair), 1e-3f);
    EXPECT_LT(a, 40.0f);
    for (const SceneObject* p : {corpse->FPList[2 * pair], corpse->FPList[2 * pair + 1]}) {
      EXPECT_EQ(p->transform().localScale(), glm::vec3(2.0f, 2.2f, 0.0f));
      EXPECT_TRUE(p->activeInHierarchy());
    }
  }
}

TEST_F(CorpseDeerTest, ItLiesOnEitherSideAtRandomTheSameWayForTheSameSequence) {
  auto sides = [this](int seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 24; ++i) {
      corpse->Create({0.0f, -10.0f * static_cast<float>(i), 0.0f});
      out.push_back(corpse->transform().localScale().x);
    }
    return out;
  };
  const std::vector<float> first = sides(5);
  int left = 0, right = 0;
  for (float x : first) {
    ASSERT_TRUE(x == 1.0f || x == -1.0f) << x;
    (x < 0.0f ? left : right)++;
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  // The second pass starts from whichever side the first one ended on, so equal results also show
  // that the side depends on the random sequence and not on the previous scale.
  EXPECT_EQ(sides(5), first);
  // Mirroring the carcass leaves the mark where it was laid.
  EXPECT_EQ(corpse->FPList.size(), 90u);
}

TEST_F(CorpseDeerTest, ANewCarcassClearsTheOldMarkAndCleanUpParksItOutOfSight) {
  corpse->Create({0.0f, -40.0f, 0.0f});
  corpse->Create({6.0f, -90.0f, 0.0f});
  EXPECT_EQ(corpse->FPList.size(), 90u);
  EXPECT_EQ(ObjectPool::CountSpawned(*print), 90) << "the first mark went back to its pool";
  // Had the second mark been laid before the first was returned, the pool would have grown to 180
  // prints and 90 would be left lying in it.
  EXPECT_EQ(ObjectPool::CountPooled(*print), 0) << "and was laid again";
  // The prints sit 0.17 above or below the carcass, so 0.2 lets both rows through, while a print
  // left at -40 would fail.
  for (const SceneObject* p : corpse->FPList) EXPECT_LT(std::fabs(p->transform().position().y + 90.0f), 0.2f);

  corpse->CleanUp();
  EXPECT_EQ(corpse->transform().position(), glm::vec3(100.0f, 100.0f, 0.0f));
  EXPECT_TRUE(corpse->FPList.empty());
  EXPECT_EQ(ObjectPool::CountSpawned(*print), 0);
  EXPECT_EQ(ObjectPool::CountPooled(*print), 90);
  corpse->CleanUp();
  EXPECT_EQ(ObjectPool::CountPooled(*print), 90) << "cleaning up twice gives nothing back twice";
}

}  // namespace
}  // namespace fl

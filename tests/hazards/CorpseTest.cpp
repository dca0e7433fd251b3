// The wreck the yeti leaves of the scripted skier: its long skid mark, the victim's skis and poles in the
// colours of its gear scattered about it, and a second wreck laid without clearing the first.
#include "hazards/Corpse.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "story/Character.h"

namespace fl {
namespace {

// Builds a wreck with four child renderers and a victim whose skis and poles have distinct
// colours, then checks what Create lays out and what CleanUp takes away. Create fills FPList from
// the print pool and dresses and scatters the four parts after the victim passed to it. The print
// template and the parts are therefore wired up in SetUp, before any test calls Create.
class CorpseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the scatter of the parts the same on every run, so the check that the
    // skis lie apart cannot fail now and then by chance.
    Random::InitState(3);
    Scene& s = engine.scene();
    slope = &s.CreateObject("slope").transform();
    print = &s.CreateTemplate("Skid Mark");
    ObjectPool::CreatePool(print, 0);
    SceneObject& o = s.CreateObject("Wreck", slope);
    corpse = &o.AddComponent<Corpse>();
    corpse->footPrintTemplate = print;
    SpriteRenderer** parts[] = {&corpse->leftSki, &corpse->rightSki, &corpse->leftPole, &corpse->rightPole};
    // Each part is a child of the wreck, which is why its local position can be read later as its
    // distance from the wreck.
    for (SpriteRenderer** part : parts)
      *part = &s.CreateObject("part", &o.transform()).AddComponent<SpriteRenderer>();
    victim.gear.leftSki = Sprite::Create("left ski", nullptr, {0, 0, 8, 32});
    victim.gear.rightSki = Sprite::Create("right ski", nullptr, {0, 0, 8, 32});
    victim.gear.leftSkiColour = {0.9f, 0.1f, 0.1f, 1.0f};
    victim.gear.rightSkiColour = {0.1f, 0.1f, 0.9f, 1.0f};
    victim.gear.poleColour = {0.2f, 0.8f, 0.2f, 1.0f};
  }

  // Members are built from top to bottom and destroyed in reverse, so the capture is still alive
  // while the engine is torn down.
  LogCapture capture;
  Engine engine;
  Transform* slope = nullptr;
  SceneObject* print = nullptr;
  Corpse* corpse = nullptr;
  Character victim;
};

TEST_F(CorpseTest, TheWreckLiesInItsSkidMarkInTheVictimsGear) {
  corpse->Create({4.0f, -120.0f, -12.0f}, victim);
  const glm::vec3 at = corpse->transform().position();
  EXPECT_EQ(at, glm::vec3(4.0f, -120.0f, -11.0f));
  ASSERT_EQ(corpse->FPList.size(), 90u);
  for (size_t pair = 0; pair < 45; ++pair) {
    const glm::vec3 upper = corpse->FPList[2 * pair]->transform().position();
    // Only the upper print of each pair is measured, hence the extra 0.4, half the spacing of a
    // pair. The last one lies at -40 + 79.2 + 0.4 = 39.6 from the wreck.
    EXPECT_NEAR(upper.x - at.x, -40.0f + 1.8f * static_cast<float>(pair) + 0.4f, 1e-3f) << pair;
    EXPECT_NEAR(upper.y, at.y + 0.17f, 1e-4f);
    EXPECT_EQ(corpse->FPList[2 * pair]->transform().localScale(), glm::vec3(2.0f, 2.2f, 0.0f));
  }
  struct Part {
    const SpriteRenderer* renderer;
    const SpriteRef* sprite;
    glm::vec4 colour;
  } parts[] = {{corpse->leftSki, &victim.gear.leftSki, victim.gear.leftSkiColour},
               {corpse->rightSki, &victim.gear.rightSki, victim.gear.rightSkiColour},
               {corpse->leftPole, nullptr, victim.gear.poleColour},
               {corpse->rightPole, nullptr, victim.gear.poleColour}};
  for (const Part& p : parts) {
    EXPECT_EQ(p.renderer->color, p.colour);
    // The poles carry a null sprite in the table because only their colour comes from the gear
    // here; the skis must match in both.
    if (p.sprite != nullptr) {
      EXPECT_EQ(p.renderer->sprite, *p.sprite);
    }
    EXPECT_LE(glm::length(glm::vec2(p.renderer->transform().localPosition())), 2.0f + 1e-4f);
  }
  // Scattered: no two parts in one place.
  EXPECT_NE(corpse->leftSki->transform().localPosition(), corpse->rightSki->transform().localPosition());

  corpse->CleanUp();
  EXPECT_EQ(corpse->transform().position(), glm::vec3(100.0f, 100.0f, 0.0f));
  EXPECT_TRUE(corpse->FPList.empty());
  EXPECT_EQ(ObjectPool::CountSpawned(*print), 0);
}

TEST_F(CorpseTest, ASecondWreckWithoutCleaningUpLeavesBothSkidMarks) {
  corpse->Create({0.0f, -50.0f, 0.0f}, victim);
  corpse->Create({0.0f, -200.0f, 0.0f}, victim);
  ASSERT_EQ(corpse->FPList.size(), 180u);
  // Prints are appended in the order they are laid: the front is the first wreck's first upper
  // print, at +0.17, and the back is the second wreck's last lower print, at -0.17.
  EXPECT_NEAR(corpse->FPList.front()->transform().position().y, -50.0f + 0.17f, 1e-4f);
  EXPECT_NEAR(corpse->FPList.back()->transform().position().y, -200.0f - 0.17f, 1e-4f);
  EXPECT_EQ(ObjectPool::CountSpawned(*print), 180);
}

}  // namespace
}  // namespace fl

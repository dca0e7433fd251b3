/*
 * Checks how a heading and a turn fraction become sideways texture offsets on a hat's two detail
 * layers. The fixture puts the SpriteRenderer and the HatRenderer on one object; SetDirection goes
 * in through the one and the offsets are read back from the other. Each call starts from the
 * offsets the last one left, so the order of calls within a test matters.
 */
#include "skier/HatRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {
namespace {

class HatRendererTest : public ::testing::Test {
 protected:
  HatRendererTest() {
    SceneObject& hat = engine.scene().CreateObject("hat");
    renderer = &hat.AddComponent<SpriteRenderer>();
    hatRenderer = &hat.AddComponent<HatRenderer>();
    hatRenderer->hatRenderer = renderer;
  }
  glm::vec2 Detail() const { return renderer->GetTextureOffset(Material::DETAIL_TEX); }
  glm::vec2 Back() const { return renderer->GetTextureOffset(Material::DETAIL_BACK_TEX); }

  Engine engine;
  SpriteRenderer* renderer = nullptr;
  HatRenderer* hatRenderer = nullptr;
};

TEST_F(HatRendererTest, FullTurnPutsTheDetailsWhereTheHeadingSays) {
  struct Case {
    float angle, detail, back;
  } cases[] = {
      {90.0f, 0.275f, -0.275f}, {180.0f, 0.0f, 0.0f}, {270.0f, -0.275f, 0.275f}, {135.0f, 0.1375f, -0.1375f}};
  // The full turns at fraction 1 forget the previous case. From 90 to 270 the offset falls evenly
  // from 0.275 to -0.275, so 135 gives half of 0.275, and the back layer mirrors it.
  for (const Case& c : cases) {
    hatRenderer->SetDirection(c.angle, 1.0f);
    EXPECT_NEAR(Detail().x, c.detail, 1e-5f) << c.angle;
    EXPECT_NEAR(Back().x, c.back, 1e-5f) << c.angle;
    EXPECT_EQ(Detail().y, 0.0f);
    EXPECT_EQ(Back().y, 0.0f);
  }
}

TEST_F(HatRendererTest, PartialTurnMovesAFractionOfTheWayAndTheFractionIsClamped) {
  hatRenderer->SetDirection(90.0f, 1.0f);
  hatRenderer->SetDirection(270.0f, 0.25f);  // a quarter of the way from 0.275 to -0.275
  EXPECT_NEAR(Detail().x, 0.1375f, 1e-5f);
  EXPECT_NEAR(Back().x, -0.1375f, 1e-5f);
  hatRenderer->SetDirection(270.0f, 7.0f);  // more than all the way is all the way
  EXPECT_NEAR(Detail().x, -0.275f, 1e-5f);
  hatRenderer->SetDirection(90.0f, -1.0f);  // less than none is none
  EXPECT_NEAR(Detail().x, -0.275f, 1e-5f);
}

}  // namespace
}  // namespace fl

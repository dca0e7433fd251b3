/*
 * Moves a tiled background by turning a world position into a texture offset: the position is
 * divided by the width of one tile and the signed fraction is kept. Make builds the quad and runs
 * a frame, after which the tests call ShiftBackground and compare the component's uvOffset with
 * the offset held by the renderer.
 */
#include "world/ScrollingBackground.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {
namespace {

// A background quad as the scene's authors make one: scaled to its width, its snow tiled across it.
class ScrollingBackgroundTest : public ::testing::Test {
 protected:
  ScrollingBackground& Make(float scaleX, float tilingX) {
    SceneObject& o = engine.scene().CreateObject("snow");
    // Height and vertical tiling are both doubled, so a tile measures the same on both axes: 40 /
    // 8 and 80 / 16 are both 5.
    o.transform().SetLocalScale({scaleX, scaleX * 2.0f, 1.0f});
    renderer = &o.AddComponent<SpriteRenderer>();
    renderer->material()->SetMainTextureScale({tilingX, tilingX * 2.0f});
    ScrollingBackground& bg = o.AddComponent<ScrollingBackground>();
    engine.RunFrames(1);
    return bg;
  }

  Engine engine;
  SpriteRenderer* renderer = nullptr;
};

TEST_F(ScrollingBackgroundTest, OneTileSpansTheQuadsWidthOverItsTiling) {
  struct Row {
    float scaleX, tilingX, bgScale;
  };
  for (const Row& r : std::vector<Row>{{40.0f, 8.0f, 5.0f}, {30.0f, 4.0f, 7.5f}, {12.0f, 1.0f, 12.0f}}) {
    EXPECT_FLOAT_EQ(Make(r.scaleX, r.tilingX).bgScale, r.bgScale) << r.scaleX << " / " << r.tilingX;
  }
}

TEST_F(ScrollingBackgroundTest, TheOffsetIsThePositionsPlaceInItsTileAndKeepsItsSign) {
  ScrollingBackground& bg = Make(40.0f, 8.0f);  // 5 units a tile
  struct Row {
    glm::vec3 position;
    glm::vec2 offset;
  };
  // For x = -7 the division gives -1.4 and the offset is -0.4, the sign kept; for y = -1002.5 it
  // gives -200.5 and so -0.5.
  const std::vector<Row> rows = {
      {{-7.0f, 0.0f, 0.0f}, {-0.4f, 0.0f}},      // left of the origin: negative, not 0.6
      {{7.0f, -7.0f, 0.0f}, {0.4f, -0.4f}},      // down the slope y is negative
      {{12.5f, -1002.5f, 3.0f}, {0.5f, -0.5f}},  // many tiles along; z plays no part
      {{-10.0f, 15.0f, 0.0f}, {-0.0f, 0.0f}},    // whole tiles: back to the start of a tile
      {{0.0f, -4.0f, 0.0f}, {0.0f, -0.8f}},
  };
  for (const Row& r : rows) {
    bg.ShiftBackground(r.position);
    EXPECT_NEAR(bg.uvOffset.x, r.offset.x, 1e-5f) << r.position.x;
    EXPECT_NEAR(bg.uvOffset.y, r.offset.y, 1e-5f) << r.position.y;
    EXPECT_EQ(renderer->GetTextureOffset(Material::MAIN_TEX), bg.uvOffset);
  }
  bg.ShiftBackground(3.0f, -2.0f);
  EXPECT_NEAR(bg.uvOffset.x, 0.6f, 1e-5f);
  EXPECT_NEAR(bg.uvOffset.y, -0.4f, 1e-5f);
}

TEST_F(ScrollingBackgroundTest, ASwitchedOffRendererKeepsItsPictureWhileTheOffsetIsStillWorkedOut) {
  ScrollingBackground& bg = Make(40.0f, 8.0f);
  bg.ShiftBackground(glm::vec3(1.0f, 2.0f, 0.0f));
  // From here the two values part: uvOffset goes on to -3 / 5 and 4 / 5, while the renderer keeps
  // 1 / 5 and 2 / 5 from the shift before.
  renderer->SetEnabled(false);
  bg.ShiftBackground(glm::vec3(-3.0f, 4.0f, 0.0f));
  EXPECT_NEAR(bg.uvOffset.x, -0.6f, 1e-5f);
  EXPECT_NEAR(bg.uvOffset.y, 0.8f, 1e-5f);
  const glm::vec2 shown = renderer->GetTextureOffset(Material::MAIN_TEX);
  EXPECT_NEAR(shown.x, 0.2f, 1e-5f);
  EXPECT_NEAR(shown.y, 0.4f, 1e-5f);
}

TEST_F(ScrollingBackgroundTest, ABackgroundWithNoTilingWarnsAndStaysStill) {
  // The capture must exist before Make, since the warning is logged while the background is being
  // set up. With a tiling of 0 the tile width 40 / 0 is not finite, so the offset has to stay at
  // zero.
  LogCapture capture;
  ScrollingBackground& bg = Make(40.0f, 0.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "snow will not scroll"));
  bg.ShiftBackground(glm::vec3(-7.0f, 3.0f, 0.0f));
  EXPECT_EQ(bg.uvOffset, glm::vec2(0.0f));
  EXPECT_EQ(renderer->GetTextureOffset(Material::MAIN_TEX), glm::vec2(0.0f));
}

}  // namespace
}  // namespace fl

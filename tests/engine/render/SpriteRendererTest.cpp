/*
 * Checks the four vertices that a SpriteRenderer puts into a draw list, and the material it owns.
 * The fixture builds one sprite on one object; the tests change the transform, flips, tint or
 * textures and fetch the vertices again. The corners come in a fixed order: bottom left, bottom
 * right, top right, top left, named by the picture and not by where a flip puts them.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace fl {
namespace {

class SpriteRendererTest : public ::testing::Test {
 protected:
  // 40 x 20 pixels at 10 per unit: 4 x 2 units, pivot at the bottom centre.
  TexturePtr texture = Texture::Create("t", Image(40, 20));
  SpriteRef sprite = Sprite::Create("s", texture, {0, 0, 40, 20}, {0.5f, 0.0f}, 10.0f);
  Engine engine;
  // Comes after the engine and the sprite, since this and the next member are built from them.
  SceneObject& object = engine.scene().CreateObject("flag");
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(sprite);

  // Prepare must run before Draw and tells whether there is anything to draw. The list is new on
  // each call, so the result holds this sprite's vertices alone.
  std::vector<DrawVertex> Vertices() {
    WorldRect bounds;
    EXPECT_TRUE(renderer.Prepare(bounds));
    DrawList list;
    renderer.Draw(list);
    return list.vertices();
  }
};

TEST_F(SpriteRendererTest, TheQuadFollowsPivotScaleRotationAndPosition) {
  object.transform().SetPosition({10.0f, -5.0f, 0.3f});
  object.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  auto v = Vertices();
  ASSERT_EQ(v.size(), 4u);
  // The sprite reaches 2 units to each side of its pivot, doubled by the scale: 10 - 4 = 6 and 10
  // + 4 = 14. The height is not scaled, so the top is -5 + 2 = -3.
  EXPECT_EQ(v[0].position, glm::vec2(6.0f, -5.0f));
  EXPECT_EQ(v[2].position, glm::vec2(14.0f, -3.0f));
  EXPECT_EQ(renderer.worldSize(), glm::vec2(8.0f, 2.0f));

  object.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  object.transform().SetRotation(EulerZ(90.0f));
  v = Vertices();
  // Turned a quarter left about the pivot: the sprite's right edge now points up.
  EXPECT_NEAR(v[0].position.x, 10.0f, 1e-5f);
  // A quarter turn sends (x, y) to (-y, x). The bottom left (-2, 0) becomes (0, -2), at (10, -7);
  // the top right (2, 2) becomes (-2, 2), at (8, -3).
  EXPECT_NEAR(v[0].position.y, -7.0f, 1e-5f);
  EXPECT_NEAR(v[2].position.x, 8.0f, 1e-5f);
  EXPECT_NEAR(v[2].position.y, -3.0f, 1e-5f);
}

TEST_F(SpriteRendererTest, FlipsMirrorThePictureAboutTheOrigin) {
  renderer.flipX = true;
  auto v = Vertices();
  // The corner that shows the picture's bottom-left now stands on the right.
  EXPECT_EQ(v[0].position, glm::vec2(2.0f, 0.0f));
  EXPECT_EQ(v[0].local, glm::vec2(0.0f, 0.0f));
  renderer.flipX = false;
  renderer.flipY = true;
  v = Vertices();
  // The pivot is on the bottom edge, so a vertical flip leaves the bottom corners in place and
  // moves the top ones from 2 to -2.
  EXPECT_EQ(v[0].position, glm::vec2(-2.0f, 0.0f));
  EXPECT_EQ(v[3].position, glm::vec2(-2.0f, -2.0f)) << "flipped over, the sprite hangs below its pivot";
}

TEST_F(SpriteRendererTest, TheMainTextureReplacesThePictureAndItsOffsetSlidesIt) {
  // A strip of poses: the body shows one of them by the "_MainTex" offset.
  TexturePtr strip = Texture::Create("strip", Image(110, 10), TextureWrap::Repeat);
  renderer.SetTexture("_MainTex", strip);
  // One pose is an eleventh of the strip, and the offset 0.545454 is close to 6/11, the start of
  // the seventh pose.
  renderer.material()->SetTextureScale("_MainTex", {1.0f / 11.0f, 1.0f});
  renderer.SetTextureOffset("_MainTex", {0.545454f, 0.0f});
  EXPECT_EQ(renderer.GetTextureOffset("_MainTex"), glm::vec2(0.545454f, 0.0f));
  auto v = Vertices();
  EXPECT_EQ(v[0].position, glm::vec2(-2.0f, 0.0f)) << "the quad keeps the sprite's shape";
  EXPECT_NEAR(v[0].local.x, 0.545454f, 1e-6f);
  EXPECT_NEAR(v[1].local.x, 0.545454f + 1.0f / 11.0f, 1e-6f);
  EXPECT_EQ(v[0].rect, Sprite::FromTexture(strip)->uvRect());

  DrawList list;
  // Relies on the Prepare made inside Vertices() just above.
  renderer.Draw(list);
  EXPECT_EQ(list.batches()[0].key.texture, strip.get());
}

TEST_F(SpriteRendererTest, TintReachesTheVerticesAndNothingDrawsWithoutAPicture) {
  renderer.color = {1.0f, 0.5f, 0.0f, 0.25f};
  // Bytes are rounded: 0.5 * 255 gives 128 and 0.25 * 255 gives 64. Red stays at 255, so the tint
  // is not multiplied by its alpha here.
  EXPECT_EQ(Vertices()[2].colour, glm::u8vec4(255, 128, 0, 64));
  WorldRect bounds;
  renderer.color.w = 0.0f;
  EXPECT_FALSE(renderer.Prepare(bounds)) << "fully transparent";
  renderer.color.w = 1.0f;
  renderer.sprite = nullptr;
  EXPECT_FALSE(renderer.Prepare(bounds));
}

TEST_F(SpriteRendererTest, ACopyOwnsItsOwnMaterial) {
  renderer.SetTextureOffset("_MainTex", {0.25f, 0.0f});
  SceneObject& copy = engine.scene().Instantiate(object);
  SpriteRenderer* other = copy.GetComponent<SpriteRenderer>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->sprite, sprite);
  EXPECT_EQ(other->GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0.0f));
  // Changing the copy must leave the original's offset at 0.25, which a shared material would not.
  other->SetTextureOffset("_MainTex", {0.5f, 0.0f});
  EXPECT_EQ(renderer.GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0.0f));
  EXPECT_GT(other->creationOrder(), renderer.creationOrder());
}

}  // namespace
}  // namespace fl

/*
 * Checks the quads an image adds to a draw list: corners, texture coordinates, tint and texture,
 * with and without a sprite, and then sizing from the sprite.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace fl {
namespace {

TEST(ImageTest, DrawsItsSpriteOrAPlainRectangleTintedAndFilled) {
  test::UiTestScene ui;
  auto texture = Texture::Create("bar", fl::Image(64, 32, glm::vec4(1.0f)));
  SpriteRef sprite = Sprite::Create("bar", texture, {0, 0, 64, 32});
  ui::Image& bar = ui.ImageWidget("Rank Bar", {10, 10, 200, 20});
  bar.sprite = sprite;
  bar.color = {0.5f, 1.0f, 1.0f, 1.0f};
  bar.stateTint = {1.0f, 0.5f, 1.0f, 1.0f};
  bar.fillAmount = 0.25f;
  ui::Image& plain = ui.ImageWidget("Backing", {0, 0, 10, 10});

  DrawList list;
  ui.canvas->Populate(list);
  ASSERT_EQ(list.quadCount(), 2);
  const auto& v = list.vertices();
  EXPECT_EQ(v[0].position, glm::vec2(10, 10));
  // The fill cuts the width to 200 * 0.25 = 50, so the right edge is at 10 + 50 = 60.
  EXPECT_EQ(v[2].position, glm::vec2(60, 30));  // a quarter of the width
  EXPECT_EQ(v[2].local, glm::vec2(0.25f, 1.0f));
  EXPECT_EQ(v[0].rect, sprite->uvRect());
  // color and stateTint multiply per channel: 0.5 * 1 gives 127.5, rounded to 128.
  EXPECT_EQ(v[0].colour, glm::u8vec4(128, 128, 255, 255));
  EXPECT_EQ(list.batches()[0].key.texture, texture.get());
  EXPECT_EQ(list.batches()[1].key.texture, Texture::White().get());
  (void)plain;

  bar.fillAmount = 0.0f;
  // Populate adds to the list, so the earlier quads must go first. Only the backing is then left,
  // as an empty bar draws nothing.
  list.Clear();
  ui.canvas->Populate(list);
  EXPECT_EQ(list.quadCount(), 1);

  EXPECT_EQ(bar.NativeSize(), glm::vec2(64, 32));
  bar.SetNativeSize();
  EXPECT_EQ(bar.rectTransform()->size(), glm::vec2(64, 32));
}

}  // namespace
}  // namespace fl

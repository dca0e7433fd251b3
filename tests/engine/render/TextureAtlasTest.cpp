/*
 * Packs tagged images into an atlas and checks that each arrives whole, with its border, on a page
 * of the shared texture. The order of use is Add for the images, Build once, then Get by name; the
 * sprite returned gives the page as its layer and the place as its rectangle. Because the tags
 * store a pixel's own coordinates, the tests can compare page pixels directly with where they
 * should have come from.
 */
#include "engine/render/TextureAtlas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fl {
namespace {

// An image whose every pixel says which image and where it is, so a misplaced
// or flipped copy shows.
Image Tagged(int id, int w, int h) {
  // Coordinates are cast to bytes, so a tag is unique up to 256 pixels a side.
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.Set(x, y, {static_cast<uint8_t>(id), static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255});
  return img;
}

bool Overlap(glm::ivec4 a, glm::ivec4 b, int pad) {
  // Rectangles are x, y, width, height, and each is grown by pad on all sides. The comparison is
  // strict, so borders may touch: with pad 2, an image at x 2 that is 30 wide and a neighbour at
  // 36 meet at 34 and do not overlap.
  return a.x - pad < b.x + b.z + pad && b.x - pad < a.x + a.z + pad && a.y - pad < b.y + b.w + pad &&
         b.y - pad < a.y + a.w + pad;
}

TEST(TextureAtlasTest, EveryImageLandsWholeAndAloneOnItsPage) {
  TextureAtlas atlas("test", 128, 2);
  std::vector<glm::ivec2> sizes = {{30, 40}, {64, 20}, {10, 10}, {100, 50},
                                   {25, 60}, {50, 50}, {90, 90}, {5, 70}};
  // Tags start at 1, so a pixel left at zero cannot pass for the first image.
  for (size_t i = 0; i < sizes.size(); ++i)
    atlas.Add("img" + std::to_string(i), Tagged(static_cast<int>(i) + 1, sizes[i].x, sizes[i].y));
  atlas.Build();
  ASSERT_EQ(atlas.sprites().size(), sizes.size());
  // The images cover 20030 pixels in all, and a page of 128 x 128 has 16384.
  EXPECT_GT(atlas.pageCount(), 1) << "these images cannot share one 128-pixel page";

  for (size_t i = 0; i < sizes.size(); ++i) {
    SpriteRef s = atlas.Get("img" + std::to_string(i));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture(), atlas.texture()) << "all pages are one texture, so they batch together";
    glm::ivec4 r = s->rect();
    EXPECT_EQ(r.z, sizes[i].x);
    EXPECT_EQ(r.w, sizes[i].y);
    // The border of 2 has to fit on the page too, on the near sides here and on the far sides
    // below.
    EXPECT_GE(r.x, 2);
    EXPECT_GE(r.y, 2);
    EXPECT_LE(r.x + r.z + 2, 128);
    EXPECT_LE(r.y + r.w + 2, 128);
    const Image& page = atlas.texture()->image(s->layer());
    for (int y = 0; y < r.w; y += 7) {
      for (int x = 0; x < r.z; x += 5) {
        glm::u8vec4 p = page.At(r.x + x, r.y + y);
        ASSERT_EQ(p.x, i + 1);
        ASSERT_EQ(p.y, x);
        ASSERT_EQ(p.z, y);
      }
    }
    for (size_t j = 0; j < i; ++j) {
      SpriteRef o = atlas.Get("img" + std::to_string(j));
      // Rectangles on different pages may share coordinates, so only pairs on the same layer are
      // compared.
      if (o->layer() == s->layer()) {
        EXPECT_FALSE(Overlap(r, o->rect(), 2)) << i << " overlaps " << j;
      }
    }
  }
}

TEST(TextureAtlasTest, BordersRepeatTheEdgePixelsSoFilteringStaysInside) {
  TextureAtlas atlas("border", 64, 2);
  atlas.Add("a", Tagged(7, 8, 6));
  atlas.Build();
  SpriteRef s = atlas.Get("a");
  glm::ivec4 r = s->rect();
  const Image& page = atlas.texture()->image(s->layer());
  EXPECT_EQ(page.At(r.x - 1, r.y + 3), page.At(r.x, r.y + 3));
  EXPECT_EQ(page.At(r.x - 2, r.y - 2), page.At(r.x, r.y)) << "corners take the corner pixel";
  // One row below the image and two columns to its right, which lies in the corner of the border
  // and so takes the bottom right pixel.
  EXPECT_EQ(page.At(r.x + r.z + 1, r.y + r.w), page.At(r.x + r.z - 1, r.y + r.w - 1));
}

TEST(TextureAtlasTest, SpriteGeometryComesFromPixelsPerUnitAndPivot) {
  TextureAtlas atlas("geometry", 256);
  atlas.Add("tree", Image(50, 100), {0.5f, 0.0f}, 25.0f);
  atlas.Build();
  SpriteRef s = atlas.Get("tree");
  // 50 pixels at 25 to the unit are 2 units, and 100 pixels are 4.
  EXPECT_FLOAT_EQ(s->size().x, 2.0f);
  EXPECT_FLOAT_EQ(s->size().y, 4.0f);
  EXPECT_EQ(s->pivot(), glm::vec2(0.5f, 0.0f));
  // uvRect starts at the bottom-left corner of the rectangle and steps up the image.
  glm::vec4 uv = s->uvRect();
  const float w = static_cast<float>(atlas.texture()->width());
  const float h = static_cast<float>(atlas.texture()->height());
  EXPECT_FLOAT_EQ(uv.x, s->rect().x / w);
  // Rows count down from the top, so the bottom edge is at y + 100, and the negative height in
  // uv.w leads back up to the top.
  EXPECT_FLOAT_EQ(uv.y, (s->rect().y + 100) / h);
  EXPECT_FLOAT_EQ(uv.z, 50.0f / w);
  EXPECT_FLOAT_EQ(uv.w, -100.0f / h);
  EXPECT_EQ(atlas.Get("missing"), nullptr);
}

TEST(TextureAtlasTest, ASinglePageIsOnlyAsBigAsItsShelves) {
  TextureAtlas atlas("small", 2048, 2);
  atlas.Add("tall", Tagged(1, 30, 100));
  atlas.Add("wide", Tagged(2, 200, 40));
  atlas.Add("short", Tagged(3, 20, 10));
  atlas.Build();
  ASSERT_EQ(atlas.pageCount(), 1);
  // One shelf as tall as the tallest image and as wide as all three side by side, with their borders.
  EXPECT_EQ(atlas.texture()->height(), 100 + 4);
  // 250 pixels of images plus a border of 2 on both sides of each of the three: 262.
  EXPECT_EQ(atlas.texture()->width(), 30 + 200 + 20 + 3 * 4);
  for (const char* name : {"tall", "wide", "short"}) {
    const glm::ivec4 r = atlas.Get(name)->rect();
    EXPECT_LE(r.x + r.z + 2, atlas.texture()->width()) << name;
    EXPECT_LE(r.y + r.w + 2, atlas.texture()->height()) << name;
  }
  EXPECT_EQ(atlas.texture()->image().At(atlas.Get("short")->rect().x, atlas.Get("short")->rect().y).x, 3);

  // Once built, the atlas lets its own copies go; the page keeps the pictures.
  atlas.ReleaseSources();
  // The second channel holds the column in the source image, so 5 pixels in from the left edge
  // must read 5.
  EXPECT_EQ(atlas.texture()->image().At(atlas.Get("wide")->rect().x + 5, atlas.Get("wide")->rect().y).y, 5);
}

TEST(TextureAtlasTest, AnImageLargerThanAPageGrowsThePages) {
  TextureAtlas atlas("big", 64);
  atlas.Add("huge", Image(200, 30));
  atlas.Build();
  // 200 pixels and a 2-pixel border on each side need 204, so the size of 64 asked for gives way.
  EXPECT_GE(atlas.pageSize(), 204);
  EXPECT_EQ(atlas.Get("huge")->rect().z, 200);
}

}  // namespace
}  // namespace fl

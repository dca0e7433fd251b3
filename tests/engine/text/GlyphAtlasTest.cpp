/*
 * Checks that glyphs packed into fixed-size pages get separate places, are reused when asked for
 * again, and reach the texture and its UV rectangles intact. Get returns a page number and a pixel
 * rectangle, which the tests use to look into the page image or the matching texture layer. The
 * texture is fetched again after glyphs are added, since a new page replaces the texture object.
 */
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/text/BitmapFont.h"

namespace fl {
namespace {

// Rectangles are x, y, width, height. Touching edges do not count: x 1 with width 10 ends at 11,
// where a neighbour may begin.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
  if (a.page != b.page) return false;
  return a.rect.x < b.rect.x + b.rect.z && b.rect.x < a.rect.x + a.rect.z && a.rect.y < b.rect.y + b.rect.w &&
         b.rect.y < a.rect.y + a.rect.w;
}

TEST(GlyphAtlasTest, EachGlyphIsDrawnOnceIntoItsOwnPlace) {
  BitmapFont font;
  GlyphAtlas atlas(128);
  const AtlasGlyph a = atlas.Get(font, U'A', 20);
  EXPECT_FALSE(a.empty);
  EXPECT_EQ(a.rect.z, 10);  // 5 cells of 2 pixels
  EXPECT_EQ(a.rect.w, 14);
  EXPECT_EQ(atlas.Get(font, U'A', 20).rect, a.rect);
  EXPECT_EQ(atlas.glyphCount(), 1);
  EXPECT_TRUE(atlas.Get(font, U' ', 20).empty);

  // The page holds the glyph's coverage as white premultiplied ink.
  GlyphBitmap bitmap;
  font.Render(U'A', 20, bitmap);
  const Image& page = atlas.page(a.page);
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) {
      // Coverage rows are tightly packed, so the stride is the bitmap's width.
      uint8_t c = bitmap.coverage[static_cast<size_t>(y * bitmap.width + x)];
      ASSERT_EQ(page.At(a.rect.x + x, a.rect.y + y), glm::u8vec4(c, c, c, c));
    }

  // Many glyphs at many sizes overflow a small page onto new ones, never overlapping.
  std::vector<AtlasGlyph> placed;
  // Every pair of character and size is distinct here; a repeated one would return the same
  // rectangle and fail the overlap check.
  for (int size = 10; size <= 60; size += 10)
    for (char32_t c = U'A'; c <= U'Z'; ++c) placed.push_back(atlas.Get(font, c, size));
  EXPECT_GT(atlas.pageCount(), 1);
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_GE(placed[i].rect.x, GlyphAtlas::PADDING);
    EXPECT_LE(placed[i].rect.x + placed[i].rect.z, 128 - GlyphAtlas::PADDING);
    EXPECT_LE(placed[i].rect.y + placed[i].rect.w, 128 - GlyphAtlas::PADDING);
    for (size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_FALSE(Overlap(placed[i], placed[j])) << i << " " << j;
  }
  // The texture has a layer per page, the glyphs' pixels included.
  const TexturePtr& texture = atlas.texture();
  EXPECT_EQ(texture->layerCount(), atlas.pageCount());
  const AtlasGlyph& last = placed.back();
  EXPECT_EQ(texture->image(last.page).At(last.rect.x + 1, last.rect.y + 1),
            atlas.page(last.page).At(last.rect.x + 1, last.rect.y + 1));
}

TEST(GlyphAtlasTest, ATextureReplacedByANewPageLivesToTheEndOfTheFrame) {
  Engine engine;
  engine.Frame(1.0f / 60.0f);
  BitmapFont font;
  GlyphAtlas atlas(64);
  atlas.Get(font, U'A', 20);
  // A weak pointer watches the texture without keeping it alive, so expiry shows when the last
  // owner lets go.
  std::weak_ptr<Texture> before = atlas.texture();
  // Quads drawn so far this frame name `before`; the next glyphs need a new page.
  for (char32_t c = U'B'; atlas.pageCount() == 1; ++c) atlas.Get(font, c, 60);
  EXPECT_NE(atlas.texture().get(), before.lock().get());
  // Needed besides the comparison above, which would also pass if the old texture were already
  // gone and the lock gave null.
  EXPECT_FALSE(before.expired());
  EXPECT_EQ(before.lock()->layerCount(), 1);
  engine.Frame(1.0f / 60.0f);
  atlas.texture();
  EXPECT_TRUE(before.expired());
}

TEST(GlyphAtlasTest, UvRectMapsTheGlyphLikeASprite) {
  BitmapFont font;
  GlyphAtlas atlas(256);
  atlas.Get(font, U'A', 10);
  const AtlasGlyph g = atlas.Get(font, U'B', 30);
  glm::vec4 uv = atlas.UvRect(g);
  EXPECT_FLOAT_EQ(uv.x * 256.0f, static_cast<float>(g.rect.x));
  // V starts at the glyph's bottom row and its extent is negative: a glyph at row 10, 21 high,
  // gives 31/256 and -21/256.
  EXPECT_FLOAT_EQ(uv.y * 256.0f, static_cast<float>(g.rect.y + g.rect.w));
  EXPECT_FLOAT_EQ(uv.z * 256.0f, static_cast<float>(g.rect.z));
  EXPECT_FLOAT_EQ(uv.w * 256.0f, -static_cast<float>(g.rect.w));
}

TEST(GlyphAtlasTest, AGlyphTooLargeForAPageIsLeftEmptyWithAWarning) {
  BitmapFont font;
  GlyphAtlas atlas(64);
  EXPECT_TRUE(atlas.Get(font, U'A', 400).empty);
  // The refused glyph must not stop later ones that fit from being placed.
  EXPECT_FALSE(atlas.Get(font, U'A', 20).empty);
}

}  // namespace
}  // namespace fl

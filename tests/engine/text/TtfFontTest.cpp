#include "engine/text/TtfFont.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"

namespace fl {
namespace {

class TtfFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = FontLibrary::Find(FontLibrary::FAMILY, FontStyle::Normal);
    if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    font = TtfFont::Open(path, "DejaVu Sans");
    ASSERT_NE(font, nullptr);
  }
  std::unique_ptr<TtfFont> font;
};

TEST_F(TtfFontTest, MeasuresGrowWithSizeAndDifferByCharacter) {
  GlyphMetrics small = font->Glyph(U'W', 20);
  GlyphMetrics large = font->Glyph(U'W', 60);
  EXPECT_GT(small.advance, 0.0f);
  EXPECT_NEAR(large.advance / small.advance, 3.0f, 0.3f);
  EXPECT_GT(font->Glyph(U'W', 40).advance, font->Glyph(U'i', 40).advance);
  LineMetrics line = font->Line(40);
  EXPECT_GT(line.ascent, 0.0f);
  EXPECT_LT(line.descent, 0.0f);
  EXPECT_GE(line.lineSkip, line.ascent - line.descent);
  // 'g' hangs below the baseline, 'o' sits on it.
  EXPECT_LT(font->Glyph(U'g', 40).minY, 0);
  EXPECT_TRUE(font->HasGlyph(U'\u2019'));
  EXPECT_FALSE(font->HasGlyph(U'\U0001F3BF'));
  EXPECT_EQ(font->Displayable(U'\U0001F3BF'), U'\uFFFD');
}

TEST_F(TtfFontTest, KerningKeepsEveryPairItWasAskedForAsTheTableGrows) {
  // More pairs than the table has room for at first, at two sizes, so it grows while answers are kept.
  // Each answer is read back after the growing and must be what the font said the first time; the
  // sizes must not mix (a pair kerned at 20 is a different answer at 60).
  std::u32string letters;
  for (char32_t c = U'A'; c <= U'Z'; ++c) letters += c;
  for (char32_t c = U'a'; c <= U'z'; ++c) letters += c;
  letters += U"0123456789";
  const size_t capacityBefore = font->kerningCapacity();
  struct Asked {
    char32_t left, right;
    int size;
    float kerning;
  };
  std::vector<Asked> asked;
  for (int size : {20, 60})
    for (char32_t a : letters)
      for (char32_t b : letters) asked.push_back({a, b, size, font->Kerning(a, b, size)});
  ASSERT_GT(asked.size(), capacityBefore);
  EXPECT_GT(font->kerningCapacity(), capacityBefore);
  EXPECT_EQ(font->kerningPairs(), asked.size());
  int kerned = 0;
  for (const Asked& a : asked) {
    ASSERT_EQ(font->Kerning(a.left, a.right, a.size), a.kerning)
        << static_cast<uint32_t>(a.left) << " " << static_cast<uint32_t>(a.right) << " at " << a.size;
    kerned += a.kerning != 0.0f ? 1 : 0;
  }
  EXPECT_GT(kerned, 0) << "DejaVu Sans kerns some of these pairs (AV, To, ...)";
  EXPECT_EQ(font->kerningPairs(), asked.size()) << "answers read back are not stored again";
}

TEST_F(TtfFontTest, RenderedGlyphsFillTheirMeasuredBox) {
  // Ink must reach each edge of the box (faintly, where it is antialiased),
  // or glyphs would be drawn cut or shifted.
  for (char32_t c : {U'H', U'g', U'j', U'T', U'0', U'\u2019'}) {
    GlyphBitmap b;
    ASSERT_TRUE(font->Render(c, 48, b)) << static_cast<uint32_t>(c);
    GlyphMetrics m = font->Glyph(c, 48);
    ASSERT_EQ(b.width, m.width());
    ASSERT_EQ(b.height, m.height());
    auto at = [&](int x, int y) { return b.coverage[static_cast<size_t>(y * b.width + x)]; };
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = 0; x < b.width; ++x) {
      top = std::max<int>(top, at(x, 0));
      bottom = std::max<int>(bottom, at(x, b.height - 1));
    }
    for (int y = 0; y < b.height; ++y) {
      left = std::max<int>(left, at(0, y));
      right = std::max<int>(right, at(b.width - 1, y));
    }
    EXPECT_GT(top, 0) << static_cast<uint32_t>(c);
    EXPECT_GT(bottom, 0) << static_cast<uint32_t>(c);
    EXPECT_GT(left, 0) << static_cast<uint32_t>(c);
    EXPECT_GT(right, 0) << static_cast<uint32_t>(c);
  }
  GlyphBitmap space;
  EXPECT_FALSE(font->Render(U' ', 48, space));
}

TEST(TtfFontOpenTest, AFileThatIsNotAFontIsRefusedWithAnError) {
  LogCapture capture;
  EXPECT_EQ(TtfFont::Open("/proc/self/status", "nothing"), nullptr);
  EXPECT_EQ(TtfFont::Open("/no/such/file.ttf", "nothing"), nullptr);
  EXPECT_EQ(capture.Count("could not open"), 2);
}

}  // namespace
}  // namespace fl

#include "engine/text/TextLayout.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/BitmapFont.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

namespace fl {
namespace {

// The pixel font at size 10 has whole-pixel measures: every character is 6
// wide, a line 10 high with its baseline 8 below the top.
constexpr float ADVANCE = 6.0f;
constexpr float LINE = 10.0f;

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutResult Lay(const std::string& text, LayoutSettings s) {
    s.baseSize = 10;
    return TextLayout::Layout(RichText::Parse(text, {10, glm::vec4(1.0f)}), font, s);
  }
  static std::string LineText(const TextLayoutResult& r, size_t line) {
    std::string s;
    const LaidLine& l = r.lines[line];
    for (size_t i = 0; i < l.glyphCount; ++i) Utf8::Append(s, r.glyphs[l.firstGlyph + i].code);
    return s;
  }
  BitmapFont font;
};

TEST_F(TextLayoutTest, WrapsAtSpacesKeepsWordsWholeAndBreaksAtNewlines) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;  // the visible characters of each line
    std::vector<float> widths;
  };
  const Case cases[] = {
      {"AAA BBB CCC", 45, {"AAABBB", "CCC"}, {42, 18}},
      {"AAA BBB CCC", 42, {"AAABBB", "CCC"}, {42, 18}},  // exactly full
      {"AAA BBB CCC", 41, {"AAA", "BBB", "CCC"}, {18, 18, 18}},
      // A word wider than the line is never cut: it stands alone and runs past the edge.
      {"ABCDEFGHIJ", 30, {"ABCDEFGHIJ"}, {60}},
      {"AB CDEFGHIJ KL", 30, {"AB", "CDEFGHIJ", "KL"}, {12, 48, 12}},
      {"COMPLETE", 45, {"COMPLETE"}, {48}},
      {"TOUCH AND HOLD\nWITH YOUR THUMB", 500, {"TOUCHANDHOLD", "WITHYOURTHUMB"}, {84, 90}},
      {"A\n\nB", 500, {"A", "", "B"}, {6, 0, 6}},
      {"A   ", 500, {"A"}, {6}},  // trailing spaces do not count
  };
  for (const Case& c : cases) {
    LayoutSettings s;
    s.size = {c.width, 100};
    TextLayoutResult r = Lay(c.text, s);
    ASSERT_EQ(r.lines.size(), c.lines.size()) << c.text << " in " << c.width;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(LineText(r, i), c.lines[i]) << c.text;
      EXPECT_FLOAT_EQ(r.lines[i].width, c.widths[i]) << c.text;
      // A line is no wider than its rectangle unless it is one word.
      if (c.lines[i].size() * ADVANCE > c.width) {
        EXPECT_EQ(std::string(c.text).find(c.lines[i]) != std::string::npos, true) << c.text;
      } else {
        EXPECT_LE(r.lines[i].width, c.width) << c.text;
      }
    }
  }
}

TEST_F(TextLayoutTest, FittedTextShrinksUntilEveryWordAndLineFits) {
  struct Case {
    const char* text;
    int size;
    glm::vec2 box;
    bool shrinks;
    size_t lines;
  };
  const Case cases[] = {
      {"COMPLETE", 30, {100, 40}, true, 1},         // one long word: smaller, whole, on one line
      {"THE CLIFFENING", 30, {130, 40}, true, 2},   // smaller, and wrapped between its words
      {"ICE MAIDEN", 30, {400, 40}, false, 1},      // a name that fits keeps its size
      {"AAA BBB CCC DDD", 20, {100, 30}, true, 1},  // two lines too tall for the box: smaller, on one
      {"<size=30>7</size>\nICE", 10, {200, 200}, false, 2},
  };
  for (const Case& c : cases) {
    LayoutSettings s;
    s.size = c.box;
    s.fit = true;
    s.baseSize = c.size;
    TextLayoutResult r = TextLayout::Layout(RichText::Parse(c.text, {c.size, glm::vec4(1.0f)}), font, s);
    EXPECT_EQ(r.fitScale < 1.0f, c.shrinks) << c.text;
    EXPECT_LE(r.width, c.box.x) << c.text;
    if (r.lines.size() > 1) {
      EXPECT_LE(r.height, c.box.y) << c.text;
    }
    EXPECT_EQ(r.lines.size(), c.lines) << c.text;
    // Nothing is lost: every visible character is laid.
    std::string visible;
    for (const LaidGlyph& g : r.glyphs) Utf8::Append(visible, g.code);
    std::string expected;
    for (const StyledChar& ch : RichText::Parse(c.text, {c.size, glm::vec4(1.0f)}))
      if (ch.code != U' ' && ch.code != U'\n') Utf8::Append(expected, ch.code);
    EXPECT_EQ(visible, expected) << c.text;
  }

  // Never below its smallest scale: text that cannot fit then runs past the edge rather than vanish.
  LayoutSettings tight;
  tight.size = {10, 10};
  tight.fit = true;
  tight.minFitScale = 0.5f;
  tight.baseSize = 20;
  TextLayoutResult r = TextLayout::Layout(RichText::Parse("ABCDEFGH", {20, glm::vec4(1.0f)}), font, tight);
  EXPECT_GE(r.fitScale, 0.5f);
  EXPECT_EQ(r.lines.size(), 1u);
}

TEST_F(TextLayoutTest, WithoutWrapLinesRunPastTheEdge) {
  LayoutSettings s;
  s.size = {20, 100};
  s.wrap = false;
  TextLayoutResult r = Lay("AAA BBB", s);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_FLOAT_EQ(r.width, 42.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float firstPenX;  // of the first glyph of the longer line
    float shortPenX;  // of the one-character line
    float topBaseline;
  };
  // "AB\nC" in a 100 × 50 rectangle: lines 12 and 6 wide, 20 high in all
  // (one line skip of 10, then the last line's ascent and descent, 8 + 2).
  const float height = LINE + 10.0f;
  const Case cases[] = {
      {HorizontalAlign::Left, VerticalAlign::Top, 0, 0, 50 - 8},
      {HorizontalAlign::Center, VerticalAlign::Middle, 44, 47, (50 + height) / 2 - 8},
      {HorizontalAlign::Right, VerticalAlign::Bottom, 88, 94, height - 8},
  };
  for (const Case& c : cases) {
    LayoutSettings s;
    s.size = {100, 50};
    s.horizontal = c.h;
    s.vertical = c.v;
    TextLayoutResult r = Lay("AB\nC", s);
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(r.height, height);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, c.firstPenX);
    EXPECT_FLOAT_EQ(r.glyphs[1].pen.x, c.firstPenX + ADVANCE);
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.x, c.shortPenX);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.y, c.topBaseline);
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.y, c.topBaseline - LINE);
  }
}

TEST_F(TextLayoutTest, ALineIsAsTallAsItsLargestCharacters) {
  LayoutSettings s;
  s.size = {500, 200};
  TextLayoutResult r = Lay("A<size=30>B</size>\nC", s);
  ASSERT_EQ(r.lines.size(), 2u);
  // Size 30 draws the pixel font at three pixels a cell.
  EXPECT_FLOAT_EQ(r.lines[0].height, 30.0f);
  EXPECT_FLOAT_EQ(r.lines[0].baseline, 200.0f - 24.0f);
  EXPECT_FLOAT_EQ(r.lines[1].baseline, 200.0f - 30.0f - 8.0f);
  EXPECT_FLOAT_EQ(r.glyphs[1].pen.x, ADVANCE);
  EXPECT_FLOAT_EQ(r.lines[0].width, ADVANCE + 18.0f);
}

TEST_F(TextLayoutTest, PreferredWidthIsTheWidestUnwrappedLine) {
  auto text = RichText::Parse("AB CD\nABCDEFG", {10, glm::vec4(1.0f)});
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(text, font, 10), 7 * ADVANCE);
  // On a canvas scaled by 2 the font is measured at 20 pixels and divided back.
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(text, font, 10, 2.0f), 7 * ADVANCE);
  LayoutSettings s;
  s.pixelScale = 2.0f;
  s.size = {500, 100};
  s.baseSize = 10;
  TextLayoutResult r = TextLayout::Layout(text, font, s);
  EXPECT_EQ(r.glyphs[0].pixelSize, 20);
}

// Types a line as the dialogue box does: the first `typed` characters, the
// rest inside a fully transparent colour tag.
std::string Typed(const std::string& line, size_t typed) {
  return line.substr(0, typed) + "<color=#00000000>" + line.substr(typed) + "</color>";
}

void ExpectSamePlaces(FontFace& font, const std::string& line, bool byBytes) {
  LayoutSettings s;
  s.size = {260, 400};
  s.horizontal = HorizontalAlign::Center;
  s.vertical = VerticalAlign::Middle;
  s.baseSize = 28;
  const TextStyle style{28, glm::vec4(1.0f)};
  TextLayoutResult full = TextLayout::Layout(RichText::Parse(line, style), font, s);
  ASSERT_GT(full.lines.size(), 2u) << "the line should wrap";
  std::u32string chars = Utf8::Decode(line);
  std::vector<size_t> firstByte;  // of each character
  for (size_t pos = 0; pos < line.size();) {
    firstByte.push_back(pos);
    Utf8::Next(line, pos);
  }
  size_t steps = byBytes ? line.size() : chars.size();
  for (size_t typed = 0; typed <= steps; ++typed) {
    std::string prefix;
    if (byBytes) {
      prefix = Typed(line, typed);
    } else {
      std::string head;
      std::string tail;
      for (size_t i = 0; i < chars.size(); ++i) Utf8::Append(i < typed ? head : tail, chars[i]);
      prefix = head + "<color=#00000000>" + tail + "</color>";
    }
    TextLayoutResult step = TextLayout::Layout(RichText::Parse(prefix, style), font, s);
    ASSERT_EQ(step.glyphs.size(), full.glyphs.size()) << typed;
    ASSERT_EQ(step.lines.size(), full.lines.size()) << typed;
    for (size_t i = 0; i < full.glyphs.size(); ++i) {
      EXPECT_EQ(step.glyphs[i].code, full.glyphs[i].code);
      EXPECT_EQ(step.glyphs[i].pen, full.glyphs[i].pen) << "glyph " << i << " at step " << typed;
      EXPECT_EQ(step.glyphs[i].line, full.glyphs[i].line);
    }
    // Only what is typed can be seen.
    for (const LaidGlyph& g : step.glyphs) {
      bool isTyped = byBytes ? firstByte[g.source] < typed : g.source < typed;
      EXPECT_EQ(g.color.w > 0.0f, isTyped) << "glyph from character " << g.source << " at step " << typed;
    }
  }
}

const char* LINE_TEXT =
    "I\xE2\x80\x99ve already collected 25 red skulls and hold all the times on the leaderboards.";

TEST_F(TextLayoutTest, ATypedLineNeverReflowsWithThePixelFont) {
  ExpectSamePlaces(font, LINE_TEXT, false);
  ExpectSamePlaces(font, LINE_TEXT, true);
}

TEST(TextLayoutTtfTest, ATypedLineNeverReflowsWithTheGameFont) {
  FontLibrary library;
  if (!library.found(FontStyle::Normal)) GTEST_SKIP() << "DejaVu Sans is not installed";
  ExpectSamePlaces(library.Get(FontStyle::Normal), LINE_TEXT, false);
  ExpectSamePlaces(library.Get(FontStyle::Normal), LINE_TEXT, true);
}

}  // namespace
}  // namespace fl

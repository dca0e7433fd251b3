/*
 * Checks how a label turns tagged text into placed and coloured quads. Each test sets fields on
 * one label, then reads its layout or has the canvas fill a draw list. No frame runs in between,
 * so a changed field has to show in the very next read.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/DrawList.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/GlyphAtlas.h"

namespace fl {
namespace {

class TextTest : public ::testing::Test {
 protected:
  TextTest() {
    label = &ui.Widget("Label", {50, 100, 120, 60}).gameObject().AddComponent<Text>();
    label->font = &pixels;
    label->fontSize = 10;  // 6 units a character, 10 a line
  }
  // Each call starts an empty list, so quad counts from separate draws don't add up.
  DrawList Draw() {
    DrawList list;
    ui.canvas->Populate(list);
    return list;
  }
  test::UiTestScene ui;
  BitmapFont pixels;
  Text* label = nullptr;
};

TEST_F(TextTest, DrawsOneQuadPerVisibleCharacterInItsRectangle) {
  label->text = "AB <color=#FF000080>C</color>\nD";
  label->color = {1, 1, 1, 1};
  DrawList list = Draw();
  ASSERT_EQ(list.quadCount(), 4);
  const auto& v = list.vertices();
  // First line at the top-left: baseline 8 below the top, glyphs 7 high.
  EXPECT_EQ(v[0].position, glm::vec2(50, 160 - 8));
  // A quad has four vertices, with 0 at its bottom-left and 2 at its top-right, which makes the
  // glyph 5 wide and 7 high.
  EXPECT_EQ(v[2].position, glm::vec2(55, 160 - 1));
  // The space moves the pen by 6 but has no quad, so "C" is the third quad and starts at vertex 8.
  EXPECT_EQ(v[8].position.x, 50 + 18.0f);  // "C" after "AB "
  EXPECT_EQ(v[8].colour, glm::u8vec4(255, 0, 0, 128));
  EXPECT_EQ(v[12].position, glm::vec2(50, 160 - 18));  // "D" on the next line
  // Every glyph comes from the shared atlas texture.
  for (const DrawBatch& b : list.batches()) EXPECT_EQ(b.key.texture, GlyphAtlas::Shared().texture().get());
}

TEST_F(TextTest, TheTransparentRestOfATypedLineIsNotDrawn) {
  label->text = "HEL<color=#00000000>LO</color>";
  EXPECT_EQ(Draw().quadCount(), 3);
  label->text = "HELLO";
  EXPECT_EQ(Draw().quadCount(), 5);
}

TEST_F(TextTest, FadingALabelFadesItsTaggedWordsAndKeepsTheirColour) {
  label->text = "A<color=#00FF00>B</color>";
  label->color = {0.2f, 0.4f, 0.6f, 1.0f};
  // Copied by value, so that the later check compares against the pen from before the colour
  // change.
  const LaidGlyph first = label->layout().glyphs[0];
  label->color = {1.0f, 0.0f, 0.0f, 0.5f};
  // Colours never move characters: the layout is the one already made.
  EXPECT_EQ(label->layout().glyphs[0].pen, first.pen);
  DrawList list = Draw();
  ASSERT_EQ(list.quadCount(), 2);
  // Half of 255 is 127.5, which is expected to round up to 128.
  EXPECT_EQ(list.vertices()[0].colour, glm::u8vec4(255, 0, 0, 128));
  // The tag names no alpha, so "B" stays green and takes the label's 0.5.
  EXPECT_EQ(list.vertices()[4].colour, glm::u8vec4(0, 255, 0, 128));
}

TEST_F(TextTest, PreferredSizeAndAlignment) {
  label->text = "TOUCH AND HOLD\nWITH YOUR THUMB";
  // The longest line sets the width: 15 characters in the second against 14 in the first.
  EXPECT_FLOAT_EQ(label->preferredWidth(), 15 * 6.0f);
  EXPECT_FLOAT_EQ(label->preferredHeight(), 20.0f);
  label->text = "AAAA AAAA AAAA";  // wraps in 120 units: two lines
  EXPECT_FLOAT_EQ(label->preferredWidth(), 14 * 6.0f);
  // Ten characters fit in 60 units, so "AAAA AAAA" (54) stays together and the third word starts
  // line two.
  label->rectTransform()->SetWidth(60);
  EXPECT_EQ(label->layout().lines.size(), 2u);
  label->alignment = HorizontalAlign::Right;
  label->verticalAlignment = VerticalAlign::Bottom;
  const TextLayoutResult& r = label->layout();
  EXPECT_FLOAT_EQ(r.glyphs.back().pen.x, 60.0f - 6.0f);
  // A baseline lies 8 below the top of its 10-unit line, so 2 above the rectangle's bottom edge.
  EXPECT_FLOAT_EQ(r.lines.back().baseline, 2.0f);
}

TEST_F(TextTest, IsLaidOutForTheScreenPixelsOfItsCanvas) {
  label->text = "A";
  ui.canvas->scaleMode = ScaleMode::ConstantPixelSize;
  ui.canvas->constantScaleFactor = 2.0f;
  const TextLayoutResult& r = label->layout();
  // Font size 10 times the canvas factor 2.
  EXPECT_EQ(r.glyphs[0].pixelSize, 20);
  DrawList list = Draw();
  ASSERT_EQ(list.quadCount(), 1);
  // 5 units wide on the canvas, 10 pixels on screen.
  EXPECT_FLOAT_EQ(list.vertices()[1].position.x - list.vertices()[0].position.x, 10.0f);
}

}  // namespace
}  // namespace fl

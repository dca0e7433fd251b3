#include "engine/text/RichText.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace fl {
namespace {

const TextStyle BASE{20, {1.0f, 1.0f, 1.0f, 0.5f}};

std::string Shown(const std::vector<StyledChar>& chars) {
  std::string s;
  for (const StyledChar& c : chars) Utf8::Append(s, c.code);
  return s;
}

TEST(RichTextTest, TagsAreRemovedAndStyleTheirContents) {
  auto chars =
      RichText::Parse("a<size=40>b<color=#FF8000>c</color>d</size>e<color=#00FF0080>f</color>", BASE);
  ASSERT_EQ(Shown(chars), "abcdef");
  const int sizes[] = {20, 40, 40, 40, 20, 20};
  for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(chars[i].size, sizes[i]) << i;
  EXPECT_EQ(chars[0].color, BASE.color);
  // A tag's colour replaces the label's, its alpha scaled by the label's.
  EXPECT_FLOAT_EQ(chars[2].color.x, 1.0f);
  EXPECT_FLOAT_EQ(chars[2].color.y, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(chars[2].color.z, 0.0f);
  EXPECT_FLOAT_EQ(chars[2].color.w, 0.5f);
  EXPECT_EQ(chars[3].color, BASE.color);  // back to the label's after </color>
  EXPECT_FLOAT_EQ(chars[5].color.y, 1.0f);
  EXPECT_FLOAT_EQ(chars[5].color.w, (128.0f / 255.0f) * 0.5f);
}

TEST(RichTextTest, NestedTagsOfOneKindRestoreTheOuterOne) {
  auto chars = RichText::Parse("<size=30>a<size=50>b</size>c</size>d", BASE);
  ASSERT_EQ(Shown(chars), "abcd");
  EXPECT_EQ(chars[0].size, 30);
  EXPECT_EQ(chars[1].size, 50);
  EXPECT_EQ(chars[2].size, 30);
  EXPECT_EQ(chars[3].size, 20);
}

TEST(RichTextTest, WhatIsNotAWorkingTagIsShownAsText) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"<b>bold</b>", "<b>bold</b>"},                            // unknown tags
      {"<size=30>never closed", "<size=30>never closed"},        // unclosed
      {"stray</color> close", "stray</color> close"},            // closing with nothing open
      {"<color=#12>x</color>", "<color=#12>x</color>"},          // too few digits
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},  // not hex
      {"<color=red>x</color>", "<color=red>x</color>"},
      {"<size=0>x</size>", "<size=0>x</size>"},
      {"<size=-4>x</size>", "<size=-4>x</size>"},
      {"<size=99999>x</size>", "<size=99999>x</size>"},
      {"<size=>x</size>", "<size=>x</size>"},
      {"a < b > c", "a < b > c"},
      {"<<size=25>x</size>", "<x"},
      {"<size=25 >x</size>", "<size=25 >x</size>"},
      {"<", "<"},
      {"<size=25", "<size=25"},
      // Crossed pairs: the inner one that is left open shows.
      {"<size=30><color=#FFFFFF>x</size></color>", "<color=#FFFFFF>x</color>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(RichText::Parse(c.text, BASE)), c.shown) << c.text;
    EXPECT_EQ(RichText::StripTags(c.text), c.shown) << c.text;
  }
  // Literal tags keep the style they stand in.
  auto chars = RichText::Parse("<size=30>a<b>c</size>", BASE);
  ASSERT_EQ(Shown(chars), "a<b>c");
  for (const StyledChar& c : chars) EXPECT_EQ(c.size, 30);
}

TEST(RichTextTest, RichTextOffShowsTagsAsTheyAre) {
  auto chars = RichText::Parse("<size=30>x</size>", BASE, false);
  EXPECT_EQ(Shown(chars), "<size=30>x</size>");
  for (const StyledChar& c : chars) EXPECT_EQ(c.size, BASE.size);
}

TEST(RichTextTest, ACharacterSplitByATagStaysOneCharacter) {
  // A line typed byte by byte can put the transparent tag inside a curly quote.
  auto chars = RichText::Parse("I\xE2\x80<color=#00000000>\x99ve</color>", BASE);
  ASSERT_EQ(Shown(chars), "I\xE2\x80\x99ve");
  EXPECT_EQ(chars[1].code, U'\u2019');
  EXPECT_EQ(chars[1].color, BASE.color);  // styled as its first byte
  EXPECT_FLOAT_EQ(chars[2].color.w, 0.0f);
}

TEST(RichTextTest, ArbitraryInputNeverBreaksTheParser) {
  const std::string pieces[] = {"<size=", "<color=#", "</size>", "</color>",     ">",    "<",    "12",
                                "FF00AA", "a",        " ",       "\xE2\x80\x99", "\xE2", "\x80", "\n",
                                "=",      "#"};
  std::mt19937 rng(1234);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    auto chars = RichText::Parse(text, BASE);
    EXPECT_LE(chars.size(), text.size()) << text;
    for (const StyledChar& c : chars) {
      EXPECT_GE(c.size, RichText::MIN_SIZE);
      EXPECT_LE(c.size, RichText::MAX_SIZE);
    }
    // The shown text is the text less exactly the tags that took effect.
    EXPECT_EQ(Utf8::Decode(RichText::StripTags(text)).size(), chars.size()) << text;
  }
}

}  // namespace
}  // namespace fl

#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/TextLayout.h"

namespace fl {
namespace {

TEST(FontLibraryTest, FindsTheGameFontAndItsBoldFace) {
  std::string regular = FontLibrary::Find(FontLibrary::FAMILY, FontStyle::Normal);
  std::string bold = FontLibrary::Find(FontLibrary::FAMILY, FontStyle::Bold);
  if (regular.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  EXPECT_NE(regular, bold);
  ASSERT_FALSE(bold.empty());

  LogCapture capture;
  FontLibrary library;
  FontFace& normal = library.Get(FontStyle::Normal);
  FontFace& heading = library.Get(FontStyle::Bold);
  EXPECT_FALSE(normal.builtIn());
  EXPECT_FALSE(heading.builtIn());
  EXPECT_NE(&normal, &heading);
  // Bold is wider.
  EXPECT_GT(heading.Glyph(U'M', 40).advance, normal.Glyph(U'M', 40).advance);
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "Fonts"));
}

TEST(FontLibraryTest, AMissingFamilyNamesThePackageAndFallsBackToThePixelFont) {
  // fontconfig answers with another family: that is not the font we asked for.
  EXPECT_EQ(FontLibrary::Find("Fall Line No Such Face", FontStyle::Normal), "");

  LogCapture capture;
  FontLibrary library("Fall Line No Such Face");
  FontFace& face = library.Get(FontStyle::Normal);
  EXPECT_TRUE(face.builtIn());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "fonts-dejavu-core"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Fall Line No Such Face"));
  // Asking again does not log again, and headings use the same fallback.
  EXPECT_EQ(&library.Get(FontStyle::Normal), &face);
  EXPECT_EQ(&library.Get(FontStyle::Bold), &face);
  EXPECT_EQ(capture.Count("fonts-dejavu-core"), 2);  // once per style

  // The fallback still lays text out.
  auto r =
      TextLayout::Layout(RichText::Parse("TOUCH AND HOLD", {30, glm::vec4(1.0f)}), face, LayoutSettings{});
  EXPECT_EQ(r.glyphs.size(), 12u);
  EXPECT_GT(r.width, 0.0f);
}

}  // namespace
}  // namespace fl

/*
 * Rasterizes small SVG drawings from files and from memory and checks size, channel order and
 * premultiplied alpha. The fixture writes each drawing into a test folder and hands its path to
 * the rasterizer. Art that cannot be read must still give a usable image, a magenta one, along
 * with an error that names its source.
 */
#include "engine/render/SvgRasterizer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

// Left half opaque red, right half blue at half opacity, 40 x 20 units.
const char* HALVES = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
  <rect x="20" y="0" width="20" height="20" fill="#0000ff" fill-opacity="0.5"/>
</svg>)";

class SvgRasterizerTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(folder_ / name) << text;
    return folder_.File(name);
  }
  test::TestFolder folder_;
};

TEST_F(SvgRasterizerTest, DrawsStraightRgbaPremultipliedAtTheAskedSize) {
  std::string path = Write("halves.svg", HALVES);
  EXPECT_EQ(SvgRasterizer::IntrinsicSize(path), glm::vec2(40.0f, 20.0f));
  // Twice the drawing's own size, so the halves meet at x = 40 and the two samples lie well inside
  // them. Blue at half opacity is stored as 128 in both colour and alpha.
  Image img = SvgRasterizer::Rasterize(path, 80, 40);
  ASSERT_EQ(img.width(), 80);
  ASSERT_EQ(img.height(), 40);
  EXPECT_EQ(img.At(10, 20), glm::u8vec4(255, 0, 0, 255)) << "cairo's BGRA must come out as RGBA";
  glm::u8vec4 blue = img.At(70, 20);
  EXPECT_EQ(blue.x, 0);
  EXPECT_NEAR(blue.z, 128, 1) << "kept premultiplied";
  EXPECT_NEAR(blue.w, 128, 1);
}

TEST_F(SvgRasterizerTest, HeightFixesTheSizeAndTheDocumentKeepsItsProportions) {
  // 50 * 40 / 20 gives the width of 100.
  Image img = SvgRasterizer::RasterizeToHeight(Write("prop.svg", HALVES), 50);
  EXPECT_EQ(img.height(), 50);
  EXPECT_EQ(img.width(), 100);
}

TEST_F(SvgRasterizerTest, MissingOrBrokenArtLogsTheFileAndGivesTheMagentaPlaceholder) {
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", folder_.File("no_such_tree.svg")},
      {"malformed", Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=")},
      {"not svg", Write("text.svg", "this is a shopping list")},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so an error logged for an earlier one cannot satisfy the
    // check.
    LogCapture capture;
    Image img = SvgRasterizer::Rasterize(c.path, 32, 32);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.path)) << c.what;
    ASSERT_FALSE(img.empty()) << c.what;
    EXPECT_EQ(img.At(1, img.height() / 2), glm::u8vec4(255, 0, 255, 255)) << c.what;
  }
}

TEST_F(SvgRasterizerTest, ArtInMemoryIsNamedByItsLabel) {
  LogCapture capture;
  Image ok = SvgRasterizer::RasterizeData(HALVES, 4, 2, "halves");
  EXPECT_EQ(ok.At(0, 0), glm::u8vec4(255, 0, 0, 255));
  // There is no path to report here, so the label is what lets the log identify the art.
  Image bad = SvgRasterizer::RasterizeData("<svg", 4, 4, "cliff tile 7");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "cliff tile 7"));
  EXPECT_EQ(bad.At(0, 2), glm::u8vec4(255, 0, 255, 255));
}

}  // namespace
}  // namespace fl

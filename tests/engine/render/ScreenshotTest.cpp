/*
 * Writes small pictures as PNG files into a test folder and reads them back, then checks that a
 * path that cannot be written and an empty picture both return false.
 */
#include "engine/render/Screenshot.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

TEST(ScreenshotTest, APngReadsBackAsWritten) {
  Image img(3, 2);
  img.SetStraight(0, 0, {1.0f, 0.0f, 0.0f, 1.0f});
  img.SetStraight(2, 1, {0.0f, 0.0f, 1.0f, 0.5f});  // half transparent: stored straight in the file
  img.SetStraight(1, 1, {0.2f, 0.4f, 0.6f, 1.0f});
  const test::TestFolder folder;
  const std::string path = folder.File("shot.png");
  ASSERT_TRUE(Screenshot::WritePng(path, img));
  Image back = Screenshot::ReadPng(path);
  ASSERT_EQ(back.width(), 3);
  ASSERT_EQ(back.height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      glm::ivec4 a(img.At(x, y)), b(back.At(x, y));
      // The image holds premultiplied colour and the file straight colour, so the half transparent
      // pixel is converted both ways and may be off by one from rounding.
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[c], b[c], 1) << x << "," << y << " channel " << c;
    }
}

TEST(ScreenshotTest, AnUnwritablePathIsLoggedNotFatal) {
  // Has to exist before the failing call, as it records what is logged during its life.
  LogCapture capture;
  EXPECT_FALSE(Screenshot::WritePng("/no/such/folder/shot.png", Image(2, 2)));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "/no/such/folder/shot.png"));
  // An empty picture is refused and writes no file.
  const test::TestFolder folder;
  EXPECT_FALSE(Screenshot::WritePng(folder.File("empty.png"), Image()));
  EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
}

}  // namespace
}  // namespace fl

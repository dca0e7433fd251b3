#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

TEST(LetterboxTest, ThePortraitPictureFitsCentredWithBars) {
  struct Case {
    glm::ivec2 area;
    glm::ivec4 viewport;
  } cases[] = {
      {{540, 960}, {0, 0, 540, 960}},     // the default window: no bars
      {{1280, 960}, {370, 0, 540, 960}},  // landscape: bars left and right
      {{540, 1200}, {0, 120, 540, 960}},  // taller than 9:16: bars above and below
      {{1080, 1920}, {0, 0, 1080, 1920}}, {{100, 100}, {22, 0, 56, 100}}, {{0, 0}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Letterbox::Fit(c.area), c.viewport) << c.area.x << "x" << c.area.y;
}

TEST(LetterboxTest, WindowPointsBecomeScreenPointsOfThePicture) {
  // A landscape window on a display with twice as many pixels as window units.
  Letterbox box({640, 480}, {1280, 960});
  EXPECT_EQ(box.pictureSize(), glm::ivec2(540, 960));
  struct Case {
    glm::vec2 window;
    glm::vec2 screen;
  } cases[] = {
      {{320, 240}, {270, 480}},  // the middle
      {{185, 480}, {0, 0}},      // bottom-left corner of the picture
      {{455, 0}, {540, 960}},    // top-right corner
      {{10, 100}, {0, 760}},     // in the left bar: held to the picture's edge
  };
  for (const Case& c : cases) {
    glm::vec2 s = box.WindowToScreen(c.window);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.window.x << "," << c.window.y;
  }
}

}  // namespace
}  // namespace fl

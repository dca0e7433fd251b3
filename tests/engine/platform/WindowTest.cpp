#include "engine/platform/Window.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"

namespace fl {
namespace {

// Each test makes its own window: the offscreen driver's surface keeps the
// size the window was made with.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  std::unique_ptr<Window> Open(int w, int h) {
    WindowOptions o;
    o.visible = false;
    o.vsync = false;
    o.width = w;
    o.height = h;
    auto window = Window::Create(o);
    EXPECT_NE(window, nullptr);
    return window;
  }
};

TEST_F(WindowTest, TheScreenFollowsTheLetterboxedWindow) {
  auto window_ = Open(90, 160);
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(Gl::available());
  EXPECT_EQ(Screen::width(), 90);
  EXPECT_EQ(Screen::height(), 160);
  EXPECT_GT(Screen::dpi(), 0.0f) << "a display that reports no density still gets one";

  SDL_SetWindowSize(window_->sdl(), 300, 160);
  window_->UpdateScreen();
  EXPECT_EQ(window_->letterbox().viewport(), glm::ivec4(105, 0, 90, 160));
  EXPECT_EQ(Screen::width(), 90);
  window_.reset();
  EXPECT_FALSE(Gl::available());
}

TEST_F(WindowTest, TheFrameIsShownInsideBlackBars) {
  auto window_ = Open(180, 160);
  ASSERT_NE(window_, nullptr);
  ASSERT_EQ(window_->letterbox().viewport(), glm::ivec4(45, 0, 90, 160));
  RenderTarget frame;
  ASSERT_TRUE(frame.Ensure(Screen::width(), Screen::height()));
  frame.Bind();
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  window_->Compose(frame);
  unsigned char bar[4] = {9, 9, 9, 9}, picture[4] = {9, 9, 9, 9};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadPixels(10, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
  glReadPixels(90, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, picture);
  EXPECT_EQ(bar[0], 0);
  EXPECT_EQ(picture[0], 255);
  EXPECT_EQ(picture[1], 0);
}

}  // namespace
}  // namespace fl

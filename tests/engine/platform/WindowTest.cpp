/*
 * Opens real SDL windows on the offscreen driver and checks how a window letterboxes its drawing
 * area and how it shows a finished frame. Resizing goes through UpdateScreen, which refreshes both
 * the letterbox viewport and the global Screen size. The picture tests draw into a RenderTarget,
 * hand it to Compose and read single pixels back from framebuffer 0, where GL counts rows from the
 * bottom.
 */
#include "engine/platform/Window.h"

#include <cstdlib>

#include <glm/glm.hpp>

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
  // SDL picks its drivers when its subsystems start, so the variables must be set before a test
  // calls Window::Create. The final 1 overwrites a value already in the environment, so a
  // desktop's own setting can't win.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // A function that returns a value can't use ASSERT, so a failed creation is only recorded here
  // and null is returned. Each test must therefore assert the result itself before using it.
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

  // The picture keeps its 90 by 160 shape in the wider window, and the spare width is split
  // evenly: (300 - 90) / 2 = 105 pixels on each side.
  SDL_SetWindowSize(window_->sdl(), 300, 160);
  window_->UpdateScreen();
  EXPECT_EQ(window_->letterbox().viewport(), glm::ivec4(105, 0, 90, 160));
  EXPECT_EQ(Screen::width(), 90);
  window_.reset();
  EXPECT_FALSE(Gl::available());
}

TEST(WindowRendererTest, OnlyMesasSoftwareRenderersAreTakenForOne) {
  // The AMD row is the trap: its driver string names LLVM as llvmpipe's does, yet it is hardware,
  // so a match on LLVM alone would be wrong.
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Window::SoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST_F(WindowTest, TheFrameIsShownInsideBlackBars) {
  auto window_ = Open(180, 160);
  ASSERT_NE(window_, nullptr);
  // The probes below depend on this viewport. The picture covers columns 45 to 134, so x = 10 lies
  // in the left bar and x = 90 in the picture.
  ASSERT_EQ(window_->letterbox().viewport(), glm::ivec4(45, 0, 90, 160));
  RenderTarget frame;
  ASSERT_TRUE(frame.Ensure(Screen::width(), Screen::height()));
  frame.Bind();
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  window_->Compose(frame);
  // Starting from 9, a read that wrote nothing can't pass for black.
  unsigned char bar[4] = {9, 9, 9, 9}, picture[4] = {9, 9, 9, 9};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadPixels(10, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
  glReadPixels(90, 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, picture);
  EXPECT_EQ(bar[0], 0);
  EXPECT_EQ(picture[0], 255);
  EXPECT_EQ(picture[1], 0);
}

// The frame keeps its way up and its exact pixels at its own size, and fills the letterbox when smaller.
TEST_F(WindowTest, TheFrameKeepsItsPixelsAndItsWayUpAtAnySize) {
  auto window_ = Open(90, 160);
  ASSERT_NE(window_, nullptr);
  // glClear ignores the viewport but obeys the scissor box, so coloured rectangles can be painted
  // without a shader. The blue column comes last because it overlaps both halves, and the scissor
  // test is turned off again so that it can't clip what Compose draws.
  auto Paint = [](RenderTarget& frame) {
    // Bottom half red, top half green, one blue column on the left edge.
    const int w = frame.width(), h = frame.height();
    frame.Bind();
    glEnable(GL_SCISSOR_TEST);
    auto fill = [](int x, int y, int fw, int fh, float r, float g, float b) {
      glScissor(x, y, fw, fh);
      glClearColor(r, g, b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    };
    fill(0, 0, w, h / 2, 1, 0, 0);
    fill(0, h / 2, w, h - h / 2, 0, 1, 0);
    fill(0, 0, 1, h, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
  };
  auto At = [](int x, int y) {
    glm::u8vec4 p{9, 9, 9, 9};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return glm::ivec3(p.x, p.y, p.z);
  };

  RenderTarget same;
  ASSERT_TRUE(same.Ensure(90, 160));
  Paint(same);
  window_->Compose(same);
  EXPECT_EQ(At(0, 0), glm::ivec3(0, 0, 255));
  EXPECT_EQ(At(1, 0), glm::ivec3(255, 0, 0));
  EXPECT_EQ(At(1, 79), glm::ivec3(255, 0, 0)) << "the last row of the bottom half";
  EXPECT_EQ(At(1, 80), glm::ivec3(0, 255, 0)) << "the first row of the top half";
  EXPECT_EQ(At(89, 159), glm::ivec3(0, 255, 0));

  RenderTarget half;
  ASSERT_TRUE(half.Ensure(45, 80));
  Paint(half);
  window_->Compose(half);
  EXPECT_EQ(At(45, 20), glm::ivec3(255, 0, 0)) << "scaled up to fill the window";
  EXPECT_EQ(At(45, 140), glm::ivec3(0, 255, 0));
  EXPECT_EQ(At(89, 159), glm::ivec3(0, 255, 0));
  // Row 79 has its centre at 79.5 / 2 = 39.75 in the small frame, between the centres of the last
  // red row (39.5) and the first green row (40.5), so linear filtering leaves some of both
  // colours.
  const glm::ivec3 seam = At(45, 79);
  EXPECT_GT(seam.x, 0) << "smoothed where the halves meet";
  EXPECT_GT(seam.y, 0) << "smoothed where the halves meet";
}

}  // namespace
}  // namespace fl

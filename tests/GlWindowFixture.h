#pragma once
// A hidden window of W x H pixels with a GL ES 3.0 context, shared by every test of a suite, for the
// drawing tests. SDL's offscreen driver draws through EGL without an X server and gives the same pixels
// as Xvfb, so the tests ask for it whatever the environment says (and for the dummy sound device).

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace fl::test {

template <int W, int H>
class GlWindowFixture : public ::testing::Test {
 protected:
  static constexpr int WINDOW_WIDTH = W;
  static constexpr int WINDOW_HEIGHT = H;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowOptions o;
    o.visible = false;
    o.width = W;
    o.height = H;
    o.vsync = false;
    window_ = Window::Create(o);
  }
  static void TearDownTestSuite() { window_.reset(); }
  void SetUp() override {
    ASSERT_NE(window_, nullptr) << "no GL ES 3.0 context from SDL's offscreen driver";
    ASSERT_TRUE(Gl::available());
    Screen::Set(W, H);
  }

  static inline std::unique_ptr<Window> window_;
};

}  // namespace fl::test

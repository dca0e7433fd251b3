#pragma once
// A hidden window with a GL ES 3.0 context for the drawing tests. SDL's
// offscreen driver draws through EGL without an X server and gives the same
// pixels as Xvfb, so the tests ask for it whatever the environment says.

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace fl::test {

class GlFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowOptions o;
    o.visible = false;
    o.width = 90;
    o.height = 160;
    o.vsync = false;
    window_ = Window::Create(o);
  }
  static void TearDownTestSuite() { window_.reset(); }
  void SetUp() override {
    ASSERT_NE(window_, nullptr) << "no GL ES 3.0 context from SDL's offscreen driver";
    ASSERT_TRUE(Gl::available());
    Screen::Set(90, 160);
  }
  static inline std::unique_ptr<Window> window_;
};

}  // namespace fl::test

// Pictures of each mountain's map drawn in this process through GL in an offscreen window at 540 × 960,
// opened at its top: the mountain's own name over the summit, clear of the tabs, the counters and the
// mountain's panels, and the endless mountain in its own dusk sky rather than the story mountain's.
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cameras/ColorCorrectionManager.h"
#include "content/MapScene.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/platform/Window.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/MapUI.h"
#include "session/MapSession.h"
#include "world/MountainController.h"

namespace fl {
namespace {

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool Overlaps(const Box& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

std::string Describe(const Box& b) {
  return fmt::format("({},{})-({},{})", b.x0, b.y0, b.x1, b.y1);
}

Box ScreenBox(const SceneObject& widget) {
  const Rect r = widget.GetComponent<RectTransform>()->WorldRect();
  const int h = Screen::height();
  return {static_cast<int>(r.x), h - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
          h - static_cast<int>(r.y)};
}

// The smallest box holding every pixel that differs between the two pictures.
Box Differences(const Image& a, const Image& b) {
  Box out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const glm::ivec4 d = glm::abs(glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y)));
      if (d.x + d.y + d.z <= 24) continue;
      out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x + 1), std::max(out.y1, y + 1)};
    }
  if (out.x0 == INT32_MAX) return {};
  return out;
}

class MapLookPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Prefs::SetInt("SwipeMode", 1);
    // Far enough for every mountain to open.
    Prefs::SetInt("currentHighestLevel", 300);
    WindowOptions options;
    options.vsync = false;
    window_ = Window::Create(options);
    ASSERT_NE(window_, nullptr) << "no offscreen window with GL";
    renderer_ = std::make_unique<Renderer>(Renderer::Mode::Gl);
  }
  void TearDown() override {
    session_.reset();
    renderer_.reset();
    window_.reset();
    Prefs::DeleteAll();
    Log::SetConsole(true);
  }
  void Open(const std::string& mountain) {
    session_.reset();
    Input::Reset();
    Random::InitState(0);
    MapSessionOptions o;
    o.mountain = mountain;
    o.at = 0;
    o.headless = false;
    session_ = std::make_unique<MapSession>(o, renderer_.get());
    Frames(40);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Frame(MapSession::FRAME_SECONDS);
  }
  Image Shot() { return renderer_->ReadFrame(); }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<MapSession> session_;
};

TEST_F(MapLookPictureTest, EachMountainShowsItsOwnNameAndTheEndlessOneItsOwnSky) {
  glm::u8vec4 storySky{0};
  for (const char* mountain : {"story", "challenge", "endless"}) {
    SCOPED_TRACE(mountain);
    Open(mountain);
    MountainController& m = *session_->map().mountain;
    ui::Image& logo = *m.logoTextImage;
    const std::string name = mountain;
    const auto& own = name == "story" ? m.nameText : name == "challenge" ? m.challengeText : m.endlessText;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(logo.sprite, own) << "the name of the mountain shown";

    // Drawn: the picture changes where the name stands when it is taken away for a frame.
    // Drawn again with time standing still, so the smoke and the clouds stay where they are.
    session_->Frame(0.0f);
    const Image with = Shot();
    const glm::vec4 colour = logo.color;
    logo.color.w = 0.0f;
    session_->Frame(0.0f);
    const Image without = Shot();
    logo.color = colour;
    session_->Frame(0.0f);
    const Box drawn = Differences(with, without);
    ASSERT_FALSE(drawn.empty()) << "the name is not drawn";
    EXPECT_GT(drawn.x1 - drawn.x0, 150) << Describe(drawn);
    EXPECT_LT(drawn.y1, Screen::height() / 2) << "over the summit, at the top of the view";

    // Clear of the interface: the tabs and counters above, the mountain's own panels.
    MapUI& ui = *MapUI::Instance();
    for (const SceneObject* panel : {&ui.rankText->gameObject(), &ui.latestText->gameObject(),
                                     ui.challengeProgressRoot, ui.infiniteModeButtons}) {
      if (!panel->activeInHierarchy()) continue;
      EXPECT_FALSE(drawn.Overlaps(ScreenBox(*panel)))
          << panel->name() << " " << Describe(ScreenBox(*panel)) << " under the name " << Describe(drawn);
    }

    // The sky above the summit, beside the name.
    const glm::u8vec4 sky = with.At(30, drawn.y0);
    if (name == "story") storySky = sky;
    if (name == "endless") {
      const glm::ivec3 d = glm::abs(glm::ivec3(sky) - glm::ivec3(storySky));
      EXPECT_GT(d.x + d.y + d.z, 60) << "the endless sky looks like the story's";
      // Not graded on the map, whatever the story's grade.
      const ColorCorrectionManager* grade = ColorCorrectionManager::Instance();
      ASSERT_NE(grade, nullptr);
      ASSERT_NE(grade->mapCC, nullptr);
      EXPECT_FALSE(grade->mapCC->enabled());
    }
  }
}

}  // namespace
}  // namespace fl

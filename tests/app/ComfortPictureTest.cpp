// Pictures of the comfort settings, drawn through GL in a hidden window: the gates' shapes read without
// colour (in greyscale a red flag's shape points left and a blue flag's right, on the slope and on the
// next-gate arrow), and the high-contrast snow (ice, deep snow and snow plainly apart in brightness and
// texture), and the left-handed race's pause button in the other corner.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlWindowFixture.h"
#include "PictureProbes.h"

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ComfortSettings.h"
#include "race/FlagIndicator.h"
#include "race/GM.h"
#include "race/GateShape.h"
#include "race/Pole.h"
#include "session/RaceSession.h"
#include "world/ContrastLook.h"
#include "world/Obstacle.h"

namespace fl {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

using test::Box;

Box Clip(Box b) {
  return test::Clip(b, WIDTH, HEIGHT);
}

float Luma(glm::u8vec4 c) {
  return 0.299f * static_cast<float>(c.x) + 0.587f * static_cast<float>(c.y) +
         0.114f * static_cast<float>(c.z);
}

class ComfortPictureTest : public test::GlWindowFixture<WIDTH, HEIGHT> {
 protected:
  void SetUp() override {
    GlWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Log::SetConsole(false);
    Prefs::DeleteAll();
  }
  void TearDown() override {
    session_.reset();
    renderer_.reset();
    Prefs::DeleteAll();
    Log::SetConsole(true);
  }

  void Open(const std::string& run) {
    RaceSessionOptions o;
    o.run = run;
    o.autopilot = true;
    o.swipeMode = false;
    o.headless = false;
    renderer_ = std::make_unique<Renderer>(Renderer::Mode::Gl);
    session_ = std::make_unique<RaceSession>(o, renderer_.get());
    ASSERT_TRUE(session_->ok());
  }
  template <typename F>
  bool FramesUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      session_->Frame(RaceSession::FRAME_SECONDS);
    }
    return done();
  }
  Image Draw() {
    renderer_->Render(session_->engine().scene());
    return renderer_->ReadFrame();
  }
  Scene& scene() { return session_->engine().scene(); }
  const Camera& camera() { return *session_->game().camera; }
  glm::ivec2 Pixel(glm::vec3 world) { return test::DrawnPixel(camera(), world, HEIGHT); }
  Box Covers(const SpriteRenderer& r) { return test::DrawnBox(camera(), r, HEIGHT); }
  static bool Inside(Box b, int margin) {
    return b.x0 >= margin && b.y0 >= margin && b.x1 <= WIDTH - margin && b.y1 <= HEIGHT - margin;
  }

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RaceSession> session_;
};

// Of the pixels whose brightness a shape changes, how many lie in the box's left half and in its right.
// A triangle pointing left has its broad base, and so most of what it changes, on the right.
struct Halves {
  int left = 0;
  int right = 0;
};
Halves ChangedHalves(const Image& with, const Image& without, Box box) {
  box = Clip(box);
  Halves h;
  const int middle = (box.x0 + box.x1) / 2;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      if (std::fabs(Luma(with.At(x, y)) - Luma(without.At(x, y))) < 25.0f) continue;
      if (x < middle)
        ++h.left;
      else if (x >= box.x1 - (middle - box.x0))
        ++h.right;
    }
  return h;
}

TEST_F(ComfortPictureTest, GateShapesPointTheWayPastEachFlagInGreyscale) {
  Prefs::SetInt(ComfortSettings::GATE_SHAPES, 1);
  Open("test");
  struct Seen {
    SpriteRenderer* shape;
    FlagColour colour;
    Box box;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    seen.clear();
    int red = 0, blue = 0;
    for (GateShape* g : scene().FindAll<GateShape>()) {
      if (!g->isActiveAndEnabled() || g->renderer == nullptr || !g->renderer->enabled() || g->pole == nullptr)
        continue;
      const Box b = Covers(*g->renderer);
      if (!Inside(b, 8)) continue;
      seen.push_back({g->renderer, g->pole->colour, b});
      (g->pole->colour == FlagColour::red ? red : blue) += 1;
    }
    return red >= 1 && blue >= 1;
  };
  ASSERT_TRUE(FramesUntil(look, 60 * 30)) << "a red and a blue flag on the screen with their shapes";

  const Image with = Draw();
  for (const Seen& s : seen) s.shape->SetEnabled(false);
  const Image without = Draw();
  for (const Seen& s : seen) s.shape->SetEnabled(true);
  for (const Seen& s : seen) {
    const Halves h = ChangedHalves(with, without, s.box);
    const char* what = s.colour == FlagColour::red ? "red: points left" : "blue: points right";
    EXPECT_GT(h.left + h.right, 20) << what << ": the shape shows in brightness alone";
    if (s.colour == FlagColour::red)
      EXPECT_GT(h.right, h.left * 5 / 4) << what << " (" << h.left << " left, " << h.right << " right)";
    else
      EXPECT_GT(h.left, h.right * 5 / 4) << what << " (" << h.left << " left, " << h.right << " right)";
  }

  // Switched off, no flag carries a shape.
  Prefs::SetInt(ComfortSettings::GATE_SHAPES, 0);
  session_->Frame(RaceSession::FRAME_SECONDS);
  for (const Seen& s : seen) EXPECT_FALSE(s.shape->enabled());
}

TEST_F(ComfortPictureTest, TheNextGateArrowCarriesTheGatesShape) {
  Prefs::SetInt(ComfortSettings::GATE_SHAPES, 1);
  Open("test");
  FlagIndicator* arrow = nullptr;
  for (FlagIndicator* f : scene().FindAll<FlagIndicator>()) arrow = f;
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->shapeRenderer, nullptr);
  // The arrow shows whenever the next gate is out of sight; each colour is checked the first time.
  bool checked[2] = {false, false};
  Pole* shown = nullptr;
  FlagColour shownColour = FlagColour::red;
  auto look = [&] {
    const Pole* pole = arrow->currentPole;
    if (pole == nullptr || pole->colour == FlagColour::finish || !arrow->shapeRenderer->enabled())
      return false;
    const int c = pole->colour == FlagColour::red ? 0 : 1;
    const Box b = Covers(*arrow->shapeRenderer);
    if (checked[c] || !Inside(b, 0)) return checked[0] && checked[1];
    const Image with = Draw();
    arrow->shapeRenderer->SetEnabled(false);
    const Image without = Draw();
    arrow->shapeRenderer->SetEnabled(true);
    const Halves h = ChangedHalves(with, without, b);
    EXPECT_GT(h.left + h.right, 10);
    if (c == 0)
      EXPECT_GT(h.right, h.left * 5 / 4) << "red: points left (" << h.left << ", " << h.right << ")";
    else
      EXPECT_GT(h.left, h.right * 5 / 4) << "blue: points right (" << h.left << ", " << h.right << ")";
    checked[c] = true;
    // The test course opens with its gate out of sight; the same gate, called the other colour, shows
    // the arrow's other shape.
    if (!(checked[0] && checked[1])) {
      shown = const_cast<Pole*>(pole);
      shownColour = pole->colour;
      shown->colour = c == 0 ? FlagColour::blue : FlagColour::red;
    }
    return checked[0] && checked[1];
  };
  EXPECT_TRUE(FramesUntil(look, 60 * 40))
      << "the arrow showed for a red and a blue gate: " << checked[0] << " " << checked[1];
  if (shown != nullptr) shown->colour = shownColour;
}

// Dark pixels in a box: the pause button's round dark face on the bright snow.
int DarkIn(const Image& img, Box box) {
  box = Clip(box);
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += Luma(img.At(x, y)) < 110.0f ? 1 : 0;
  return n;
}

TEST_F(ComfortPictureTest, TheLeftHandedRaceHasItsPauseButtonOnTheLeft) {
  // The top corners of the race screen, where the pause button sits for one hand or the other.
  const Box topLeft{0, 0, 130, 130};
  const Box topRight{WIDTH - 130, 0, WIDTH, 130};
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "left-handed" : "right-handed");
    Prefs::SetInt(ComfortSettings::LEFT_HANDED, left ? 1 : 0);
    Open("test");
    for (int i = 0; i < 30; ++i) session_->Frame(RaceSession::FRAME_SECONDS);
    const Image img = Draw();
    const int atLeft = DarkIn(img, topLeft);
    const int atRight = DarkIn(img, topRight);
    const int near = left ? atLeft : atRight;
    const int far = left ? atRight : atLeft;
    EXPECT_GT(near, 1500) << "the button's face in its corner (" << atLeft << " left, " << atRight
                          << " right)";
    EXPECT_LT(far, near / 10) << "and nothing like it in the other (" << atLeft << " left, " << atRight
                              << " right)";
    session_.reset();
    renderer_.reset();
  }
}

struct Tone {
  float mean = 0.0f;
  float spread = 0.0f;  // the standard deviation: how much texture
};
Tone ToneOf(const Image& img, Box box) {
  box = Clip(box);
  double sum = 0.0, squares = 0.0;
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const double l = Luma(img.At(x, y));
      sum += l;
      squares += l * l;
      ++n;
    }
  if (n == 0) return {};
  const double mean = sum / n;
  return {static_cast<float>(mean), static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)))};
}

TEST_F(ComfortPictureTest, HighContrastSetsSnowIceAndDeepSnowPlainlyApart) {
  Prefs::SetInt(ComfortSettings::HIGH_CONTRAST, 1);
  Open("230");  // a run with ice and deep snow near its line
  Tone ice, deep;
  bool sawIce = false, sawDeep = false;
  float snow = 0.0f;
  auto look = [&] {
    for (Obstacle* o : scene().FindAll<Obstacle>()) {
      if (!o->isActiveAndEnabled() || !(o->isIcy || o->isDeep)) continue;
      if ((o->isIcy && sawIce) || (o->isDeep && sawDeep)) continue;
      const glm::ivec2 c = Pixel(o->transform().position());
      const Box box{c.x - 20, c.y - 14, c.x + 21, c.y + 15};
      if (!Inside(box, 20)) continue;
      const Image img = Draw();
      std::vector<float> all;
      for (int y = 0; y < HEIGHT; y += 7)
        for (int x = 0; x < WIDTH; x += 7) all.push_back(Luma(img.At(x, y)));
      std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
      snow = std::max(snow, all[all.size() / 2]);  // the snow is most of the picture
      (o->isIcy ? ice : deep) = ToneOf(img, box);
      (o->isIcy ? sawIce : sawDeep) = true;
      auto* picture = o->gameObject().GetComponent<ContrastLook>();
      EXPECT_TRUE(picture != nullptr && picture->renderer->sprite == picture->contrast);
    }
    return sawIce && sawDeep;
  };
  ASSERT_TRUE(FramesUntil(look, 60 * 60)) << "the run's ice and deep snow came on the screen";
  EXPECT_GT(snow - deep.mean, 40.0f) << "deep snow well below the snow: " << snow << " / " << deep.mean;
  EXPECT_GT(deep.mean - ice.mean, 40.0f) << "ice well below deep snow: " << deep.mean << " / " << ice.mean;
  EXPECT_GT(ice.spread, 20.0f) << "the ice's stripes";
  EXPECT_GT(deep.spread, 15.0f) << "the powder's spots";
}

}  // namespace
}  // namespace fl

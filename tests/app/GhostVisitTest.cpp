// The ghost on a later visit: a new session finds the stored best run's tape, the game's executable
// replays it in a child of its own while the skier stands at the start, and the line it sends back is the
// line skied, step for step. Then, through GL in a hidden window, the translucent ghost skis beside the
// skier on another line.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"
#include "content/GameScene.h"
#include "content/GhostSkier.h"
#include "content/GhostTrack.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/StepInterpolation.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ComfortSettings.h"
#include "race/GM.h"
#include "session/Autopilot.h"
#include "session/GhostRuns.h"
#include "session/GhostStore.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr const char* RUN = "20";

float Luma(glm::u8vec4 c) {
  return 0.299f * static_cast<float>(c.x) + 0.587f * static_cast<float>(c.y) +
         0.114f * static_cast<float>(c.z);
}

class GhostVisitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Prefs::Open(folder_.path());
    Prefs::DeleteAll();
    Prefs::SetInt(ComfortSettings::GHOST, 1);
    Screen::Set(WIDTH, HEIGHT);
    GhostRuns::SetExecutable(test::GameExecutable());
  }
  void TearDown() override {
    session_.reset();
    renderer_.reset();
    GhostRuns::SetExecutable({});
    Prefs::Close();
    Log::SetConsole(true);
  }

  // The first visit: the autopilot skis the run touch-and-hold; its line is the best and the ghost.
  std::shared_ptr<const GhostTrack> SkiTheBest() {
    RaceSessionOptions o;
    o.run = RUN;
    o.autopilot = true;
    o.swipeMode = false;
    o.maxSeconds = 120.0f;
    RaceSession first(o, nullptr);
    EXPECT_TRUE(first.ok());
    EXPECT_TRUE(first.RunHeadless().finished);
    EXPECT_TRUE(first.ghosts()->lastKept().best);
    return first.ghosts()->heldTrack();
  }

  // The later visit, standing at the start until the ghost's line has come from the child game (with a
  // deadline far beyond what its replay takes).
  void VisitUntilTheGhostIsReady(Renderer* renderer, bool swipe) {
    RaceSessionOptions o;
    o.run = RUN;
    o.swipeMode = swipe;
    o.headless = renderer == nullptr;
    session_ = std::make_unique<RaceSession>(o, renderer);
    ASSERT_TRUE(session_->ok());
    ASSERT_NE(session_->ghosts(), nullptr);
    // The child's time is not the game's: the frames played do not depend on it.
    ASSERT_TRUE(session_->ghosts()->replaying());
    ASSERT_TRUE(session_->ghosts()->WaitForReplay(240.0));
    session_->engine().Frame(RaceSession::FRAME_SECONDS);
    ASSERT_NE(session_->game().ghost->track(), nullptr) << "the child game sent the ghost's line";
    EXPECT_FALSE(session_->game().gm->raceStarted);
    EXPECT_FALSE(session_->game().ghost->shown()) << "no ghost before the race starts";
  }

  test::TestFolder folder_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RaceSession> session_;
};

TEST_F(GhostVisitTest, TheChildGamesReplayOfTheStoredTapeIsTheLineSkied) {
  const std::shared_ptr<const GhostTrack> skied = SkiTheBest();
  ASSERT_TRUE(skied != nullptr);
  VisitUntilTheGhostIsReady(nullptr, false);
  const GhostTrack& replayed = *session_->game().ghost->track();
  ASSERT_EQ(replayed.steps.size(), skied->steps.size());
  for (size_t i = 0; i < skied->steps.size(); ++i)
    ASSERT_TRUE(replayed.steps[i] == skied->steps[i]) << "step " << i;
}

// A stored ghost of a run that the replay cannot finish (the tape is another run's) shows nothing, and
// the race goes on.
TEST_F(GhostVisitTest, AGhostWhoseReplayFailsShowsNothing) {
  ASSERT_TRUE(SkiTheBest() != nullptr);
  GhostStore store(folder_.path());
  std::optional<GhostStore::Ghost> ghost = store.Load("story", 20, GhostStore::Kind::best);
  ASSERT_TRUE(ghost.has_value());
  ghost->run = 21;
  ghost->time = 1.0f;
  {
    std::ofstream out(store.PathOf("story", 21, GhostStore::Kind::best), std::ios::binary);
    out << GhostStore::Serialise(*ghost);
  }
  RaceSessionOptions o;
  o.run = "21";
  o.autopilot = true;
  o.swipeMode = false;
  o.maxSeconds = 120.0f;
  RaceSession visit(o, nullptr);
  ASSERT_TRUE(visit.ok());
  ASSERT_TRUE(visit.ghosts()->replaying());
  // The race does not wait for the replay: the autopilot skis it to the finish meanwhile.
  EXPECT_TRUE(visit.RunHeadless().finished);
  ASSERT_TRUE(visit.ghosts()->WaitForReplay(240.0));
  visit.Frame(RaceSession::FRAME_SECONDS);
  EXPECT_FALSE(visit.ghosts()->replaying());
  EXPECT_EQ(visit.game().ghost->track(), nullptr) << "no line from a replay that did not finish";
}

TEST_F(GhostVisitTest, TheTranslucentGhostSkisBesideTheSkier) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WindowOptions wo;
  wo.visible = false;
  wo.width = WIDTH;
  wo.height = HEIGHT;
  wo.vsync = false;
  std::unique_ptr<Window> window = Window::Create(wo);
  ASSERT_NE(window, nullptr) << "no GL ES 3.0 context from SDL's offscreen driver";
  ASSERT_TRUE(SkiTheBest() != nullptr);
  renderer_ = std::make_unique<Renderer>(Renderer::Mode::Gl);
  // This visit swipes, so its line parts from the ghost's touch-and-hold one.
  VisitUntilTheGhostIsReady(renderer_.get(), true);
  GameScene& game = session_->game();
  Engine& engine = session_->engine();
  const Camera& camera = *game.camera;
  auto pixel = [&](glm::vec3 world) {
    const StepInterpolation* i = camera.gameObject().GetComponentInParent<StepInterpolation>();
    const glm::vec3 shift = i != nullptr ? i->renderOffset() : glm::vec3(0.0f);
    const glm::vec3 s = camera.WorldToScreenPoint(world - shift);
    return glm::ivec2(static_cast<int>(std::floor(s.x)), HEIGHT - 1 - static_cast<int>(std::floor(s.y)));
  };
  auto onScreen = [](glm::ivec2 p) {
    return p.x >= 40 && p.y >= 40 && p.x < WIDTH - 40 && p.y < HEIGHT - 40;
  };

  Autopilot pilot(true);
  bool apart = false;
  for (int frame = 0; frame < 60 * 60 && !apart && !game.gm->raceComplete; ++frame) {
    pilot.BeforeFrame(engine);
    engine.Frame(RaceSession::FRAME_SECONDS);
    if (!game.ghost->shown()) continue;
    const glm::vec3 g = game.ghost->transform().position();
    const glm::vec3 p = game.player->transform().position();
    apart = glm::length(glm::vec2(g - p)) > 2.0f && onScreen(pixel(g)) && onScreen(pixel(p)) &&
            game.ghost->step() > 60;
  }
  ASSERT_TRUE(apart) << "the ghost and the skier on the screen, apart";

  renderer_->Render(engine.scene());
  const Image with = renderer_->ReadFrame();
  for (SpriteRenderer* part : game.ghost->parts) part->SetEnabled(false);
  renderer_->Render(engine.scene());
  const Image without = renderer_->ReadFrame();
  for (SpriteRenderer* part : game.ghost->parts) part->SetEnabled(true);

  // Around the ghost: its pixels, each a see-through blend over the snow (an opaque skier's dark suit
  // would darken the snow far more).
  const glm::ivec2 at = pixel(game.ghost->transform().position());
  int changed = 0;
  float strongest = 0.0f;
  for (int y = std::max(0, at.y - 40); y < std::min(HEIGHT, at.y + 40); ++y)
    for (int x = std::max(0, at.x - 40); x < std::min(WIDTH, at.x + 40); ++x) {
      const float d = std::fabs(Luma(with.At(x, y)) - Luma(without.At(x, y)));
      if (d > 12.0f) ++changed;
      strongest = std::max(strongest, d);
    }
  EXPECT_GT(changed, 60) << "the ghost shows where it skis";
  EXPECT_LT(strongest, 150.0f) << "and the snow shows through it";
  // Around the skier nothing of the ghost.
  const glm::ivec2 me = pixel(game.player->transform().position());
  int nearMe = 0;
  for (int y = std::max(0, me.y - 15); y < std::min(HEIGHT, me.y + 15); ++y)
    for (int x = std::max(0, me.x - 15); x < std::min(WIDTH, me.x + 15); ++x)
      nearMe += std::fabs(Luma(with.At(x, y)) - Luma(without.At(x, y))) > 12.0f ? 1 : 0;
  EXPECT_EQ(nearMe, 0) << "the ghost is beside the skier, not on it";
  session_.reset();
  renderer_.reset();
  window.reset();
}

}  // namespace
}  // namespace fl

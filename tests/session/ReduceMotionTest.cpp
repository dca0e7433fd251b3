// "reduceMotion" in a storm: the lightning's bolts come and their thunder rolls, but the screen never
// flashes, and the run is otherwise the very same. (The view's shake is CameraRigTest's.)

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "foundation/ComfortSettings.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

struct Stormy {
  float flash = 0.0f;  // the brightest the lightning's flash got
  std::vector<std::string> trace;
};

Stormy Play(bool reduce) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Prefs::SetInt(ComfortSettings::REDUCE_MOTION, reduce ? 1 : 0);
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions options;
  options.autopilot = true;
  options.swipeMode = true;
  options.storm = 1.0f;  // lightning every second or few
  options.maxSeconds = 20.0f;
  Stormy run;
  {
    RaceSession session(options, &renderer);
    EXPECT_TRUE(session.ok());
    if (!session.ok()) return run;
    GameScene& game = session.game();
    ui::Image* flash = game.ui.flashAnimator != nullptr
                           ? game.ui.flashAnimator->gameObject().GetComponent<ui::Image>()
                           : nullptr;
    EXPECT_NE(flash, nullptr);
    for (int frame = 0; frame < 60 * 12 && !session.done(); ++frame) {
      session.Frame(RaceSession::FRAME_SECONDS);
      if (flash != nullptr) run.flash = std::max(run.flash, flash->color.w);
      if (frame % 30 == 0) {
        const glm::vec3 at = game.player->transform().position();
        run.trace.push_back(fmt::format("{:.6f},{:.6f}", at.x, at.y));
      }
    }
  }
  Prefs::DeleteAll();
  Log::SetConsole(true);
  return run;
}

TEST(ReduceMotionTest, TheStormsLightningFlashesOnlyWithoutIt) {
  const Stormy usual = Play(false);
  EXPECT_GT(usual.flash, 0.1f) << "and flashes the screen";
  const Stormy calm = Play(true);
  EXPECT_EQ(calm.flash, 0.0f);
  EXPECT_EQ(calm.trace, usual.trace) << "the same run either way";
}

}  // namespace
}  // namespace fl

// The frame cap ("frameCap") changes only how often the picture is drawn: a race fed the frame times of
// 30, 60 or 120 frames a second keeps its physics step and plays exactly the same run.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "foundation/ComfortSettings.h"
#include "session/InputTape.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

struct Paced {
  float step = 0.0f;
  std::vector<std::string> trace;  // the skier's place and the physics clock every sixth of a second
};

// The test course with the down arrow pressed at the first frame, played for a second of game time
// in frames of 1/fps seconds.
Paced Play(int fps, const std::string& tapePath) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Prefs::SetInt(ComfortSettings::FRAME_CAP, fps);
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions options;
  options.replayPath = tapePath;
  options.maxSeconds = 60.0f;
  Paced run;
  {
    RaceSession session(options, &renderer);
    EXPECT_TRUE(session.ok());
    if (!session.ok()) return run;
    const float frame = 1.0f / static_cast<float>(ComfortSettings::FrameCap());
    const int frames = ComfortSettings::FrameCap();
    const int every = ComfortSettings::FrameCap() / 6;
    for (int i = 1; i <= frames && !session.done(); ++i) {
      session.Frame(frame);
      if (i % every == 0) {
        const glm::vec3 at = session.game().player->transform().position();
        run.trace.push_back(fmt::format("{:.6f} {:.6f} {:.6f}", Time::fixedTime(), at.x, at.y));
      }
    }
    run.step = Time::fixedDeltaTime();
  }
  Prefs::DeleteAll();
  Log::SetConsole(true);
  return run;
}

TEST(FrameCapTest, EveryCapKeepsTheFixedStepAndTheSameRun) {
  const test::TestFolder folder;
  InputTape tape;
  tape.swipeMode = false;
  // The tape runs past the last frame played, so its end does not end the run.
  tape.entries = {{0, InputEvent::KeyPress(KeyCode::DownArrow)},
                  {1000, InputEvent::KeyRelease(KeyCode::DownArrow)}};
  const std::string path = folder.File("straight.txt");
  ASSERT_TRUE(tape.Save(path));

  const Paced usual = Play(60, path);
  ASSERT_EQ(usual.trace.size(), 6u);
  EXPECT_GT(usual.step, 0.0f);
  for (const int fps : {30, 120}) {
    const Paced capped = Play(fps, path);
    EXPECT_EQ(capped.step, usual.step) << fps << " frames a second";
    EXPECT_EQ(capped.trace, usual.trace) << fps << " frames a second";
  }
  // The skier did go somewhere, so the traces compare a run and not a standstill.
  EXPECT_NE(usual.trace.front().substr(9), usual.trace.back().substr(9));
}

TEST(FrameCapTest, OnlyTheOfferedCapsAreKept) {
  struct Case {
    int stored;
    int cap;
  } cases[] = {{30, 30}, {60, 60}, {120, 120}, {0, 60}, {45, 60}, {-30, 60}, {240, 60}};
  for (const Case& c : cases) EXPECT_EQ(ComfortSettings::ValidFrameCap(c.stored), c.cap) << c.stored;
}

}  // namespace
}  // namespace fl

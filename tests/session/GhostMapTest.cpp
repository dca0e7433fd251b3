// The ghost as the whole game records it: a run opened from the map, skied and retried, on a display of
// 60 or 30 frames a second. The tape the store keeps replays, in a fresh session as the child game plays
// it, the very line each try skied.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "content/GameScene.h"
#include "content/GhostTrack.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "foundation/ComfortSettings.h"
#include "frontend/SceneManager.h"
#include "online/ConsentManager.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "session/GhostRuns.h"
#include "session/GhostStore.h"
#include "session/MapSession.h"
#include "session/RaceSession.h"

namespace fl {
namespace {

struct MapCase {
  const char* mountain;
  int run;
  bool swipe;
  int cap;  // the display's frames a second
};

void PrintTo(const MapCase& c, std::ostream* os) {
  *os << c.mountain << " run " << c.run << (c.swipe ? " swipe" : " hold") << " at " << c.cap;
}

class GhostMapTest : public ::testing::TestWithParam<MapCase> {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Prefs::Open(folder_.path());
    Prefs::DeleteAll();
    Prefs::SetInt(ConsentManager::CHOICE_KEY, 1);
    Prefs::SetInt(ComfortSettings::GHOST, 1);
    Input::Reset();
    Screen::Set(540, 960);
  }
  void TearDown() override {
    Prefs::Close();
    Log::SetConsole(true);
  }
  test::TestFolder folder_;
};

long FirstDifference(const GhostTrack& a, const GhostTrack& b) {
  const size_t n = std::min(a.steps.size(), b.steps.size());
  for (size_t i = 0; i < n; ++i)
    if (!(a.steps[i] == b.steps[i])) return static_cast<long>(i);
  return a.steps.size() == b.steps.size() ? -1 : static_cast<long>(n);
}

TEST_P(GhostMapTest, EachTryOfARunOpenedFromTheMapReplaysStepForStep) {
  const MapCase c = GetParam();
  Prefs::SetInt("SwipeMode", c.swipe ? 1 : 0);
  std::shared_ptr<const GhostTrack> tries[2];
  InputTape tapes[2];
  float times[2] = {0.0f, 0.0f};
  {
    Renderer renderer(Renderer::Mode::Headless);
    MapSessionOptions options;
    options.mountain = c.mountain;
    options.autopilot = true;
    MapSession session(options, &renderer);
    ASSERT_TRUE(session.ok());
    const float display = 1.0f / static_cast<float>(c.cap);
    // A while on the map first, so the race opens at no particular phase of the engine's steps.
    for (int i = 0; i < 7; ++i) session.Frame(display);
    ProgressManager& progress = *ProgressManager::Instance();
    progress.currentHighestLevel = 30;
    SceneManager::Instance()->LoadLevel(c.run);
    GM& gm = *session.game().gm;
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(fmt::format("try {}", t + 1));
      bool finished = false;
      for (int frame = 0; frame < c.cap * 120 && !finished; ++frame) {
        session.Frame(display);
        finished = gm.raceComplete && !session.ghosts()->recording();
      }
      ASSERT_TRUE(finished) << "the autopilot finished the try";
      // The line of this try: the ghost now when it was kept, else still with the recorder.
      tries[t] = session.ghosts()->lastKept().best
                     ? session.ghosts()->heldTrack()
                     : std::make_shared<const GhostTrack>(session.game().ghostRecorder->track());
      tapes[t] = session.ghosts()->tape();
      times[t] = gm.raceTime;
      ASSERT_TRUE(tries[t] != nullptr);
      if (t == 0) {
        EXPECT_TRUE(session.ghosts()->lastKept().best);
        // A moment on the card, then the retry.
        for (int i = 0; i < c.cap / 2; ++i) session.Frame(display);
        gm.RetryLevel();
      }
    }
  }
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(fmt::format("try {}", t + 1));
    RaceSessionOptions o;
    o.mountain = c.mountain;
    o.run = std::to_string(c.run);
    o.replayTape = tapes[t];
    o.ghostTrack = true;
    o.story = false;
    o.maxSeconds = 180.0f;
    Prefs::DeleteAll();
    RaceSession replay(o, nullptr);
    ASSERT_TRUE(replay.ok());
    const RunResult r = replay.RunHeadless();
    EXPECT_TRUE(r.finished) << r.Format();
    EXPECT_FLOAT_EQ(r.time, times[t]);
    ASSERT_TRUE(replay.game().ghostRecorder->finished());
    const long diff = FirstDifference(*tries[t], replay.game().ghostRecorder->track());
    EXPECT_EQ(diff, -1) << tries[t]->steps.size() << " live steps, "
                        << replay.game().ghostRecorder->track().steps.size() << " replayed";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, GhostMapTest,
                         ::testing::Values(MapCase{"story", 20, false, 60}, MapCase{"story", 300, true, 30},
                                           MapCase{"challenge", 12, false, 60}),
                         [](const ::testing::TestParamInfo<MapCase>& info) {
                           return fmt::format("{}{}{}At{}", info.param.mountain, info.param.run,
                                              info.param.swipe ? "Swipe" : "Hold", info.param.cap);
                         });

}  // namespace
}  // namespace fl

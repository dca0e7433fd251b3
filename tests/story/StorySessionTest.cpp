// The story in the game's own session, as `fallline --headless --autopilot --run N` plays it: the
// autopilot taps through the dialogue and answers each question with its first choice, the run starts
// once the event has handed it back and is finished, and the event it played is then recorded as seen.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "session/RaceSession.h"
#include "story/StoryReport.h"

namespace fl {
namespace {

struct SessionCase {
  int run;
  bool swipe;
  int frontier;
  std::vector<std::string> events;  // the EVENT lines
  std::string lastLine;             // the last LINE line, when it matters
  const char* seenKey = nullptr;    // the seen flag the finish records
  int seenFlag = 0;
};

std::ostream& operator<<(std::ostream& os, const SessionCase& c) {
  return os << "run " << c.run << (c.swipe ? " swipe" : " hold");
}

class StorySessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(StorySessionTest, TheAutopilotTapsThroughTheEventAndFinishesTheRun) {
  const SessionCase& c = GetParam();
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  std::vector<std::string> said;
  StoryReport::SetListener([&](const std::string& line) { said.push_back(line); });
  Prefs::SetInt("currentHighestLevel", c.frontier);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions o;
  o.run = std::to_string(c.run);
  o.swipeMode = c.swipe;
  o.autopilot = true;
  o.maxSeconds = 300.0f;
  {
    RaceSession session(o, &renderer);
    ASSERT_TRUE(session.ok());
    const RunResult result = session.RunHeadless();
    EXPECT_TRUE(result.finished) << result.Format();
  }
  StoryReport::SetListener({});
  Log::SetConsole(true);
  std::vector<std::string> events, lines;
  for (const std::string& l : said) (l.rfind("EVENT ", 0) == 0 ? events : lines).push_back(l);
  EXPECT_EQ(events, c.events);
  if (c.seenKey != nullptr) {
    const std::vector<bool> seen = PrefsX::GetBoolArray(c.seenKey, false, 20);
    EXPECT_TRUE(seen[static_cast<size_t>(c.seenFlag)]) << c.seenKey << " " << c.seenFlag;
  }
  if (!c.lastLine.empty()) {
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.lastLine);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StorySessionTest,
    ::testing::Values(
        SessionCase{2,
                    true,
                    0,
                    {"EVENT pathMakerEvents 1 start", "EVENT pathMakerEvents 1 end"},
                    "",
                    "EPathMakerArray",
                    1},
        // The second variant is filed under the first one's flag.
        SessionCase{2,
                    false,
                    0,
                    {"EVENT pathMakerEvents 2 start", "EVENT pathMakerEvents 2 end"},
                    "",
                    "EPathMakerArray",
                    1},
        // Rated at once (the first choice): the review layer reports back and the thanks follow.
        SessionCase{33,
                    false,
                    33,
                    {"EVENT garyPineEvents 5 start", "EVENT garyPineEvents 5 end"},
                    "LINE GARY PINE: You're a legend. The lifts run on kind words. Gary out."},
        // Not yet (the first choice): the run goes on.
        SessionCase{
            144,
            true,
            144,
            {"EVENT garyPineEvents 9 start", "EVENT garyPineEvents 9 end"},
            "LINE GARY PINE: No rush. It's on the map whenever you like, the endless tab up top. Gary out."},
        SessionCase{
            18, false, 18, {"EVENT YetiEvents 0 start", "EVENT YetiEvents 0 end"}, "", "EYetiArray", 0},
        // Below the frontier nobody comes.
        SessionCase{22, false, 100, {}, ""}));

}  // namespace
}  // namespace fl

// Pictures of the race's own screens, drawn in this process through GL in an offscreen window at 540 × 960:
// the run's heading before the start, the results card over the race, the next run's heading, a rank-up,
// the clock before the start. Each probe looks where the widgets say they are, and most compare the
// picture with one drawn without the label in question, so they see exactly what that label drew.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/LevelInfo.h"
#include "session/RaceSession.h"

namespace fl {
namespace {

// A box of pixels, x and y from the top-left, the far edges excluded.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool Overlaps(const Box& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool Inside(const Box& o, int slack = 0) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
};

std::string Describe(const Box& b) {
  return fmt::format("({},{})-({},{})", b.x0, b.y0, b.x1, b.y1);
}

Box ScreenBox(const Component& widget) {
  const Rect r = widget.gameObject().GetComponent<RectTransform>()->WorldRect();
  const int h = Screen::height();
  return {static_cast<int>(r.x), h - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
          h - static_cast<int>(r.y)};
}

Box Grown(Box b, int by) {
  return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

// The smallest box holding every pixel within `within` that differs between `with` and `without` but is the
// same in `again` (drawn after `without`, with the label back): what moves on the slope meanwhile (snow,
// the skier's breath) differs in `again` too and is left out.
Box Differences(const Image& with, const Image& without, const Image& again, Box within) {
  auto differ = [](glm::u8vec4 a, glm::u8vec4 b) {
    const glm::ivec4 d = glm::abs(glm::ivec4(a) - glm::ivec4(b));
    return d.x + d.y + d.z > 24;
  };
  Box out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = std::max(0, within.y0); y < std::min(with.height(), within.y1); ++y)
    for (int x = std::max(0, within.x0); x < std::min(with.width(), within.x1); ++x) {
      if (!differ(with.At(x, y), without.At(x, y)) || differ(with.At(x, y), again.At(x, y))) continue;
      out.x0 = std::min(out.x0, x);
      out.y0 = std::min(out.y0, y);
      out.x1 = std::max(out.x1, x + 1);
      out.y1 = std::max(out.y1, y + 1);
    }
  if (out.x0 == INT32_MAX) return {};
  return out;
}

template <typename Predicate>
int Count(const Image& img, Box b, Predicate keep) {
  int n = 0;
  for (int y = std::max(0, b.y0); y < std::min(img.height(), b.y1); ++y)
    for (int x = std::max(0, b.x0); x < std::min(img.width(), b.x1); ++x) n += keep(img.At(x, y)) ? 1 : 0;
  return n;
}

bool Gold(glm::u8vec4 c) {
  return c.x > 200 && c.y > 150 && c.y < 235 && c.z < 110;
}
bool White(glm::u8vec4 c) {
  return c.x > 240 && c.y > 240 && c.z > 240;
}
bool Green(glm::u8vec4 c) {
  return c.y > 170 && c.x < 160 && c.z < 180 && c.y > c.x + 40;
}

class RaceScreensPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Prefs::SetInt("SwipeMode", 0);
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

  // The progress of a player whose latest run is `highest`, with gold on the runs named.
  static void Progress(int highest, const std::vector<int>& golds) {
    Prefs::SetInt("currentHighestLevel", highest);
    std::vector<bool> aPlus(ProgressManager::STORY_RUNS, false);
    for (int run : golds) aPlus[static_cast<size_t>(run)] = true;
    PrefsX::SetBoolArray("APlusArray", aPlus);
  }

  GM& Open(const std::string& mountain, int run) {
    RaceSessionOptions o;
    o.run = std::to_string(run);
    o.mountain = mountain;
    o.swipeMode = false;
    o.headless = false;
    session_ = std::make_unique<RaceSession>(o, renderer_.get());
    EXPECT_TRUE(session_->ok());
    Frames(60);
    return *session_->game().gm;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Frame(RaceSession::FRAME_SECONDS);
  }
  Image Shot() { return renderer_->ReadFrame(); }
  // Draws the scene again without letting time pass, so nothing on the slope moves (a blimp drifting over).
  void Still() { session_->Frame(0.0f); }
  // The picture with the label's text taken away for a frame (put back after), time standing still.
  Image Without(Text& label) {
    Still();
    const std::string text = label.text;
    label.text.clear();
    Still();
    Image img = Shot();
    label.text = text;
    Still();
    return img;
  }
  // Where the label draws: what changes when its text goes, around its box.
  Box Drawn(Text& label, int around = 160) {
    Still();
    const Image with = Shot();
    const Image without = Without(label);
    return Differences(with, without, Shot(), Grown(ScreenBox(label), around));
  }
  // Finishes the try at `raw` seconds on the clock, as the finish line does, and lets the card play out.
  void Finish(GM& gm, float raw) {
    gm.StartRace();
    gm.raceTime = raw;
    gm.FinishRace();
    Frames(360);
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RaceSession> session_;
};

// The heading before the start: a goal won ("COMPLETE") stays one word on one line beside its medal, and a
// challenge run's long name stays inside the card's band instead of spilling onto the snow.
TEST_F(RaceScreensPictureTest, TheRunsHeadingKeepsLongWordsAndNamesInsideItsCard) {
  struct Case {
    const char* mountain;
    int run;
    const char* what;
  };
  const Case cases[] = {
      {"story", 6, "a story run whose gold is won"},
      {"challenge", 39, "THE CLIFFENING"},
      {"challenge", 13, "ICE MAIDEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress(7, {0, 1, 2, 3, 4, 6});
    GM& gm = Open(c.mountain, c.run);
    LevelInfo& info = *gm.levelInfo;
    const Box card = ScreenBox(*gm.endPanelImage);
    const Box medal = ScreenBox(*gm.goldIcon);

    // The goal: one line of text, inside the card and clear of the medal.
    const Box goal = Drawn(*info.time);
    ASSERT_FALSE(goal.empty());
    const int lineHeight = info.time->fontSize / 2 + 8;  // the canvas draws at half size at 540 × 960
    EXPECT_LE(goal.y1 - goal.y0, lineHeight) << "the goal broke onto two lines: " << Describe(goal);
    EXPECT_TRUE(goal.Inside(card)) << Describe(goal) << " out of the card " << Describe(card);
    EXPECT_FALSE(goal.Overlaps(medal)) << Describe(goal) << " over the medal " << Describe(medal);
    if (std::string(c.mountain) == "story") {
      EXPECT_EQ(info.time->text, "COMPLETE");
    }

    // The number and a challenge run's name: inside the card's band, nothing on the snow.
    const Box number = Drawn(*info.number);
    ASSERT_FALSE(number.empty());
    EXPECT_TRUE(number.Inside(ScreenBox(*gm.endPanelBannerImage), 1))
        << Describe(number) << " out of the heading " << Describe(ScreenBox(*gm.endPanelBannerImage));
    EXPECT_FALSE(number.Overlaps(medal)) << Describe(number);
    session_.reset();
    Prefs::DeleteAll();
  }
}

// After a finish the card rises over the race with the time, the goals, the rewards and the rank bar;
// the challenge run's name in the heading stays clear of the big time.
TEST_F(RaceScreensPictureTest, TheResultsCardShowsOverTheRaceWithTheNameClearOfTheTime) {
  GM& gm = Open("challenge", 39);
  Finish(gm, gm.timeRequired - 1.0f);
  const Box card = ScreenBox(*gm.endPanelImage);
  const Image shot = Shot();
  const Box time = Drawn(*gm.endPanelTimer);
  const Box number = Drawn(*gm.levelInfo->number);
  ASSERT_FALSE(time.empty());
  ASSERT_FALSE(number.empty());
  EXPECT_FALSE(time.Overlaps(number)) << "time " << Describe(time) << ", name " << Describe(number);
  EXPECT_TRUE(time.Inside(card)) << Describe(time);
  // The time in white, large, on the card's dark colour.
  EXPECT_GE(Count(shot, time, White), 400);
  const glm::vec4 panel = gm.hardPanelColour * 255.0f;
  const glm::u8vec4 backing = shot.At(card.x0 + 6, (card.y0 + card.y1) / 2);
  EXPECT_NEAR(backing.x, panel.x, 12);
  EXPECT_NEAR(backing.y, panel.y, 12);
  // The goal lines and the rewards are there; the slope shows around the card.
  EXPECT_FALSE(Drawn(*gm.endPanelBest).empty());
  EXPECT_FALSE(Drawn(*gm.endPanelReward).empty());
  EXPECT_GT(card.y0, 40) << "the race's slope above the card";
}

// After NEXT the heading names the new run only: the finished run's number leaves with its results.
TEST_F(RaceScreensPictureTest, AfterNextOnlyTheNewRunsNumberIsDrawn) {
  Progress(6, {0, 1, 2, 3, 4});
  GM& gm = Open("story", 6);
  Finish(gm, gm.timeRequired - 2.0f);  // a gold time: the results write the run's number too
  gm.NextLevel();
  Frames(180);
  ASSERT_EQ(gm.currentLevel, 7);
  ASSERT_EQ(gm.levelInfo->number->text, "8");
  // With the heading's own number taken away, nothing is left where it stood.
  const Box box = ScreenBox(*gm.levelInfo->number);
  const Image without = Without(*gm.levelInfo->number);
  EXPECT_EQ(Count(without, box, White), 0) << "an old number still drawn in " << Describe(box);
  EXPECT_GT(Count(Shot(), box, White), 100) << "the new number";
}

// A finish that goes up a rank shows "LEVEL UP!" over a bar that names the new rank and shows how far
// into it the player is: neither the old rank's empty bar nor a full one.
TEST_F(RaceScreensPictureTest, ARankUpNamesTheNewRankAndFillsItsBar) {
  // Rank 0 with the tutorial's golds; this run's gold takes the player into rank 1, some way into its bar.
  Progress(8, {0, 1, 2, 3, 4});
  GM& gm = Open("story", 8);
  ProgressManager& progress = *ProgressManager::Instance();
  ASSERT_EQ(progress.GetRank(), 0);
  Finish(gm, gm.timeRequired - 1.0f);
  Frames(180);
  ASSERT_EQ(progress.GetRank(), 1);
  const float fill = progress.GetRankBarFill();
  ASSERT_GT(fill, 0.05f);
  ASSERT_LT(fill, 0.95f);
  const Image shot = Shot();
  EXPECT_GT(Count(shot, ScreenBox(*gm.rankUpRoot->GetComponent<RectTransform>()), Green), 200)
      << "LEVEL UP! on its green pill";
  EXPECT_EQ(gm.rankText->text, "LEVEL 1");
  EXPECT_FALSE(Drawn(*gm.rankText).empty());
  const Box bar = ScreenBox(*gm.endPanelRankBarBacking);
  const float lit =
      static_cast<float>(Count(shot, bar, Green)) / static_cast<float>((bar.x1 - bar.x0) * (bar.y1 - bar.y0));
  EXPECT_NEAR(lit, fill, 0.08f) << "the bar shows the new rank's fill";
}

// Before the start the clock shows the steering hint on a backing of its own, clear of the round button
// in the corner; a failed try's card keeps the medal gold.
TEST_F(RaceScreensPictureTest, TheClockReadsOnItsBackingAndTheMedalStaysGold) {
  Progress(20, {0});
  GM& gm = Open("story", 12);
  ASSERT_EQ(gm.timer->text, GM::TEXT_TOUCH_AND_HOLD);
  const Box clock = Drawn(*gm.timer, 300);
  const Box button = ScreenBox(*gm.pauseButton->GetComponent<RectTransform>());
  ASSERT_FALSE(clock.empty());
  EXPECT_FALSE(clock.Overlaps(button))
      << "hint " << Describe(clock) << " under the button " << Describe(button);
  // What goes with the text is wider than the text: its backing.
  const float pixelsPerUnit = gm.timer->gameObject().GetComponentInParent<Canvas>()->pixelScale();
  const float textPixels = gm.timer->layout().width * pixelsPerUnit;
  EXPECT_GE(static_cast<float>(clock.x1 - clock.x0), textPixels + 15.0f)
      << "no backing around " << Describe(clock);
  const Box card = ScreenBox(*gm.goldIcon);
  EXPECT_GE(Count(Shot(), card, Gold), 200) << "the medal before the first try";

  // A try that failed: the race starts, then goes back to the start line with the card.
  gm.StartRace();
  Frames(30);
  gm.RetryLevel();
  Frames(90);
  EXPECT_GE(Count(Shot(), ScreenBox(*gm.goldIcon), Gold), 200) << "the medal after a failed try";
}

// The card, the RESULT line and the saved best time cut a finish's time by one rule.
TEST(RaceTimeAgreementTest, TheCardTheResultLineAndTheSavedBestShowOneTime) {
  Log::SetConsole(false);
  for (const float raw : {13.915f, 13.925f, 13.92499f, 13.9251f, 20.005f, 7.0f}) {
    SCOPED_TRACE(raw);
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    Renderer renderer(Renderer::Mode::Headless);
    RaceSessionOptions o;
    o.run = "13";
    o.mountain = "challenge";
    RaceSession session(o, &renderer);
    ASSERT_TRUE(session.ok());
    GM& gm = *session.game().gm;
    session.Frame(RaceSession::FRAME_SECONDS);
    gm.StartRace();
    gm.raceTime = raw;
    gm.FinishRace();
    for (int i = 0; i < 3 && !session.done(); ++i) session.Frame(RaceSession::FRAME_SECONDS);
    ASSERT_TRUE(session.done());
    const std::string card = gm.endPanelTimer->text;
    EXPECT_NE(session.result().Format().find("time=" + card + " "), std::string::npos)
        << session.result().Format() << " but the card shows " << card;
    const float saved = ProgressManager::Instance()->challengeTimesArray[13];
    EXPECT_EQ(fmt::format("{:.2f}", saved), card);
    EXPECT_EQ(fmt::format("{:.2f}", RunResult::CutToHundredths(raw)), card);
  }
  Prefs::DeleteAll();
  Log::SetConsole(true);
}

}  // namespace
}  // namespace fl

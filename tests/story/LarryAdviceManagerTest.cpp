// Larry's advice screen: the free first entry and the greeting after it, the six-hour wait and its
// text, the memoir line once every entry is given, his ghost's words, the count and the time kept
// across a restart and a clock moved either way, and the advice file's reading.
#include "story/LarryAdviceManager.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/PrefsX.h"

namespace fl {
namespace {

constexpr std::int64_t NOW = 1'800'000'000;  // a moment in 2027

class LarryAdviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Build();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    Clock::SetOffsetMilliseconds(0);
  }

  // A fresh screen, as after a restart: the stored count and time are read again.
  void Build() {
    engine = std::make_unique<Engine>();
    Scene& scene = engine->scene();
    SceneObject& managers = scene.CreateObject("Managers");
    larry = &managers.AddComponent<LarryAdviceManager>();
    larry->nameText = &scene.CreateObject("Name").AddComponent<Text>();
    larry->chatText = &scene.CreateObject("Chat").AddComponent<Text>();
    larry->button = &scene.CreateObject("Button").AddComponent<Button>();
    larry->adviceGhostText = &scene.CreateObject("Ask");
    larry->doneButtonText = &scene.CreateObject("Later");
    larry->adviceDatabase = {
        {{"Red on your left.", "Blue on your right."}, {"Boo. Red on your left."}},
        {{"Ice slides."}, {}},
        {{"Deep snow is slow."}, {"Deep snow is slow, like the afterlife."}},
    };
    larry->openers = {"Hello again."};
    larry->thinkingLines = {"Still thinking."};
    engine->RunFrames(1);
  }

  // Steps frames until the condition holds; false when it never did within the deadline.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine->RunFrames(1);
    }
    return done();
  }

  // Waits until the line being typed is complete and shown whole.
  bool Typed(const std::string& line) {
    return StepUntil([&] { return larry->chatText->text == line; });
  }

  int Counter() const { return Prefs::GetInt("larryAdviceCounter", 0); }

  // The fake clock of most tests; a test of the game's own clock (moved by --clock-offset) drops it.
  std::unique_ptr<FakeClock> clock = std::make_unique<FakeClock>(NOW);
  std::unique_ptr<Engine> engine;
  LarryAdviceManager* larry = nullptr;
};

TEST_F(LarryAdviceTest, TheFirstAdviceIsFreeThenTheGreetingAndTheButtonStartTheWait) {
  EXPECT_TRUE(larry->IsFlashing()) << "a first visit has something new";
  larry->SetupLarryScreen();
  EXPECT_EQ(Counter(), 1) << "the first entry is counted as it starts";
  EXPECT_EQ(larry->lastAdviceTime(), 0) << "the free entry starts no wait";
  EXPECT_EQ(larry->nameText->text, "LARRY");
  ASSERT_TRUE(Typed("Red on your left."));
  engine->RunFrames(30);
  EXPECT_EQ(larry->chatText->text, "Red on your left.") << "a line that is not the last waits for a tap";
  larry->ScreenTapped();
  ASSERT_TRUE(Typed("Blue on your right."));
  ASSERT_TRUE(StepUntil([&] { return !larry->givingAdvice(); }));

  // Just after the free entry a tap beside the chat brings the greeting, not the goodbye.
  larry->BackgroundPressed();
  ASSERT_TRUE(Typed("Hello again."));
  ASSERT_TRUE(StepUntil([&] { return larry->buttonState() == LarryAdviceManager::ButtonState::Ready; }))
      << "the button is offered once the greeting has ended";
  EXPECT_TRUE(larry->button->interactable);
  EXPECT_TRUE(larry->adviceGhostText->activeSelf());
  EXPECT_FALSE(larry->doneButtonText->activeSelf());

  larry->AdviceButtonPressed();
  EXPECT_EQ(Counter(), 2);
  EXPECT_EQ(larry->lastAdviceTime(), NOW) << "asked-for advice starts the six hours";
  EXPECT_EQ(Prefs::GetInt("lastAdviceTime", 0), NOW);
  EXPECT_TRUE(Typed("Ice slides."));
  EXPECT_FALSE(larry->IsReady());
}

TEST_F(LarryAdviceTest, ATapCompletesTheLineBeingTyped) {
  larry->SetupLarryScreen();
  engine->RunFrames(3);
  const std::string partial = larry->chatText->text;
  EXPECT_NE(partial.find("<color=#00000000>"), std::string::npos) << "the untyped rest is kept, invisible";
  larry->BackgroundPressed();  // while typing, a tap anywhere completes the line
  engine->RunFrames(1);
  EXPECT_EQ(larry->chatText->text, "Red on your left.");
  engine->RunFrames(30);
  EXPECT_EQ(larry->chatText->text, "Red on your left.") << "completing is not going on";
}

TEST_F(LarryAdviceTest, TheWaitShowsItsHoursAndMinutesAndEndsAfterSixHours) {
  Prefs::SetInt("larryAdviceCounter", 2);
  Prefs::SetInt("lastAdviceTime", static_cast<int>(NOW - (2 * 3600 + 55 * 60)));
  Build();
  EXPECT_FALSE(larry->IsReady());
  EXPECT_FALSE(larry->IsFlashing());
  larry->SetupLarryScreen();
  EXPECT_TRUE(Typed("Still thinking.\n\n03h:05m remaining"));
  EXPECT_EQ(larry->buttonState(), LarryAdviceManager::ButtonState::Done);
  EXPECT_FALSE(larry->button->interactable);

  clock->Advance(3 * 3600 + 5 * 60);
  EXPECT_TRUE(larry->IsReady());
  EXPECT_TRUE(larry->IsFlashing()) << "the map's button flashes until the screen is opened";
  larry->SetupLarryScreen();
  EXPECT_FALSE(larry->IsFlashing());
  EXPECT_TRUE(Typed("Hello again."));
  EXPECT_EQ(larry->buttonState(), LarryAdviceManager::ButtonState::Ready);
  larry->BackgroundPressed();
  EXPECT_EQ(larry->buttonState(), LarryAdviceManager::ButtonState::Ready) << "closing spends nothing";
  EXPECT_EQ(Counter(), 2);
}

TEST_F(LarryAdviceTest, TheRemainingTimeIsNeverNegativeAndDropsWholeDays) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{-50, "00h:00m"}, Case{0, "00h:00m"}, Case{59, "00h:00m"}, Case{3 * 3600 + 5 * 60, "03h:05m"},
        Case{21600, "06h:00m"}, Case{30 * 3600 + 60, "06h:01m"}}) {
    EXPECT_EQ(LarryAdviceManager::RemainingText(c.seconds), c.text) << c.seconds;
  }
  // A clock set back a day: more than six hours to wait, shown without the day.
  Prefs::SetInt("larryAdviceCounter", 2);
  Prefs::SetInt("lastAdviceTime", static_cast<int>(NOW + 86400));
  Build();
  larry->SetupLarryScreen();
  EXPECT_TRUE(Typed("Still thinking.\n\n06h:00m remaining"));
}

TEST_F(LarryAdviceTest, EveryEntryGivenLeavesTheMemoirLine) {
  Prefs::SetInt("larryAdviceCounter", 3);
  Build();
  clock->Advance(10 * 86400);
  EXPECT_FALSE(larry->IsReady());
  EXPECT_FALSE(larry->IsFlashing());
  larry->SetupLarryScreen();
  EXPECT_TRUE(Typed(LarryAdviceManager::MEMOIR_LINE));
  EXPECT_EQ(larry->buttonState(), LarryAdviceManager::ButtonState::Done);
}

TEST_F(LarryAdviceTest, HisGhostUsesItsOwnWordsWhereAnEntryHasThem) {
  PrefsX::SetBool("LarryAlive", false);
  Build();
  larry->SetupLarryScreen();
  EXPECT_EQ(larry->nameText->text, "GHOST OF LARRY");
  EXPECT_TRUE(Typed("Boo. Red on your left."));
  ASSERT_TRUE(StepUntil([&] { return !larry->givingAdvice(); }));
  larry->BackgroundPressed();
  ASSERT_TRUE(Typed("Hello again."));
  larry->AdviceButtonPressed();
  EXPECT_TRUE(Typed("Ice slides.")) << "an entry without ghost lines is given with its own";
}

TEST_F(LarryAdviceTest, TheCountAndTheTimeSurviveARestart) {
  larry->SetupLarryScreen();
  larry->StartAdvice(true);
  EXPECT_EQ(Counter(), 2);
  Build();
  EXPECT_EQ(larry->lastAdviceTime(), NOW);
  EXPECT_FALSE(larry->IsReady());
  clock->Advance(LarryAdviceManager::ADVICE_TIME);
  EXPECT_TRUE(larry->IsReady());
}

// The wait is counted on the game's own clock, the one --clock-offset moves: a restart reads the time of
// the last advice back, a clock moved on ends the wait, and one moved back makes it longer.
TEST_F(LarryAdviceTest, TheWaitCountsOnTheGamesClockAcrossARestartAndAMovedClock) {
  clock.reset();
  constexpr std::int64_t HOUR_MS = 3600 * 1000;
  Prefs::SetInt("larryAdviceCounter", 1);
  Build();
  ASSERT_TRUE(larry->IsReady()) << "no advice was timed yet";
  larry->StartAdvice(true);
  const std::int64_t given = larry->lastAdviceTime();
  EXPECT_NEAR(static_cast<double>(given), static_cast<double>(Clock::UnixSeconds()), 5.0);
  ASSERT_TRUE(StepUntil([&] { return !larry->givingAdvice(); }, 20000));

  struct Case {
    const char* name;
    std::int64_t offsetMs;
    bool ready;
    const char* waiting;  // the time left shown, while not ready
  };
  // The offsets leave half a minute's room either way for the seconds the test itself takes.
  const Case cases[] = {
      {"restarted half a minute later", 30 * 1000, false, "05h:59m"},
      {"five and a half hours on", 5 * HOUR_MS + 30 * 60 * 1000 + 30 * 1000, false, "00h:29m"},
      {"the clock set back an hour", -HOUR_MS + 30 * 1000, false, "06h:59m"},
      {"six hours on", 6 * HOUR_MS + 60 * 1000, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::SetOffsetMilliseconds(c.offsetMs);
    Build();
    EXPECT_EQ(larry->lastAdviceTime(), given);
    EXPECT_EQ(larry->IsReady(), c.ready);
    larry->SetupLarryScreen();
    if (c.ready) {
      EXPECT_TRUE(Typed("Hello again."));
      EXPECT_EQ(larry->buttonState(), LarryAdviceManager::ButtonState::Ready);
    } else {
      EXPECT_TRUE(Typed(std::string("Still thinking.\n\n") + c.waiting + " remaining"));
      EXPECT_EQ(larry->buttonState(), LarryAdviceManager::ButtonState::Done);
    }
  }
  larry->AdviceButtonPressed();
  EXPECT_EQ(Counter(), 3);
  EXPECT_NEAR(static_cast<double>(larry->lastAdviceTime()), static_cast<double>(given + 6 * 3600 + 60), 5.0)
      << "the new wait starts at the moved clock's now";
}

TEST(LarryAdviceBookTest, TheCommittedAdviceReads) {
  const LarryAdviceBook book = LarryAdviceBook::Load();
  ASSERT_TRUE(book.ok()) << book.error;
  EXPECT_GE(book.entries.size(), 30u);
  EXPECT_FALSE(book.openers.empty());
  EXPECT_FALSE(book.thinkingLines.empty());
  int ghosts = 0;
  for (const LarryAdvice& entry : book.entries) {
    EXPECT_FALSE(entry.aliveAdvice.empty());
    if (!entry.deadAdvice.empty()) ++ghosts;
  }
  EXPECT_GE(ghosts, 5) << "some entries have their ghost version";
}

TEST(LarryAdviceBookTest, ABadFileSaysWhereAndWhy) {
  struct Case {
    const char* text;
    const char* error;
  };
  const char* tail = "\nopener: Hi.\nthinking: Hm.\n";
  for (const Case& c : {
           Case{"alive: too early\n", "f:1: \"alive:\" comes before the first \"advice\""},
           Case{"advice\nadvice\nalive: x\n", "f:2: the entry before this one has no \"alive:\" line"},
           Case{"advice\nalive: x\nshout: y\n", "f:3: unknown statement \"shout:\""},
           Case{"advice\nalive:\n", "f:2: \"alive:\" has no words"},
           Case{"# only a comment\nadvice\nwords without a colon\n",
                "f:3: \"words without a colon\" is not a statement"},
       }) {
    const LarryAdviceBook book = LarryAdviceBook::Parse(std::string(c.text) + tail, "f");
    EXPECT_FALSE(book.ok()) << c.text;
    EXPECT_EQ(book.error.rfind(c.error, 0), 0u) << c.text << " gave " << book.error;
  }
  EXPECT_EQ(LarryAdviceBook::Parse("advice\nalive: x\nthinking: t\n", "f").error,
            "f: the file holds no \"opener:\" line");
  EXPECT_EQ(LarryAdviceBook::Parse("opener: o\nthinking: t\n", "f").error, "f: the file holds no advice");
  const LarryAdviceBook good =
      LarryAdviceBook::Parse("advice\nalive: a\\nb\nghost: g\nopener: o\nthinking: t", "f");
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.entries[0].aliveAdvice[0], "a\nb") << "a written \\n breaks the line";
  EXPECT_EQ(LarryAdviceBook::Load("/nonexistent/advice.txt").error,
            "/nonexistent/advice.txt: cannot be read");
}

}  // namespace
}  // namespace fl

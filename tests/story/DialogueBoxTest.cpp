// The dialogue box: typing, the taps, every tag, the branches, the two questions and the back key.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "progress/PrefsX.h"
#include "story/DialogueTags.h"
#include "story/StoryFixture.h"

namespace fl {
namespace {

// Starts the event and waits for its first line to be up.
void Begin(StoryFixture& f, const CharacterEvent& e) {
  f.gm->currentLevel = 10;
  f.events->StartSequence(f.events->CharacterEventSequence(e), "CharacterEvent");
  // A failed ASSERT here leaves only Begin, not the test that called it: that test is marked
  // failed but runs on with the box still closed.
  ASSERT_TRUE(f.StepUntil([&] { return f.BoxShown(); }));
}

TEST(DialogueBoxTest, ALineIsTypedACharacterAtATimeWithItsRestPresentButClear) {
  StoryFixture f;
  Begin(f, f.Event({"Hello there."}));
  f.Step(3);  // 0.06 s: three characters
  // The test takes whatever has been typed so far instead of fixing it at three characters; it
  // only has to be neither empty nor the whole line.
  const std::string typed = f.Typed();
  EXPECT_GT(typed.size(), 0u);
  EXPECT_LT(typed.size(), std::string("Hello there.").size());
  // With "Hel" typed, the text must be "Hel<color=#00000000>lo there.</color>": the rest has zero
  // alpha, so the full line is in the text from the start.
  EXPECT_EQ(f.events->chatText->text,
            typed + "<color=#00000000>" + std::string("Hello there.").substr(typed.size()) + "</color>");
  EXPECT_EQ(f.events->charName->text, "GaryPine");
}

// A line can end in two ways, and both are covered: the first is completed by a tap, the second
// types itself out and is followed by a short pause that takes no tap.
TEST(DialogueBoxTest, ATapCompletesTheLineTheNextGoesOnAndATapInThePauseAfterALineIsDropped) {
  StoryFixture f;
  Begin(f, f.Event({"A fairly long first line for typing.", "Second."}));
  // Two frames are 0.04 s, enough for about two characters, so the tap falls in the middle of the
  // typing.
  f.Step(2);
  f.events->ScreenTapped();
  f.Step();
  EXPECT_EQ(f.Typed(), "A fairly long first line for typing.");
  EXPECT_TRUE(f.BoxShown());
  f.Step(30);  // a completed line waits for its tap however long
  EXPECT_EQ(f.Lines().size(), 1u);
  f.events->ScreenTapped();
  ASSERT_TRUE(f.StepUntil([&] { return f.Lines().size() == 2; }));
  // This one types itself out; a tap in the quarter second after it is not taken.
  ASSERT_TRUE(f.StepUntil([&] { return f.Typed() == "Second."; }));
  f.events->ScreenTapped();
  // This outlasts the quarter second, so a tap that had been kept for later would have ended the
  // event by now. The next tap comes after the pause and has to be taken.
  f.Step(20);  // 0.4 s
  EXPECT_TRUE(f.BoxShown());
  EXPECT_TRUE(f.events->eventPlaying());
  f.events->ScreenTapped();
  ASSERT_TRUE(f.StepUntil([&] { return !f.events->eventPlaying(); }));
  EXPECT_FALSE(f.BoxShown());
}

TEST(DialogueBoxTest, ALineOfTagsOnlyStillOpensTheBoxAndWaitsForATap) {
  StoryFixture f;
  SceneObject& skip = f.engine.scene().CreateObject("skip button");
  // It starts inactive, so finding it active later shows that the tag switched it on.
  skip.SetActive(false);
  f.gm->skipButton = &skip;
  Begin(f, f.Event({"[Slb]"}));
  EXPECT_TRUE(skip.activeSelf());  // the skip button popped in
  // 1.2 s is well past the pause after a line, so an empty line that closed by itself would be
  // caught here.
  f.Step(60);
  EXPECT_TRUE(f.BoxShown());
  EXPECT_EQ(f.events->chatText->text, "");
  EXPECT_EQ(f.Lines(), (std::vector<std::string>{"LINE GaryPine: "}));
  ASSERT_TRUE(f.TapThrough());
}

// A one-line event and the single entry it must leave in the fixture's record of lines.
struct TagCase {
  std::string line;
  std::string shown;  // the LINE line
};

TEST(DialogueBoxTest, EveryTagIsAppliedInItsOrderAndATagOutOfOrderStaysInTheText) {
  // The "[Gmc]" row replaces everything after the tag, including the later "[Alt]", which is why
  // GaryPine is still the speaker there.
  const TagCase cases[] = {
      {"[Alt]Over here.", "LINE Chuck: Over here."},
      {"[Alt][Alt]On the phone.", "LINE Chuck: On the phone."},
      {"[Rip]Rest well.", "LINE Gravestone: Rest well."},
      {"[Hel]Dropped in.", "LINE Chuck: Dropped in."},
      {"[Gmc]anything [Alt]after", std::string("LINE GaryPine: ") + DialogueTags::GMC_LINE},
      {"[Gea][Alt]Dressed.", "LINE Chuck: Dressed."},
      {"[Slb][Alt]Skip it.", "LINE Chuck: Skip it."},
      // Out of order: "[Alt]" comes after "[Slb]", so "[Slb]" stays.
      {"[Alt][Slb]Kept.", "LINE Chuck: [Slb]Kept."},
      {"[Ads]Sponsored.", "LINE GaryPine: Sponsored."},
      {"[Adc]Sponsored.", "LINE GaryPine: Sponsored."},
      {"[Xyz]Unknown.", "LINE GaryPine: [Xyz]Unknown."},
  };
  // Each case has its own fixture, so the recorded lines and the speaker start afresh and the
  // whole list can be compared.
  for (const TagCase& c : cases) {
    StoryFixture f;
    Begin(f, f.Event({c.line}));
    ASSERT_TRUE(f.TapThrough()) << c.line;
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{c.shown})) << c.line;
  }
}

TEST(DialogueBoxTest, ADoubledAltShowsTheRateMePhonesPortraitWithTheSecondSpeakersName) {
  StoryFixture f;
  // The two sprites carry different names, so the checks can tell that the portrait and the name
  // come from two different characters.
  f.events->characterDefs[static_cast<size_t>(CharacterEnum::PhoneRateMe)].portrait =
      RaceScene::MakeSprite("rate me");
  f.events->characterDefs[static_cast<size_t>(CharacterEnum::Chuck)].portrait =
      RaceScene::MakeSprite("chuck");
  Begin(f, f.Event({"[Alt][Alt]Ring ring."}));
  EXPECT_EQ(f.events->charPortrait->sprite->name(), "rate me");
  EXPECT_EQ(f.events->charName->text, "Chuck");
  ASSERT_TRUE(f.TapThrough());
}

TEST(DialogueBoxTest, TheAdvertTagsResetTheTimeSinceTheLastAdvert) {
  StoryFixture f;
  // A start well away from zero makes the later zero proof of a reset.
  f.events->SetSecondsSinceAd(300.0f);
  Begin(f, f.Event({"[Ads]Thanks."}));
  EXPECT_EQ(f.events->secondsSinceAd(), 0.0f);
  ASSERT_TRUE(f.TapThrough());
}

struct RorCase {
  bool ratingOpen;
  int answer;  // 0 rate, 1 later, 2 no thanks; -1: no question
  std::vector<std::string> shown;
  // Checked both on the progress object and in the stored preference.
  bool openAfter;
};

// The answers and the branch tags run in opposite directions: rate (0) plays "[BR3]", later (1)
// plays "[BR2]" and no thanks (2) plays "[BR1]". "Bye." has no branch tag and follows in every
// case; with the rating closed no branch is picked, so all three tagged lines are passed over.
TEST(DialogueBoxTest, TheRatingLineAsksOnlyWhileTheRatingIsOpenAndTheAnswerPicksTheBranch) {
  const std::vector<std::string> lines = {
      "Hi.", "[Ror]Rate us?", "[BR1]No worries.", "[BR2]Later then.", "[BR3]Thanks!", "Bye."};
  const RorCase cases[] = {
      {false,
       -1,
       {"LINE GaryPine: Hi.", "LINE GaryPine: Have a good time on the slopes.", "LINE GaryPine: Bye."},
       false},
      {true,
       0,
       {"LINE GaryPine: Hi.", "LINE GaryPine: Rate us?", "LINE GaryPine: Thanks!", "LINE GaryPine: Bye."},
       false},
      {true,
       1,
       {"LINE GaryPine: Hi.", "LINE GaryPine: Rate us?", "LINE GaryPine: Later then.", "LINE GaryPine: Bye."},
       true},
      {true,
       2,
       {"LINE GaryPine: Hi.", "LINE GaryPine: Rate us?", "LINE GaryPine: No worries.", "LINE GaryPine: Bye."},
       false},
  };
  for (const RorCase& c : cases) {
    StoryFixture f;
    f.progress->ratingOpen = c.ratingOpen;
    Begin(f, f.Event(lines));
    bool asked = false;
    // The limit turns an event that never ends into failed checks instead of a hang.
    for (int i = 0; i < 20000 && f.events->eventPlaying(); ++i) {
      // The question is looked for before the box, so the loop sends no screen taps while an
      // answer is due.
      if (f.events->ratingShown()) {
        asked = true;
        // The buttons wake a quarter of a second after they show.
        f.Step(20);
        if (c.answer == 0) f.events->RateGame();
        if (c.answer == 1) f.events->RateLater();
        if (c.answer == 2) f.events->RateNoThanks();
      } else if (f.BoxShown()) {
        // Tapping on every frame is fine: a tap completes a line or goes on from it, and one that
        // falls in the pause is dropped and followed by another.
        f.events->ScreenTapped();
      }
      f.Step();
    }
    EXPECT_EQ(asked, c.answer >= 0);
    EXPECT_EQ(f.Lines(), c.shown) << "answer " << c.answer;
    EXPECT_EQ(f.progress->ratingOpen, c.openAfter);
    if (c.answer >= 0) {
      // The default is the opposite of the expected value, so a preference that was never written
      // fails the check.
      EXPECT_EQ(PrefsX::GetBool("ratingOpen", !c.openAfter), c.openAfter);
    }
    // The rewrite stays in the list: the closed rating never asks again.
    if (!c.ratingOpen) {
      EXPECT_EQ(f.events->garyPineEvents[0].chatList[1], "Have a good time on the slopes.");
    }
  }
}

TEST(DialogueBoxTest, WhileTheReviewIsOpenTheOtherRatingAnswersDoNothing) {
  StoryFixture f;
  std::function<void()> closeReview;
  // The callback is kept instead of being called, which holds the review open until the test
  // closes it.
  f.events->openReview = [&](std::function<void()> done) { closeReview = std::move(done); };
  Begin(f, f.Event({"[Rat]Rate?", "[BR1]No.", "[BR2]Later.", "[BR3]Thanks."}));
  ASSERT_TRUE(f.StepUntil([&] { return f.events->ratingShown(); }));
  f.Step(20);
  f.events->RateGame();
  // Had either of these presses counted, the last line would be "Later." or "No." instead of
  // "Thanks.".
  f.events->RateLater();
  f.events->RateNoThanks();
  f.Step(10);
  EXPECT_TRUE(f.events->ratingShown());
  // The callback is set only if RateGame opened the review; calling an empty std::function would
  // throw.
  ASSERT_TRUE(closeReview);
  closeReview();
  ASSERT_TRUE(f.TapThrough());
  EXPECT_EQ(f.Lines().back(), "LINE GaryPine: Thanks.");
}

TEST(DialogueBoxTest, TheEndlessQuestionGoesOnWithNoAndLeavesTheRunWithYes) {
  for (const bool yes : {false, true}) {
    StoryFixture f;
    Begin(f, f.Event({"[End]Go there?", "Another time then."}));
    ASSERT_TRUE(f.StepUntil([&] { return f.events->endlessShown(); }));
    // With the question up there is no continue button; the event goes on through yes or no.
    EXPECT_FALSE(f.events->continueButton->activeSelf());
    f.Step(20);
    if (yes) {
      f.events->EndlessYes();
    } else {
      f.events->EndlessNo();
    }
    ASSERT_TRUE(f.TapThrough());
    if (yes) {
      EXPECT_EQ(f.Lines().size(), 1u);  // nothing further of the event
      EXPECT_FALSE(f.BoxShown());
    } else {
      EXPECT_EQ(f.Lines().back(), "LINE GaryPine: Another time then.");
    }
  }
}

struct BranchCase {
  bool firstDevIsVek;
  bool swipe;
  const char* branch;
};

TEST(DialogueBoxTest, TheDevelopersBranchFollowsWhoWasMetFirstAndHowThePlayerSteers) {
  // The steering order flips between the two developers: with Vek first, swiping is 1 and holding
  // 2; otherwise holding is 3 and swiping 4.
  for (const BranchCase& c : {BranchCase{true, true, "[BR1]"}, BranchCase{true, false, "[BR2]"},
                              BranchCase{false, false, "[BR3]"}, BranchCase{false, true, "[BR4]"}}) {
    StoryFixture f;
    f.progress->yourFirstDevIsVek = c.firstDevIsVek;
    f.gm->swipeMode = c.swipe;
    f.events->SetDevNameAndControlBranch();
    EXPECT_EQ(f.events->branch(), c.branch);
  }
}

TEST(DialogueBoxTest, TheFirstDeveloperEventRemembersTheControlsAndSpeaksTheirBranch) {
  for (const bool swipe : {true, false}) {
    StoryFixture f;
    // The lists are filled first, because the lines below overwrite parts of the first developer
    // event.
    f.FillLists();
    f.events->DeveloperEvents[0].altEnum = CharacterEnum::Jory;
    f.events->DeveloperEvents[0].chatList = {"[BR1]Vek flicks.",   "[BR2]Vek holds.", "[BR3]Orrin holds.",
                                             "[BR4]Orrin flicks.", "[Alt]Jory here.", "Both of us."};
    f.gm->currentLevel = 68;
    f.gm->swipeMode = swipe;
    ASSERT_TRUE(f.events->PlayEvent(false));
    // Swiping makes Vek the first developer met and holding makes it Orrin; the opposite default
    // again catches a value that was not stored.
    EXPECT_EQ(PrefsX::GetBool("yourFirstDevIsVek", !swipe), swipe);
    ASSERT_TRUE(f.TapThrough());
    const std::string dev = swipe ? "Vek" : "Orrin";
    // With swipe on, "[BR1]" is spoken and the other three branch lines are skipped. "[Alt]" hands
    // over to Jory for its own line only, so the last line returns to the developer.
    EXPECT_EQ(f.Lines(),
              (std::vector<std::string>{"LINE " + dev + ": " + (swipe ? "Vek flicks." : "Orrin holds."),
                                        "LINE Jory: Jory here.", "LINE " + dev + ": Both of us."}));
    EXPECT_EQ(f.events->branch(), "");  // cleared at the end of the event
  }
}

TEST(DialogueBoxTest, TheBackKeyTapsTheBoxOnlyWhileThePauseButtonIsHiddenAndTheGameRuns) {
  StoryFixture f;
  Begin(f, f.Event({"One line, typed slowly for the back key."}));
  f.Step(2);
  // Paused, the back key resumes the game and leaves the line alone.
  f.gm->pauseButton->SetActive(false);
  f.gm->paused = true;
  // A negative timer means the hold-off from an earlier press has run out, so this press counts.
  f.flow->backButtonTimer = -1.0f;
  f.flow->ManageBackButton();
  EXPECT_FALSE(f.gm->paused);
  f.Step();
  // Only three frames have passed, so the line is whole here only if the press had also tapped the
  // box.
  EXPECT_NE(f.Typed(), "One line, typed slowly for the back key.");
  // Resumed, the pause button is back; while the talk goes on it is hidden.
  f.gm->pauseButton->SetActive(false);
  f.flow->backButtonTimer = -1.0f;
  f.flow->ManageBackButton();
  f.Step();
  EXPECT_EQ(f.Typed(), "One line, typed slowly for the back key.");
  // A second press at once is held off, so two quick presses never skip a line.
  f.flow->ManageBackButton();
  // The timer was not reset before this press. Had it counted, it would have gone on from the
  // completed line, the event's last, and the box would be gone within these 0.6 s.
  f.Step(30);
  EXPECT_TRUE(f.BoxShown());
}

}  // namespace
}  // namespace fl

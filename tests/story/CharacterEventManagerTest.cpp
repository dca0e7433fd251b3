/*
 * Checks how a story event is picked for a run, played and ended. The manager reads the run, the
 * controls, the seen flags and the time since the last advert, keeps one candidate, then plays it
 * and gives the start back to the skier. The state is shared between the race, the progress, the
 * saved preferences and the manager, so each case builds a new fixture and sets its inputs before
 * it calls ChooseEvent or PlayEvent. Most events are then driven by taps or counted steps until
 * the talk or action is over.
 */
#include "story/CharacterEventManager.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "hazards/CorpseDeer.h"
#include "progress/PrefsX.h"
#include "story/StoryFixture.h"

namespace fl {
namespace {

// One row of the table: the state before the choice, then the expected event. A null list means
// that no event may be chosen, and the index is then not looked at.
struct TriggerCase {
  int run;
  bool swipe;
  int frontier;  // currentHighestLevel
  Mountain mountain;
  std::vector<std::pair<const char*, int>> seen;  // seen flags set before: array key, flag
  float secondsSinceAd;
  bool larryAlive;
  const char* list;  // expected: the list and index, or none
  int index;
};

// Lets a failing row name its run, controls and frontier instead of printing raw bytes.
std::ostream& operator<<(std::ostream& os, const TriggerCase& c) {
  return os << "run " << c.run << (c.swipe ? " swipe" : " hold") << " frontier " << c.frontier;
}

class TriggerTableTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerTableTest, TheRunTheControlsAndTheSeenFlagsChooseTheEvent) {
  const TriggerCase& c = GetParam();
  StoryFixture f;
  f.FillLists();
  f.gm->currentLevel = c.run;
  f.gm->swipeMode = c.swipe;
  f.mapSpawner->currentMountain = c.mountain;
  f.progress->currentHighestLevel = c.frontier;
  for (const auto& [key, flag] : c.seen) {
    // Any key other than the first two falls through to the Yeti flags, so a misspelt key in a row
    // would mark a Yeti event without an error.
    std::vector<bool>& flags = std::string(key) == "EPathMakerArray"   ? f.progress->EPathMakerArray
                               : std::string(key) == "EDeveloperArray" ? f.progress->EDeveloperArray
                                                                       : f.progress->EYetiArray;
    flags[static_cast<size_t>(flag)] = true;
  }
  f.events->SetSecondsSinceAd(c.secondsSinceAd);
  PrefsX::SetBool("LarryAlive", c.larryAlive);
  f.events->ChooseEvent();
  const std::optional<CharacterEvent>& chosen = f.events->candidate();
  if (c.list == nullptr) {
    // The message reads the optional only when the check fails, which is exactly when it holds a
    // value.
    EXPECT_FALSE(chosen.has_value()) << chosen->listName << " " << chosen->listIndex;
  } else {
    // Has to be an ASSERT: the lines below dereference the optional and must not run when it is
    // empty.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->listName, c.list);
    EXPECT_EQ(chosen->listIndex, c.index);
  }
}

constexpr Mountain S = Mountain::story;
// Some rows come in pairs around a limit. At run 500 an advert gap of 100 seconds gives nothing
// and 101 gives AdEvents 1. Run 41 gives AdEvents 1 after only 50 seconds at frontier 0, but at
// frontier 60 it needs the long gap. A run equal to the frontier still counts, as 108 and 585
// show, while run 22 at frontier 30 gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Runs, TriggerTableTest,
    ::testing::Values(
        TriggerCase{1, true, 0, S, {}, 50, true, "pathMakerEvents", 0},
        TriggerCase{2, true, 0, S, {}, 50, true, "pathMakerEvents", 1},
        TriggerCase{2, false, 0, S, {}, 50, true, "pathMakerEvents", 2},
        // Both variants of run 2 share flag 1.
        TriggerCase{2, false, 0, S, {{"EPathMakerArray", 1}}, 50, true, nullptr, 0},
        TriggerCase{2, true, 0, S, {{"EPathMakerArray", 1}}, 50, true, nullptr, 0},
        TriggerCase{3, true, 0, S, {{"EPathMakerArray", 1}}, 50, true, "pathMakerEvents", 3},
        TriggerCase{1, true, 0, S, {{"EPathMakerArray", 0}}, 50, true, nullptr, 0},
        TriggerCase{4, true, 0, S, {}, 50, true, "garyPineEvents", 0},
        TriggerCase{585, false, 585, S, {}, 50, true, "garyPineEvents", 8},
        TriggerCase{22, true, 0, S, {}, 50, true, "ChuckEvents", 0},
        TriggerCase{406, true, 0, S, {}, 50, true, "ChuckEvents", 4},
        TriggerCase{223, true, 0, S, {}, 50, true, "ChuckEvents", 6},
        TriggerCase{795, true, 0, S, {}, 50, true, "ChuckEvents", 12},
        TriggerCase{117, true, 0, S, {}, 50, true, "AngelaWolfeEvents", 4},
        TriggerCase{770, true, 0, S, {}, 50, true, "AngelaWolfeEvents", 10},
        TriggerCase{447, true, 0, S, {}, 50, true, "SerenityEvents", 4},
        TriggerCase{636, true, 0, S, {}, 50, true, "BarbaraEvents", 9},
        TriggerCase{351, true, 0, S, {}, 50, true, "BarbaraEvents", 4},
        TriggerCase{75, true, 0, S, {}, 50, true, "DeveloperEvents", 1},
        TriggerCase{75, true, 0, S, {{"EDeveloperArray", 1}}, 50, true, nullptr, 0},
        TriggerCase{624, true, 0, S, {}, 50, true, "BrianChanEvents", 4},
        TriggerCase{18, true, 0, S, {}, 50, true, "YetiEvents", 0},
        TriggerCase{87, true, 0, S, {}, 50, true, "YetiEvents", 10},
        TriggerCase{87, true, 0, S, {{"EYetiArray", 10}}, 50, true, nullptr, 0},
        TriggerCase{825, true, 0, S, {}, 50, true, "YetiEvents", 13},
        TriggerCase{6, true, 0, S, {}, 50, true, nullptr, 0},
        // Below the frontier no character comes; elsewhere on the mountain neither.
        TriggerCase{22, true, 30, S, {}, 50, true, nullptr, 0},
        TriggerCase{22, true, 0, Mountain::challenge, {}, 50, true, nullptr, 0},
        // The advice character's runs, and the billboard once he is gone and long enough has passed.
        TriggerCase{41, true, 0, S, {}, 50, true, "AdEvents", 1},
        TriggerCase{108, true, 108, S, {}, 50, true, "AdEvents", 1},
        TriggerCase{54, true, 0, S, {}, 50, false, nullptr, 0},
        TriggerCase{54, true, 0, S, {}, 401, false, "AdEvents", 0},
        TriggerCase{41, true, 60, S, {}, 50, true, nullptr, 0},
        TriggerCase{41, true, 60, S, {}, 101, true, "AdEvents", 1},
        TriggerCase{500, true, 0, S, {}, 101, true, "AdEvents", 1},
        TriggerCase{500, true, 0, S, {}, 100, true, nullptr, 0},
        TriggerCase{12, true, 0, Mountain::endless, {}, 500, true, nullptr, 0}));

TEST(CharacterEventManagerTest, TheLowestPriorityNumberWinsAndATieKeepsTheFirstOffered) {
  struct Case {
    std::vector<int> priorities;
    int winner;  // index in the order offered
  };
  // In the first case 3 replaces 5, the second 3 only equals it and is turned away, and 4 is
  // worse, so the event at index 1 stays. Three equal numbers leave index 0, and a falling row
  // ends with the last.
  for (const Case& c : {Case{{5, 3, 3, 4}, 1}, Case{{2, 2, 2}, 0}, Case{{9, 8, 7}, 2}, Case{{1}, 0}}) {
    StoryFixture f;
    for (size_t i = 0; i < c.priorities.size(); ++i) {
      CharacterEvent e;
      e.priority = c.priorities[i];
      // The index records the order of offering, so that events with equal priority can be told
      // apart.
      e.listIndex = static_cast<int>(i);
      f.events->CheckAndAddEvent(e);
    }
    ASSERT_TRUE(f.events->candidate().has_value());
    EXPECT_EQ(f.events->candidate()->listIndex, c.winner);
  }
}

TEST(CharacterEventManagerTest, OnASharedRunTheCheckOrderBreaksATieAndTheLoserIsNotKept) {
  // Chuck's run 22 with the advice character also due (long since the last advert).
  struct Case {
    int adPriority;
    const char* winner;
  };
  // The values straddle the tie: at 10 Chuck stays, at 11 he wins outright, and at 9 the advice
  // character takes the run.
  for (const Case& c : {Case{10, "ChuckEvents"}, Case{11, "ChuckEvents"}, Case{9, "AdEvents"}}) {
    StoryFixture f;
    f.FillLists();
    f.events->AdEvents[1].priority = c.adPriority;
    f.gm->currentLevel = 22;
    f.events->SetSecondsSinceAd(150.0f);
    f.events->ChooseEvent();
    ASSERT_TRUE(f.events->candidate().has_value());
    EXPECT_EQ(f.events->candidate()->listName, c.winner);
  }
  // Played, the winner is the only event of the run; the next run starts afresh.
  StoryFixture f;
  f.FillLists();
  f.gm->currentLevel = 22;
  f.events->SetSecondsSinceAd(150.0f);
  ASSERT_TRUE(f.events->PlayEvent(false));
  ASSERT_TRUE(f.TapThrough());
  EXPECT_EQ(f.said.front(), "EVENT ChuckEvents 0 start");
  EXPECT_EQ(f.said.back(), "EVENT ChuckEvents 0 end");
  EXPECT_EQ(f.events->currentEvent->listName, "ChuckEvents");
  f.gm->currentLevel = 23;
  // Without the short gap the advice character would still be due on run 23, and the run would not
  // be empty.
  f.events->SetSecondsSinceAd(50.0f);
  EXPECT_FALSE(f.events->PlayEvent(false));
  // A run with no event must also clear the last one, or the winner of run 22 would still be
  // reported here.
  EXPECT_FALSE(f.events->currentEvent.has_value());
}

TEST(CharacterEventManagerTest, TheEndlessOpeningIsSeenAsSoonAsItIsQueuedEvenWhenAnotherEventWins) {
  StoryFixture f;
  f.FillLists();
  f.events->AdEvents[1].priority = 1;  // the advice character beats Gary
  f.gm->currentLevel = 144;
  f.events->SetSecondsSinceAd(150.0f);
  EXPECT_FALSE(PrefsX::GetBool("seenEndlessUnlock", false));
  f.events->ChooseEvent();
  ASSERT_TRUE(f.events->candidate().has_value());
  EXPECT_EQ(f.events->candidate()->listName, "AdEvents");
  EXPECT_TRUE(PrefsX::GetBool("seenEndlessUnlock", false));
  // The run was never finished, and still Gary does not tell it again.
  f.events->SetSecondsSinceAd(50.0f);
  f.events->ChooseEvent();
  EXPECT_FALSE(f.events->candidate().has_value());
}

TEST(CharacterEventManagerTest, AnEventHoldsTheStartAndHandsTheRunBackAtItsEnd) {
  StoryFixture f;
  f.gm->currentLevel = 10;
  f.gm->currentGoalAttempts = 1;
  f.Event({"One.", "Two."});
  f.FillLists();
  // Run 10 picks this entry; its lines are replaced so that the exact talk can be compared below.
  f.events->garyPineEvents[3].chatList = {"One.", "Two."};
  ASSERT_TRUE(f.events->PlayEvent(false));
  f.Step();
  EXPECT_FALSE(f.player->canStart);
  EXPECT_TRUE(f.player->cantReallyStart);
  ASSERT_TRUE(f.TapThrough());
  EXPECT_TRUE(f.player->canStart);
  EXPECT_FALSE(f.player->cantReallyStart);
  EXPECT_EQ(f.Lines(), (std::vector<std::string>{"LINE GaryPine: One.", "LINE GaryPine: Two."}));
  EXPECT_NE(std::find(f.endPanelTriggers.begin(), f.endPanelTriggers.end(), "ConversationComplete"),
            f.endPanelTriggers.end());
}

TEST(CharacterEventManagerTest, AtTheGravestoneTheEndOfAnEventNeitherFreesTheStartNorCompletesTheTalk) {
  StoryFixture f;
  f.gm->currentLevel = 10;
  f.events->isGravestoneMoment = true;
  // The tag in brackets selects the speaker and is not part of the spoken line, as the last check
  // shows.
  const CharacterEvent e = f.Event({"[Rip]Here lies a skier."});
  // Starts the sequence directly, so neither the choice of event nor its priority plays a part.
  f.events->StartSequence(f.events->CharacterEventSequence(e));
  f.Step();
  ASSERT_TRUE(f.StepUntil([&] { return f.BoxShown(); }));
  f.events->ScreenTapped();
  f.Step(2);
  f.events->ScreenTapped();
  ASSERT_TRUE(f.StepUntil([&] { return !f.BoxShown(); }));
  // Waits 2.4 seconds after the box has gone, so the checks below do not pass merely because the
  // sequence had not reached its end.
  f.Step(120);
  EXPECT_FALSE(f.player->canStart);
  EXPECT_TRUE(f.player->cantReallyStart);
  EXPECT_EQ(std::count(f.endPanelTriggers.begin(), f.endPanelTriggers.end(), "ConversationComplete"), 0);
  EXPECT_EQ(f.Lines(), (std::vector<std::string>{"LINE Gravestone: Here lies a skier."}));
}

TEST(CharacterEventManagerTest, TheStormOfTheStoryGrowsOverItsRunsAndEndsInADrizzle) {
  struct Case {
    int run;
    float size;
  };
  // The size grows in a straight line from 0.01 at run 353 to 1 at run 372, 19 runs later. Run 362
  // is 9 runs in, so it gets 0.01 + 0.99 * 9 / 19, about 0.479. Run 373 falls back to 0.01 and 374
  // to nothing.
  for (const Case& c : {Case{352, 0.0f}, Case{353, 0.01f}, Case{362, 0.01f + 0.99f * 9.0f / 19.0f},
                        Case{372, 1.0f}, Case{373, 0.01f}, Case{374, 0.0f}}) {
    StoryFixture f;
    f.gm->currentLevel = c.run;
    f.progress->currentHighestLevel = 1000;  // nothing else happens
    // The result is ignored: the storm is set by this call even when no event plays.
    f.events->PlayEvent(false);
    EXPECT_NEAR(f.player->stormSize, c.size, 1e-5f) << "run " << c.run;
  }
}

// The offset is measured from the skier and is only read when the carcass is expected to move.
struct YetiCase {
  int number;
  bool carcass;
  glm::vec2 offset;
  bool roar;
};

TEST(CharacterEventManagerTest, EachYetiEventDoesItsOwnActionThenHandsTheRunBack) {
  const YetiCase cases[] = {
      {0, false, {}, true},        {9, false, {}, true},       {1, false, {}, false},
      {4, false, {}, false},       {5, true, {3, -70}, false}, {6, true, {3, -42}, false},
      {7, true, {6, -40}, true},   {8, true, {3, -60}, true},  {10, true, {6, -30}, true},
      {11, true, {20, -41}, true}, {12, true, {2, -53}, true}, {13, true, {18, -89}, true},
      {14, false, {}, false},      {20, false, {}, false}};
  for (const YetiCase& c : cases) {
    StoryFixture f;
    CorpseDeer& corpse = f.engine.scene().CreateObject("carcass").AddComponent<CorpseDeer>();
    // Parked far from each expected spot, so a carcass that was not moved is easy to tell from one
    // that was.
    corpse.transform().SetPosition({100.0f, 100.0f, 0.0f});
    f.PutSkier(4.0f, -20.0f);
    f.FillLists();
    // Run 18 picks the first Yeti entry, so changing that entry's number sends each action through
    // the same run.
    f.events->YetiEvents[0].eventNumber = c.number;
    f.gm->currentLevel = 18;
    ASSERT_TRUE(f.events->PlayEvent(false));
    int frames = 0;
    ASSERT_TRUE(f.StepUntil([&] {
      // Counts the checks of the condition, which stand in for the steps the event lasted.
      ++frames;
      return !f.events->eventPlaying();
    }));
    EXPECT_TRUE(f.player->canStart) << c.number;
    const glm::vec3 at = corpse.transform().position();
    if (c.carcass) {
      // With the skier at (4, -20), event 5 and its offset (3, -70) put the carcass at (7, -90).
      EXPECT_NEAR(at.x, 4.0f + c.offset.x, 1e-4f) << c.number;
      EXPECT_NEAR(at.y, -20.0f + c.offset.y, 1e-4f) << c.number;
    } else {
      EXPECT_EQ(at.x, 100.0f) << c.number;
    }
    // The roar takes its 2.8 seconds (a second before, the roar, and the quiet after), 140 steps.
    // The helicopter's crossing is waited for too.
    const bool crossing = c.number >= 1 && c.number <= 4;
    if (c.roar) {
      EXPECT_GE(frames, 140) << c.number;
    } else if (crossing) {
      // Only a lower bound, as the length of the crossing is not fixed here. Events with neither
      // roar nor crossing, such as 5 or 14, must end in fewer than 10 checks.
      EXPECT_GE(frames, 10) << c.number;
    } else {
      EXPECT_LT(frames, 10) << c.number;
    }
  }
}

}  // namespace
}  // namespace fl

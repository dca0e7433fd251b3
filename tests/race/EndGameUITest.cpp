// The end panel's money count-up: from the balance before the run's reward to the saved balance.

#include "race/EndGameUI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "race/GM.h"
#include "race/RaceScene.h"

namespace fl {
namespace {

// Row of the level table that the fixture marks as hard; its rewards are five times those of a
// plain run.
constexpr int HARD_RUN = 20;

class EndGameUITest : public ::testing::Test {
 protected:
  // The references point into r, which is declared before them and is therefore built first.
  EndGameUITest() : gm(*r.gm), progress(*r.progress) {
    Scene& s = r.engine.scene();
    panel = &gm.endRunAnimator->gameObject();
    // The component sits on the same object as the end panel's animator, whose animation events it
    // takes.
    ui = &panel->AddComponent<EndGameUI>();
    ui->rewardMoney = &s.CreateObject("reward money").AddComponent<Animator>();
    ui->goldMoney = &s.CreateObject("gold money").AddComponent<Animator>();
    for (Animator* a : {ui->rewardMoney, ui->goldMoney}) {
      // Stands in for the pop animations: each trigger only notes which of the two animators was
      // asked to play.
      a->OnTrigger("AddMoney", [this, a](Animator&) -> Sequence {
        pops.push_back(a == ui->rewardMoney ? "coin" : "gold");
        co_return;
      });
    }
    LevelLoader* levels = LevelLoader::Instance();
    levels->levelDetails.assign(100, LevelLoader::Row{});
    levels->levelDetails[HARD_RUN][LevelLoader::IS_HARD] = 1.0f;
    r.Step();
  }

  // The goal is set after StartGM and the time after StartRace, so the test's own numbers are the
  // ones in place when FinishRace judges the run.
  void Finish(int level, float time, float goal) {
    gm.StartGM(level, false);
    gm.timeRequired = goal;
    gm.StartRace();
    gm.raceTime = time;
    gm.FinishRace();
  }

  // What the panel's animation does: a coin at a time, then the gold reward's landing.
  void CountUp(bool gold) {
    // The number of coins is read once, before the first event, so the loop does not depend on how
    // the count changes while it runs.
    const int coins = EndGameUI::CoinsToCount();
    for (int i = 0; i < coins; ++i) gm.endRunAnimator->FireEvent("AddMoney");
    if (gold) gm.endRunAnimator->FireEvent("GoldMoney");
  }

  RaceScene r;
  GM& gm;
  ProgressManager& progress;
  SceneObject* panel = nullptr;
  EndGameUI* ui = nullptr;
  std::vector<std::string> pops;
};

TEST_F(EndGameUITest, TheCountRunsFromTheBalanceBeforeTheRewardToTheSavedOne) {
  struct Case {
    const char* name;
    int run;
    float time;  // against a goal of 40
    bool completedBefore, goldBefore;
    int coins;  // AddMoney events the reward takes
    int paid;
  };
  // A first completion is worth one coin and a first gold five, so both together take six. On a
  // hard run each coin carries 5, so the same six pay 30.
  const Case cases[] = {
      {"first completion", 30, 45.0f, false, false, 1, 1},
      {"first completion at gold", 31, 35.0f, false, false, 6, 6},
      {"first gold", 32, 35.0f, true, false, 5, 5},
      {"nothing new", 33, 35.0f, true, true, 0, 0},
      {"hard, first completion at gold", HARD_RUN, 35.0f, false, false, 6, 30},
      {"hard, first gold", HARD_RUN, 35.0f, true, false, 5, 25},
  };
  progress.GetMoney(37);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A run counts as completed when it lies below currentHighestLevel: 31 means that run 30 is
    // done, 30 that it is still the next one.
    progress.currentHighestLevel = c.completedBefore ? c.run + 1 : c.run;
    progress.APlusArray[c.run] = c.goldBefore;
    // The balance carries over from case to case: 37, 38, 44, 49, 49, 79, 104.
    const int before = progress.currency;
    Finish(c.run, c.time, 40.0f);
    ASSERT_EQ(progress.currency, before + c.paid) << "the run's reward is saved at the finish";
    EXPECT_EQ(gm.preRewardMoney, before);
    EXPECT_EQ(gm.moneyText->text, "$" + std::to_string(before)) << "the count starts from the old balance";
    EXPECT_EQ(EndGameUI::CoinsToCount(), c.coins);

    pops.clear();
    std::vector<std::string> shown;
    for (int i = 0; i < c.coins; ++i) {
      gm.endRunAnimator->FireEvent("AddMoney");
      shown.push_back(gm.moneyText->text);
    }
    // With no coins to count, the text must already show the saved balance at this point.
    EXPECT_EQ(gm.moneyText->text, "$" + std::to_string(progress.currency))
        << "ends exactly on the saved balance";
    // A single coin is both first and last, which the check above covers. In the first hard case
    // the count goes from $49 to $54 and ends on $79.
    if (c.coins > 1) {
      const int step = c.run == HARD_RUN ? 5 : 1;
      EXPECT_EQ(shown.front(), "$" + std::to_string(before + step));
    }
    EXPECT_EQ(pops, std::vector<std::string>(static_cast<size_t>(c.coins), "coin"));
    gm.RetryLevel();
    progress.APlusArray[c.run] = false;
  }
}

TEST_F(EndGameUITest, TheGoldRewardLandsOnTheSavedBalance) {
  progress.currentHighestLevel = 40;
  Finish(40, 35.0f, 40.0f);
  CountUp(true);
  EXPECT_EQ(gm.moneyText->text, "$6");
  EXPECT_EQ(pops.back(), "gold");

  // The saved balance wins even if something else changed it meanwhile.
  progress.GetMoney(50);
  // The event shows the saved balance, 6 + 50, and does not add the gold reward a second time.
  gm.endRunAnimator->FireEvent("GoldMoney");
  EXPECT_EQ(gm.moneyText->text, "$56");
}

TEST_F(EndGameUITest, APanelLeavingForARetryOrTheNextRunCountsNothing) {
  progress.currentHighestLevel = 40;
  Finish(40, 35.0f, 40.0f);
  // Six coins are still waiting here, which gives the zero after the retry its meaning.
  ASSERT_EQ(EndGameUI::CoinsToCount(), 6);
  gm.RetryLevel();
  EXPECT_TRUE(gm.blockShopButtonAppearing);
  EXPECT_EQ(EndGameUI::CoinsToCount(), 0);
  // Read after the retry, so that only a change made by the two late events would fail the test.
  const std::string before = gm.moneyText->text;
  gm.endRunAnimator->FireEvent("AddMoney");
  gm.endRunAnimator->FireEvent("GoldMoney");
  EXPECT_EQ(gm.moneyText->text, before);
  EXPECT_TRUE(pops.empty());
}

TEST_F(EndGameUITest, ThePanelsSoundEventsAreTaken) {
  LogCapture log;
  gm.endRunAnimator->FireEvent("FinishGoldSound");
  gm.endRunAnimator->FireEvent("DiamondSound");
  EXPECT_FALSE(log.Contains("nothing takes the animation event"));
}

}  // namespace
}  // namespace fl

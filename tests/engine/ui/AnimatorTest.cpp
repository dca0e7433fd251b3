/*
 * Checks that an animator plays coroutine clips when triggers or bools are set, and that events
 * fired by a clip reach a method on another component of the same object. The fixture builds one
 * panel with two clips and runs a zero-length frame; the tests then set parameters and step time
 * by hand. A clip's code up to its first wait runs inside the call that starts it, so many checks
 * follow a setter with no frame between.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

// The end panel's results: a coin counted each time its animation says so.
class Results : public Component {
 public:
  // FireEvent reaches AddMoney through this string, so it must match the name the clip fires.
  Results() { RegisterInvokable<&Results::AddMoney>("AddMoney"); }
  void AddMoney() { ++coins; }
  int coins = 0;
};

// A panel that slides in over half a second and counts three coins on the way.
Sequence SlideIn(Animator& a) {
  // The steps put y at 80, 60, 40, 20 and 0, and the event fires at i = 0, 2 and 4, which makes
  // three coins. The wait after the last step keeps the clip playing 0.1 s longer.
  for (int i = 0; i < 5; ++i) {
    a.transform().SetLocalPosition({0.0f, 100.0f - 20.0f * (i + 1), 0.0f});
    if (i % 2 == 0) a.FireEvent("AddMoney");
    co_await WaitForSeconds(0.1f);
  }
}

// With no wait in it, this clip finishes inside SetTrigger. The co_return is what makes the
// function a coroutine.
Sequence Hide(Animator& a) {
  a.transform().SetLocalPosition({0.0f, -500.0f, 0.0f});
  co_return;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    panel = &engine.scene().CreateObject("End Panel");
    animator = &panel->AddComponent<Animator>();
    results = &panel->AddComponent<Results>();
    animator->OnTrigger("Finish", SlideIn);
    animator->OnTrigger("Retry", Hide);
    engine.Frame(0.0f);
  }
  float Y() const { return panel->transform().localPosition().y; }
  // Frames of 0.04 s: the clip's 0.1 s waits end on the third frame after they begin.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.04f);
  }
  Engine engine;
  SceneObject* panel = nullptr;
  Animator* animator = nullptr;
  Results* results = nullptr;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipWhoseEventsCallTheGame) {
  animator->SetTrigger("Finish");
  EXPECT_EQ(animator->playing(), "Finish");
  EXPECT_FALSE(animator->GetTrigger("Finish"));  // used up by playing
  EXPECT_FLOAT_EQ(Y(), 80.0f);                   // the first step runs at once
  EXPECT_EQ(results->coins, 1);
  // Six frames end two waits, so i = 1 and i = 2 have run: y is 40 and the second coin is in.
  Run(6);
  EXPECT_FLOAT_EQ(Y(), 40.0f);
  EXPECT_EQ(results->coins, 2);
  // Five waits of three frames take 15 frames, so after 18 in all the clip has ended.
  Run(12);
  EXPECT_FLOAT_EQ(Y(), 0.0f);
  EXPECT_EQ(results->coins, 3);
  EXPECT_EQ(animator->playing(), "");
}

TEST_F(AnimatorTest, ANewClipReplacesThePlayingOne) {
  animator->SetTrigger("Finish");
  // One wait has ended, so the slide is replaced before i = 2 can count a second coin.
  Run(3);
  EXPECT_FLOAT_EQ(Y(), 60.0f);
  animator->SetTrigger("Retry");
  EXPECT_FLOAT_EQ(Y(), -500.0f);
  Run(25);
  EXPECT_FLOAT_EQ(Y(), -500.0f);  // the slide no longer moves it
  EXPECT_EQ(results->coins, 1);
}

TEST_F(AnimatorTest, TriggersWaitWhileTheAnimatorIsOffOrHasNoClip) {
  panel->SetActive(false);
  animator->SetTrigger("Finish");
  EXPECT_TRUE(animator->GetTrigger("Finish"));
  EXPECT_EQ(results->coins, 0);
  // The waiting trigger is taken up by the activation itself; no frame runs before the checks.
  panel->SetActive(true);
  EXPECT_EQ(animator->playing(), "Finish");
  EXPECT_EQ(results->coins, 1);

  animator->SetTrigger("NextConversation");  // nothing registered
  EXPECT_TRUE(animator->GetTrigger("NextConversation"));
  animator->ResetTrigger("NextConversation");
  EXPECT_FALSE(animator->GetTrigger("NextConversation"));
}

TEST_F(AnimatorTest, BoolsPlayOnAChangeAndFloatsApplyEachChange) {
  std::vector<bool> played;
  animator->OnBool("OnScreen", [&](Animator&, bool on) -> Sequence {
    played.push_back(on);
    co_return;
  });
  std::vector<float> applied;
  animator->OnFloat("time", [&](Animator&, float t) { applied.push_back(t); });

  EXPECT_FALSE(animator->GetBool("OnScreen"));
  animator->SetBool("OnScreen", true);
  // Setting the value it already has is no change, so the clip is not played a second time.
  animator->SetBool("OnScreen", true);
  animator->SetBool("OnScreen", false);
  EXPECT_EQ(played, (std::vector<bool>{true, false}));
  EXPECT_FALSE(animator->GetBool("OnScreen"));

  animator->SetFloat("time", 10.0f);
  animator->SetFloat("time", 10.0f);
  animator->SetFloat("time", 2.5f);
  EXPECT_EQ(applied, (std::vector<float>{10.0f, 2.5f}));
  EXPECT_FLOAT_EQ(animator->GetFloat("time"), 2.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

TEST_F(AnimatorTest, AnEventNothingTakesIsLogged) {
  LogCapture capture;
  animator->FireEvent("DiamondSound");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "DiamondSound"));
  EXPECT_EQ(results->coins, 0);
}

TEST_F(AnimatorTest, ACopyOfATemplateAnimatesItsOwnObject) {
  SceneObject& copy = engine.scene().Instantiate(*panel);
  Animator* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  engine.Frame(0.0f);
  // The clips take the Animator as an argument instead of capturing one, so the same registered
  // function moves whichever object plays it.
  copied->SetTrigger("Retry");
  EXPECT_FLOAT_EQ(copy.transform().localPosition().y, -500.0f);
  EXPECT_FLOAT_EQ(Y(), 0.0f);
}

}  // namespace
}  // namespace fl

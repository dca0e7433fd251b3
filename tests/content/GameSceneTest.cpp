// The authored scene: every part the race, the skier and the camera read is filled in, every manager
// the race calls is there, the bars frame the view on their own layer, the run's card lets a flick
// through, and the interface's animations play what their names say.
#include "content/GameScene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/CameraRig.h"
#include "content/InterfaceClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ProgressManager.h"
#include "race/EndGameUI.h"
#include "race/FlagIndicator.h"
#include "race/GM.h"
#include "race/LevelInfo.h"
#include "race/NextButton.h"
#include "race/Pole.h"
#include "session/RaceSession.h"
#include "skier/HatRenderer.h"
#include "skier/Player.h"
#include "world/GameLayers.h"
#include "world/ScrollingBackground.h"

namespace fl {
namespace {

// Test fixture that runs a whole race session without a window. Each test gets a newly authored
// scene, steps it with Run, and then reads the scene's parts directly or fires the animators'
// triggers as the race would.
class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen is sized before the session exists, so whatever reads it while the scene is
    // authored sees 540 by 960. This is why the session is created here and not as an initialised
    // member.
    Screen::Set(540, 960);
    session = std::make_unique<RaceSession>(RaceSessionOptions{}, &renderer);
    // A session that failed to start ends the test here, before game() is used.
    ASSERT_TRUE(session->ok());
  }
  GameScene& game() { return session->game(); }
  // Frames of 1/60 s with nobody playing.
  void Run(int frames) {
    // Advances by whole fixed steps, so a count of 60 is one second and the results do not depend
    // on the machine's speed.
    for (int i = 0; i < frames; ++i) session->Frame(RaceSession::FRAME_SECONDS);
  }
  // Where a widget's centre is on the screen.
  static glm::vec2 ScreenCentre(const SceneObject& o) {
    // The object must have a RectTransform, since the result is used without a check.
    return o.GetComponent<RectTransform>()->WorldRect().center();
  }

  // The session keeps to this renderer by pointer, so the renderer is declared before it. Members
  // are destroyed in reverse order, which ends the session first.
  Renderer renderer{Renderer::Mode::Headless};
  LogCapture capture;
  std::unique_ptr<RaceSession> session;
};

// A null transform counts as not being under the root, so a missing part gives a failed
// expectation and not a crash.
bool UnderGameRoot(const GameScene& g, const Transform* t) {
  return t != nullptr && t->IsChildOf(g.gameRoot->transform());
}

TEST_F(GameSceneTest, EveryPartTheSkierRaceAndCameraReadIsAuthored) {
  Player& p = *game().player;
  // Each part is reduced to its transform so that one loop can check them all. The conditionals
  // keep a missing component as null, which the loop reports by name, where taking its transform
  // would crash.
  const std::vector<std::pair<const char*, const Transform*>> skier = {
      {"skis", p.skis},
      {"leftSki", p.leftSki},
      {"rightSki", p.rightSki},
      {"body", p.body},
      {"leftArm", p.leftArm},
      {"leftArmOffset", p.leftArmOffset},
      {"rightArm", p.rightArm},
      {"rightArmOffset", p.rightArmOffset},
      {"leftArmHand", p.leftArmHand},
      {"rightArmHand", p.rightArmHand},
      {"leftArmPole", p.leftArmPole},
      {"rightArmPole", p.rightArmPole},
      {"leftFoot", p.leftFoot ? &p.leftFoot->transform() : nullptr},
      {"rightFoot", p.rightFoot ? &p.rightFoot->transform() : nullptr},
      {"leftSkiSprite", p.leftSkiSprite ? &p.leftSkiSprite->transform() : nullptr},
      {"rightSkiSprite", p.rightSkiSprite ? &p.rightSkiSprite->transform() : nullptr},
      {"bodyRenderer", p.bodyRenderer ? &p.bodyRenderer->transform() : nullptr},
      {"hatRenderer", p.hatRenderer ? &p.hatRenderer->transform() : nullptr},
      {"shadow", p.shadow},
      {"cameraTarget", p.cameraTarget},
      {"skiCollider", p.skiCollider ? &p.skiCollider->transform() : nullptr},
      {"leftSkiParticles", p.leftSkiParticles ? &p.leftSkiParticles->transform() : nullptr},
      {"rightSkiParticles", p.rightSkiParticles ? &p.rightSkiParticles->transform() : nullptr},
      {"skidParticles", p.skidParticles ? &p.skidParticles->transform() : nullptr},
      {"landingParticles", p.landingParticles ? &p.landingParticles->transform() : nullptr},
      {"stormRain", p.stormRain ? &p.stormRain->transform() : nullptr},
      {"bloodPool", p.bloodPool ? &p.bloodPool->transform() : nullptr},
  };
  // The first missing part ends the test, because the next line and the checks after the loop
  // dereference these pointers. A component may sit on the skier's own object, hence the
  // comparison with the skier's transform beside the child test.
  for (const auto& [name, t] : skier) {
    ASSERT_NE(t, nullptr) << name;
    EXPECT_TRUE(t == &p.transform() || t->IsChildOf(p.transform())) << name << " is the skier's own part";
  }
  ASSERT_NE(p.trailTemplate, nullptr);
  EXPECT_TRUE(p.trailTemplate->isTemplate());
  ASSERT_NE(p.flashAnimator, nullptr);
  EXPECT_GT(p.acceleration, 0.0f);
  EXPECT_EQ(p.skiCollider->gameObject().layer, GameLayers::Player());
  EXPECT_FALSE(p.bloodPool->activeSelf()) << "the blood pool waits for a crash";

  GM& gm = *game().gm;
  // The entries are of many types, so they are held as their common base and only checked for
  // being set.
  const std::vector<std::pair<const char*, const Object*>> race = {
      {"timer", gm.timer},
      {"timerAnimator", gm.timerAnimator},
      {"TimerModifierAnimator", gm.TimerModifierAnimator},
      {"extensionDistanceHud", gm.extensionDistanceHud},
      {"pausePanel", gm.pausePanel},
      {"pauseButton", gm.pauseButton},
      {"pauseImage", gm.pauseImage},
      {"endRunPanel", gm.endRunPanel},
      {"endRunAnimator", gm.endRunAnimator},
      {"endDailyPanel", gm.endDailyPanel},
      {"endRunPanelTutorial", gm.endRunPanelTutorial},
      {"options", gm.options},
      {"skipButton", gm.skipButton},
      {"freeSkip", gm.freeSkip},
      {"regularReward", gm.regularReward},
      {"goldReward", gm.goldReward},
      {"levelInfo", gm.levelInfo},
      {"nextButton", gm.nextButton},
      {"moneyText", gm.moneyText},
      {"goldIcon", gm.goldIcon},
      {"endPanelBest", gm.endPanelBest},
      {"endPanelComplete", gm.endPanelComplete},
      {"endPanelTimer", gm.endPanelTimer},
      {"skippedRemainingText", gm.skippedRemainingText},
      {"endPanelLine1", gm.endPanelLine1},
      {"endPanelReward", gm.endPanelReward},
      {"endPanelGoldReward", gm.endPanelGoldReward},
      {"endPanelLevelNumber", gm.endPanelLevelNumber},
      {"rewardEndlessBestText", gm.rewardEndlessBestText},
      {"goldTargetIcon", gm.goldTargetIcon},
      {"challenge1Icon", gm.challenge1Icon},
      {"endPanelImage", gm.endPanelImage},
      {"endPanelBannerImage", gm.endPanelBannerImage},
      {"endPanelRankBarBacking", gm.endPanelRankBarBacking},
      {"rankFill", gm.rankFill},
      {"rankText", gm.rankText},
      {"rankUpRoot", gm.rankUpRoot},
      {"leaderboardButton", gm.leaderboardButton},
      {"handTutorial", gm.handTutorial},
      {"thumbTutorial", gm.thumbTutorial},
      {"tutorialText", gm.tutorialText},
      {"tutorialMistake", gm.tutorialMistake},
      {"tutorialMistakeText", gm.tutorialMistakeText},
      {"flagIndicator", gm.flagIndicator},
  };
  // These are expectations rather than assertions, so one run lists every missing part.
  for (const auto& [name, o] : race) EXPECT_NE(o, nullptr) << name;
  EXPECT_NE(gm.pauseIcon, nullptr);
  EXPECT_NE(gm.backIcon, nullptr);
  EXPECT_NE(gm.pauseIcon, gm.backIcon);
  // The results' icons by mountain: four different pictures.
  const std::vector<GM::SpriteRef> nodes = {gm.regularNode, gm.hardNode, gm.challengeNode, gm.extensionNode};
  // The inner loop stops below i, so each pair is compared once: four icons make six comparisons.
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_NE(nodes[i], nullptr) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(nodes[i], nodes[j]) << i << " " << j;
  }
  // The count-up's receiver sits on the panel, where its animation's events land.
  auto* endGame = gm.endRunPanel->GetComponent<EndGameUI>();
  ASSERT_NE(endGame, nullptr);
  EXPECT_NE(endGame->rewardMoney, nullptr);
  EXPECT_NE(endGame->goldMoney, nullptr);
  // The time-change label is on the animator's own object.
  EXPECT_NE(gm.TimerModifierText(), nullptr);

  CameraRig& rig = *game().rig;
  // The rig must follow the target that belongs to this skier, not merely have some target.
  EXPECT_EQ(rig.target, p.cameraTarget);
  ASSERT_NE(rig.mCamera, nullptr);
  EXPECT_EQ(Camera::main(), rig.mCamera);
  EXPECT_FLOAT_EQ(rig.mCamera->orthographicSize, GameScene::ZOOM);
  ASSERT_NE(rig.shakeAnchor, nullptr);
  // The camera hangs below the shake anchor, so moving the anchor moves the view, while the snow
  // is kept outside it.
  EXPECT_TRUE(rig.mCamera->transform().IsChildOf(*rig.shakeAnchor));
  EXPECT_NE(rig.bg, nullptr);
  EXPECT_FALSE(rig.bg->transform().IsChildOf(*rig.shakeAnchor)) << "the snow does not tremble with a shake";
  EXPECT_EQ(rig.offset, GameScene::CAMERA_OFFSET);
  EXPECT_TRUE(UnderGameRoot(game(), &rig.transform()));
}

TEST_F(GameSceneTest, EveryManagerTheRaceCallsIsInTheScene) {
  // Setting up the run, and a few seconds of it, find every manager they call.
  Run(120);
  // The capture was made before the session, so this also covers messages logged while the scene
  // was being set up. Each offending line is printed, which names the manager that is absent.
  for (const LogLine& line : capture.lines())
    EXPECT_EQ(line.text.find("is needed in the scene"), std::string::npos) << line.text;
}

TEST_F(GameSceneTest, TheScreenEdgeBarsFrameTheViewForTheArrowAndTouchNothing) {
  Run(2);
  CameraRig& rig = *game().rig;
  const int edge = GameLayers::ScreenEdge();
  for (SceneObject* bar : {rig.screenEdgeLeft, rig.screenEdgeRight, rig.screenEdgeBottom}) {
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->layer, edge);
    EXPECT_NE(bar->GetComponent<BoxCollider2D>(), nullptr);
    // A bar below the anchor would move with a shake and shift the frame that the rays are
    // measured against.
    EXPECT_FALSE(bar->transform().IsChildOf(*rig.shakeAnchor));
  }
  // Bars never report contacts, so the skier brushing one is nothing.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(edge, GameLayers::Player()));
  // A ray from the middle of the view toward a gate far to the left stops at the left bar.
  glm::vec2 centre(rig.mCamera->transform().position());
  // The mask limits the ray to the bars' layer, so nothing else on the slope can stop it. The
  // length of 1000 only has to reach past the edge of the view.
  RaycastHit2D hit = Physics2D::Raycast(centre, {-1.0f, 0.0f}, 1000.0f, Layers::GetMask("ScreenEdge"));
  ASSERT_TRUE(hit);
  // The bar must stand at the view's edge, give or take 0.6 units. With the centre at x 0 and a
  // half width of 3, a hit from -3.6 to -2.4 passes.
  EXPECT_NEAR(hit.point.x, centre.x - rig.mCamera->halfExtents().x, 0.6f);
}

TEST_F(GameSceneTest, TheRunCardLetsTheFirstFlickThroughButItsButtonsCatch) {
  Run(60);
  GM& gm = *game().gm;
  // The card has to be up for the next checks to mean anything, since a hidden card would let
  // every touch through.
  ASSERT_TRUE(gm.endRunPanel->activeInHierarchy()) << "run 11 opens on its card";
  EventSystem* events = EventSystem::current();
  ASSERT_NE(events, nullptr);
  // Null means no graphic caught the touch, which leaves the flick to the game.
  EXPECT_EQ(events->Raycast(ScreenCentre(*gm.endRunPanel)), nullptr);
  // Two more points on the middle line, at (270, 595) and (270, 288) on this screen, so that the
  // card is probed at more than its centre.
  EXPECT_EQ(events->Raycast({Screen::width() * 0.5f, Screen::height() * 0.62f}), nullptr);
  EXPECT_EQ(events->Raycast({Screen::width() * 0.5f, Screen::height() * 0.3f}), nullptr);
  // This also proves that the raycast can find something. Without it, the null results above would
  // pass even if no graphic were ever hit.
  Graphic* pause = events->Raycast(ScreenCentre(*gm.pauseButton));
  ASSERT_NE(pause, nullptr);
  // The graphic hit may be the button's own or one on a child of it, and both count.
  EXPECT_TRUE(pause->transform().IsChildOf(gm.pauseButton->transform()) ||
              &pause->gameObject() == gm.pauseButton);
}

TEST_F(GameSceneTest, TheRunCardIsAsTallAsWhatItShows) {
  Run(60);
  GM& gm = *game().gm;
  // Found by its name under the panel, so renaming that object means changing this test.
  Transform* backing = gm.endRunPanel->transform().Find("Backing");
  ASSERT_NE(backing, nullptr);
  // Reads the rectangle anew on each call, because the card is resized between the measurements.
  auto height = [&] { return backing->gameObject().GetComponent<RectTransform>()->rect().height; };
  // Before the start: the run and its goal only.
  const float before = height();
  EXPECT_GT(before, 150.0f);
  EXPECT_LT(before, 350.0f);
  // The results fill it in, and the retry and map buttons come: the card reaches down to them.
  gm.endPanelTimer->text = "23.47";
  // The trigger is fired directly, without running a race, so the height depends only on what the
  // card is told to show.
  gm.endRunAnimator->SetTrigger("Finish");
  Run(60);
  const float results = height();
  EXPECT_GT(results, before + 150.0f);
  gm.options->SetActive(true);
  // One frame must be enough for the card to grow around the buttons.
  Run(1);
  EXPECT_GT(height(), results);
  // Another try puts the results away.
  gm.options->SetActive(false);
  // The buttons are switched off by hand first, as they were switched on by hand above, and then
  // the trigger puts the results away.
  gm.endRunAnimator->SetTrigger("Retry");
  Run(30);
  // The height must return to its first value exactly, so repeated tries cannot make the card
  // creep taller.
  EXPECT_FLOAT_EQ(height(), before);
}

TEST_F(GameSceneTest, TheRewardPillsShowWhatIsEarnedNowBrightAndWhatWasEarnedBeforeFaint) {
  Run(60);
  GM& gm = *game().gm;
  // The rows the results show: each pill's experience label sits on its row.
  SceneObject& regular = gm.endPanelReward->transform().parent()->gameObject();
  SceneObject& gold = gm.endPanelGoldReward->transform().parent()->gameObject();
  // The faintness is set on the row's group, so the whole pill fades together.
  auto alpha = [](SceneObject& row) { return row.GetComponent<CanvasGroup>()->alpha; };
  // One reward trigger and what the two pills should then look like. The alpha values are compared
  // only for a pill that is shown, so the zeros of hidden pills are placeholders.
  struct Case {
    const char* reward;
    bool regularShown, goldShown;
    float regularAlpha, goldAlpha;  // when shown
  };
  const float before = InterfaceClips::EARNED_BEFORE_ALPHA;
  // A bright pill has alpha 1 and a faint one the earned-before alpha. For RewardGold the regular
  // pill is faint, as it was earned on an earlier run, and the gold pill is bright.
  const Case cases[] = {
      {"RewardNone", false, false, 0.0f, 0.0f},       {"RewardFinish", true, false, 1.0f, 0.0f},
      {"RewardGold", true, true, before, 1.0f},       {"RewardBoth", true, true, 1.0f, 1.0f},
      {"RewardComplete", true, true, before, before},
  };
  // All cases share one card, so each pass has to end with the pills hidden again for the next to
  // start from the same state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    gm.blockShopButtonAppearing = true;  // no money to count here
    // The results are opened first and the reward chosen second, with no frame between them. The
    // two seconds that follow let both settle before anything is read.
    gm.endRunAnimator->SetTrigger("Finish");
    gm.endRunAnimator->SetTrigger(c.reward);
    Run(120);
    EXPECT_EQ(regular.activeSelf(), c.regularShown);
    EXPECT_EQ(gold.activeSelf(), c.goldShown);
    if (c.regularShown) {
      EXPECT_FLOAT_EQ(alpha(regular), c.regularAlpha);
    }
    if (c.goldShown) {
      EXPECT_FLOAT_EQ(alpha(gold), c.goldAlpha);
    }
    // A trigger stays set until a transition uses it, so one still set would mean the card never
    // acted on it and could do so later, in the wrong case.
    EXPECT_FALSE(gm.endRunAnimator->GetTrigger(c.reward)) << "the card took the reward";
    gm.endRunAnimator->SetTrigger("Retry");
    Run(30);
    // Checked on every pass, because a pill left showing could make the next case pass for the
    // wrong reason.
    EXPECT_FALSE(regular.activeSelf());
    EXPECT_FALSE(gold.activeSelf());
  }
}

TEST_F(GameSceneTest, TheResultsCardCountsTheRewardUpToTheSavedBalance) {
  Run(60);
  GM& gm = *game().gm;
  ProgressManager& progress = *ProgressManager::Instance();
  auto& panel = *gm.endRunPanel->GetComponent<RectTransform>();
  // Copied before anything moves, as the resting place that the card is measured against and must
  // come back to.
  const glm::vec2 home = panel.anchoredPosition;
  // Read before the finish, which adds the reward to the balance.
  const int before = progress.currency;
  gm.StartRace();
  // Set after the start and before the finish, so this is the time the finish judges. If the run
  // required 30 seconds, it would count as done in 29.
  gm.raceTime = gm.timeRequired - 1.0f;  // a first completion within the gold time
  gm.FinishRace();
  const int after = progress.currency;
  // The gain must be at least two, or there would be no value between the old and the new balance
  // to see the count pass through.
  ASSERT_GT(after, before + 1) << "a first gold pays more than one coin";
  ASSERT_NE(gm.moneyText, nullptr);
  // The balance has already grown, but the label still shows the old amount. The difference
  // between the two is what the animation counts through.
  EXPECT_EQ(gm.moneyText->text, "$" + std::to_string(before));
  // The card rises to show the results, then counts coin by coin.
  Run(30);
  EXPECT_GT(panel.anchoredPosition.y, home.y);
  // Collects each new text of the label while it is visible, leaving out repeats from frame to
  // frame. A balance going from 10 to 12 can give $10, $11 and $12.
  std::vector<std::string> shown;
  for (int i = 0; i < 300; ++i) {
    Run(1);
    if (gm.moneyText->gameObject().activeInHierarchy() &&
        (shown.empty() || shown.back() != gm.moneyText->text))
      shown.push_back(gm.moneyText->text);
  }
  ASSERT_FALSE(shown.empty()) << "the money is shown";
  EXPECT_EQ(shown.back(), "$" + std::to_string(after)) << "the count ends on the saved balance";
  // A jump would leave at most two texts, the old amount and the new one, so a third proves a step
  // in between.
  EXPECT_GT(shown.size(), 2u) << "it counts up rather than jumping";
  EXPECT_TRUE(gm.endPanelGoldReward->gameObject().activeInHierarchy()) << "the gold reward shows";

  // A retry brings the card back down with the results put away.
  gm.RetryLevel();
  Run(60);
  // Exact equality, so that a card stopping slightly off its place on each retry is caught before
  // the error adds up.
  EXPECT_EQ(panel.anchoredPosition, home);
  EXPECT_FALSE(gm.endPanelTimer->gameObject().activeInHierarchy());
}

TEST_F(GameSceneTest, TheInterfaceAnimationsPlayWhatTheRaceFires) {
  Run(60);
  GM& gm = *game().gm;
  auto& panel = *gm.endRunPanel->GetComponent<RectTransform>();
  const glm::vec2 home = panel.anchoredPosition;

  // The next run: the card leaves upward, then comes back to its place.
  gm.endRunAnimator->SetTrigger("NextConversation");
  Run(10);
  EXPECT_GT(panel.anchoredPosition.y, home.y + 100.0f);
  Run(60);
  EXPECT_EQ(panel.anchoredPosition, home);

  // A hard run's mark pops in, and goes again.
  SceneObject* diamond = gm.endRunPanel->transform().Find("Diamond")
                             ? &gm.endRunPanel->transform().Find("Diamond")->gameObject()
                             : nullptr;
  ASSERT_NE(diamond, nullptr);
  // Unlike a trigger, a bool holds until it is cleared, so the mark stays until the test sets it
  // to false.
  gm.endRunAnimator->SetBool("Diamond", true);
  Run(30);
  EXPECT_TRUE(diamond->activeSelf());
  // A scale of 1 after half a second shows that the pop has settled at the mark's full size.
  EXPECT_FLOAT_EQ(diamond->transform().localScale().x, 1.0f);
  gm.endRunAnimator->SetBool("Diamond", false);
  Run(2);
  EXPECT_FALSE(diamond->activeSelf());

  // The clock turns red and beats in its last seconds.
  gm.timerAnimator->SetFloat("time", 8.0f);
  EXPECT_EQ(gm.timer->color, InterfaceClips::CLOCK_COLOUR);
  gm.timerAnimator->SetFloat("time", 2.1f);
  EXPECT_EQ(gm.timer->color, InterfaceClips::CLOCK_WARNING_COLOUR);
  EXPECT_GT(gm.timer->transform().localScale().x, 1.0f);
  // The idle value has to undo the warning completely, both colour and size, or a clock stopped in
  // its last seconds would stay red and enlarged.
  gm.timerAnimator->SetFloat("time", GM::CLOCK_IDLE_TIME);
  EXPECT_EQ(gm.timer->color, InterfaceClips::CLOCK_COLOUR);
  EXPECT_FLOAT_EQ(gm.timer->transform().localScale().x, 1.0f);

  // The crash flash: bright at once, gone within half a second.
  auto* flash = game().ui.flashAnimator->gameObject().GetComponent<ui::Image>();
  ASSERT_NE(flash, nullptr);
  // The flash starts fully transparent, so the brightness measured below comes from the trigger
  // alone.
  EXPECT_FLOAT_EQ(flash->color.w, 0.0f);
  game().ui.flashAnimator->SetTrigger("Flash");
  // A single frame is run, so a flash that faded in slowly would fail the brightness check.
  Run(1);
  EXPECT_GT(flash->color.w, 0.6f);
  Run(30);
  EXPECT_FLOAT_EQ(flash->color.w, 0.0f);

  // The endless clock's time change shows and fades.
  Text* change = gm.TimerModifierText();
  gm.TimerModifierAnimator->SetTrigger("loseTime");
  Run(5);
  // Read after only five frames, while the label is still showing its change. The colour tells a
  // loss of time from other changes.
  EXPECT_EQ(change->color, InterfaceClips::TIME_LOSS_COLOUR);
}

}  // namespace
}  // namespace fl

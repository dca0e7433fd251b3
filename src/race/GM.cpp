/*
 * Runs a race from set-up to results on the story, challenge and endless mountains. StartGM
 * prepares the screen, StartRace opens the race, FixedUpdate steps the clock, and either MissFlag
 * fails the try or FinishRace records it; RetryLevel then resets for another try, and
 * NextLevelSequence ends in it too once the next run is laid. raceStarted, raceComplete and paused
 * say which phase holds, while poleList, polePassCount and nextPole track the gates in course
 * order. Scene references may be null, so the small Show, SetText and Fire helpers ignore missing
 * objects.
 */
#include "race/GM.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "cameras/ColorCorrectionManager.h"
#include "course/ProcGen.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Auto.h"
#include "foundation/ComfortSettings.h"
#include "foundation/ObjectPool.h"
#include "foundation/TimeManager.h"
#include "frontend/SceneManager.h"
#include "hazards/Billboard.h"
#include "hazards/Blimp.h"
#include "hazards/Chaser.h"
#include "hazards/Helicopter.h"
#include "hazards/Targeter.h"
#include "online/BoardLink.h"
#include "online/LeaderboardMenu.h"
#include "online/SocialManager.h"
#include "progress/ProgressManager.h"
#include "progress/RankRewardController.h"
#include "race/FlagIndicator.h"
#include "race/LevelInfo.h"
#include "race/LevelLoader.h"
#include "race/NextButton.h"
#include "race/Pole.h"
#include "race/PoleComparer.h"
#include "race/RunAchievements.h"
#include "race/SkipAllowance.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"
#include "story/EndingManager.h"
#include "story/PlayerAI.h"
#include "story/QuillmoorEventManager.h"
#include "world/MapSpawner.h"
#include "world/PathMaker.h"

namespace fl {

namespace {

// Where the next-gate arrow is parked while the race is reset or left.
constexpr glm::vec3 ARROW_PARKED{100.0f, 100.0f, 1.0f};
// Where the story's props wait out of sight.
constexpr glm::vec3 PROP_PARKED{100.0f, 100.0f, 0.0f};

void Show(SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void Show(Component* component, bool shown) {
  if (component != nullptr) component->gameObject().SetActive(shown);
}

bool Shown(const SceneObject* object) {
  return object != nullptr && object->activeSelf();
}

void SetText(Text* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

void Fire(Animator* animator, std::string_view trigger) {
  if (animator != nullptr) animator->SetTrigger(trigger);
}

std::string F2(float v) {
  return fmt::format("{:.2f}", v);
}

Mountain CurrentMountain() {
  return MapSpawner::Current();
}

bool IsHardLevel(int level) {
  const LevelLoader* loader = LevelLoader::Instance();
  return loader != nullptr && loader->IsHardLevel(level);
}

void SetColorValues(int grade) {
  if (ColorCorrectionManager* grading = ColorCorrectionManager::Instance()) grading->SetColorValues(grade);
}

}  // namespace

// --- Helpers ----------------------------------------------------------------------------------------

float GM::CutToHundredths(float t) {
  // Half a hundredth is taken off first, so rounding works as cutting: 12.349 becomes 12.344 and
  // then 12.34, where plain rounding would give 12.35.
  const float shifted = t - 0.005f;
  return static_cast<float>(std::nearbyint(static_cast<double>(shifted) * 100.0) / 100.0);
}

int GM::RoundHalfEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

// Downhill is negative y, so the sign is turned: a skier at y = -120.6 has gone 121 metres.
int GM::DistanceOf(float y) {
  return RoundHalfEven(-static_cast<double>(y));
}

Text* GM::TimerModifierText() const {
  if (TimerModifierAnimator == nullptr) return nullptr;
  return TimerModifierAnimator->gameObject().GetComponentInChildren<Text>(true);
}

std::string GM::TutorialHint(bool atSetUp) const {
  if (swipeMode) return TEXT_FLICK_TO_SKI;
  return atSetUp && currentLevel == 0 ? TEXT_TOUCH_AND_HOLD_FIRST : TEXT_TOUCH_AND_HOLD;
}

void GM::SetClockShown(bool shown) {
  Show(timer, shown);
}

void GM::SetClockText(const std::string& text) {
  SetText(timer, text);
}

// SetToInactive also clears the timer and the gate, so the arrow does not come back just because
// its time had not run out; the second move then uses the parking depth of this class.
void GM::HideArrow() {
  if (flagIndicator == nullptr) return;
  flagIndicator->SetToInactive();
  flagIndicator->transform().SetPosition(ARROW_PARKED);
}

// Reads handTutorialActive, not swipeMode, so StartGM and RefreshTutorialType must keep that flag
// in step with the mode.
void GM::ShowTutorialFigure() {
  if (handTutorialActive) {
    Show(handTutorial, true);
  } else {
    Show(thumbTutorial, true);
  }
}

void GM::HonourForcedTutorial() {
  SceneManager* flow = SceneManager::Instance();
  if (flow == nullptr || !flow->forceShowTutorial) return;
  Show(swipeMode ? handTutorial : thumbTutorial, true);
  flow->forceShowTutorial = false;
}

// --- Hooks ------------------------------------------------------------------------------------------

void GM::Awake() {
  if (endRunAnimator == nullptr && endRunPanel != nullptr)
    endRunAnimator = endRunPanel->GetComponent<Animator>();
}

// Once the race is complete neither branch writes the clock, which lets MissFlag's message stay on
// it. Before the start the prompt is written again on each step, so other text put there does not
// last.
void GM::FixedUpdate() {
  const float dt = Time::deltaTime();
  if (raceStarted && !raceComplete) {
    StepClock(dt);
  } else if (!raceStarted) {
    SetClockText(swipeMode ? TEXT_FLICK_TO_START : TEXT_TOUCH_AND_HOLD);
  }
  LookAhead();
  if (Input::GetKeyDown(KeyCode::R)) StartRankUp(1);
  if (CurrentMountain() == Mountain::endless) StepEndlessCourse(dt);
}

// The raceStarted test matters because Pause() before the start leaves for the menu instead of
// pausing.
void GM::OnApplicationFocus(bool hasFocus) {
  // Losing focus before the start leaves nothing to protect; a race under way pauses.
  if (!hasFocus && raceStarted && !raceComplete && !paused) Pause();
}

// poleList and nextPole are left out because GetAndSortPoles and StartRace fill them at run time.
// The results card remaps its own references.
void GM::RemapReferences(const CloneMap& map) {
  map.Remap(flagIndicator);
  map.Remap(timer);
  map.Remap(timerAnimator);
  map.Remap(TimerModifierAnimator);
  map.Remap(extensionDistanceHud);
  map.Remap(pausePanel);
  map.Remap(pauseButton);
  map.Remap(pauseImage);
  map.Remap(endRunPanel);
  map.Remap(endRunAnimator);
  map.Remap(endDailyPanel);
  map.Remap(endDailyTime);
  map.Remap(endRunPanelTutorial);
  map.Remap(options);
  map.Remap(skipButton);
  map.Remap(freeSkip);
  map.Remap(regularReward);
  map.Remap(goldReward);
  map.Remap(levelInfo);
  map.Remap(nextButton);
  map.Remap(leaderboardButton);
  map.Remap(moneyText);
  map.Remap(goldIcon);
  map.Remap(endPanelTimer);
  map.Remap(skippedRemainingText);
  map.Remap(endPanelLine1);
  map.Remap(endPanelBest);
  map.Remap(endPanelComplete);
  map.Remap(endPanelReward);
  map.Remap(endPanelGoldReward);
  map.Remap(endPanelLevelNumber);
  map.Remap(rewardEndlessBestText);
  map.Remap(goldTargetIcon);
  map.Remap(challenge1Icon);
  map.Remap(endPanelImage);
  map.Remap(endPanelBannerImage);
  map.Remap(endPanelRankBarBacking);
  map.Remap(rankUpRoot);
  map.Remap(rankFill);
  map.Remap(rankText);
  map.Remap(handTutorial);
  map.Remap(thumbTutorial);
  map.Remap(tutorialText);
  map.Remap(tutorialMistake);
  map.Remap(tutorialMistakeText);
  resultsCard.RemapReferences(map);
}

// --- Set-up -----------------------------------------------------------------------------------------

void GM::StartGM(int startingLevel, bool challengeModeActive) {
  currentLevel = startingLevel;
  dailyChallengeMode = challengeModeActive;
  swipeMode = Prefs::GetInt("SwipeMode", 0) == 1;
  Player* player = Player::Instance();
  if (player != nullptr) {
    player->swipeMode = swipeMode;
    player->holdSensitivity = ComfortSettings::SteerSensitivity();
  }

  CharacterEventManager* events = CharacterEventManager::Instance();
  // Asked before any panel is shown: a conversation takes the place of the run's heading, and
  // ConversationComplete brings up the heading or the tutorial afterwards.
  const bool conversation = events != nullptr && events->PlayEvent(false);

  const Mountain mountain = CurrentMountain();
  if (mountain == Mountain::story) {
    if (QuillmoorEventManager* clues = QuillmoorEventManager::Instance()) {
      clues->NextLevel(currentLevel, currentLevelStartPoint.x, currentLevelStartPoint.y);
    }
  }
  SetColorValues(currentLevel);

  Show(handTutorial, false);
  Show(thumbTutorial, false);
  Show(tutorialText, false);
  tutorialActive = false;
  handTutorialActive = false;
  Show(skipButton, false);
  if (player != nullptr && player->cameraTarget != nullptr)
    player->cameraTarget->SetLocalPosition(glm::vec3(0.0f));

  // A run is set up as a tutorial only when it is a low-numbered story run and no conversation is
  // playing; later runs, the other mountains and a conversation take the panel branch.
  if (currentLevel > LAST_TUTORIAL_LEVEL || mountain != Mountain::story || conversation) {
    Show(handTutorial, false);
    Show(thumbTutorial, false);
    Show(tutorialText, false);
    if (!dailyChallengeMode) Show(endRunPanel, true);
    Show(options, false);
    if (levelInfo != nullptr) levelInfo->ShowLevel(currentLevel);
    if (conversation) {
      Fire(endRunAnimator, "StartConversation");
      SetClockShown(false);
      Show(pauseButton, false);
    } else {
      ShowNextLevelUI(true);
    }
    if (endRunAnimator != nullptr) {
      endRunAnimator->SetBool("Diamond", mountain == Mountain::story && IsHardLevel(currentLevel));
    }
  } else {
    // The first story runs teach the controls instead of showing the clock.
    tutorialActive = true;
    SetClockShown(false);
    Show(tutorialText, true);
    Show(pauseButton, false);
    SetText(tutorialText, TutorialHint(true));
    if (swipeMode) {
      Show(handTutorial, true);
      handTutorialActive = true;
    } else {
      Show(thumbTutorial, true);
    }
    HideEndRunPanel();
  }

  // During a conversation the request is left pending, and ConversationComplete honours it.
  if (!conversation) HonourForcedTutorial();

  if (dailyChallengeMode) {
    Show(endRunPanel, true);
    if (levelInfo != nullptr) levelInfo->ShowLevel(currentLevel);
    ShowNextLevelUI(true);
    Show(nextButton, false);
  } else if (mountain == Mountain::challenge) {
    const ProgressManager* progress = ProgressManager::Instance();
    // At the highest challenge run reached the next button is shown but locked; on other runs it
    // is open.
    if (progress != nullptr && currentLevel == progress->GetChallengeHighest()) {
      Show(nextButton, true);
      if (nextButton != nullptr) nextButton->Lock();
    } else {
      Show(nextButton, true);
      if (nextButton != nullptr) nextButton->Unlock();
    }
  } else if (mountain == Mountain::endless) {
    Show(nextButton, false);
    colorShiftIndex = 0;
    colorShiftTimer = 0.0f;
    SetColorValues(0);
  } else {
    Show(nextButton, true);
    if (nextButton != nullptr) nextButton->Unlock();
  }

  SetText(extensionDistanceHud, "");
  if (pauseImage != nullptr) pauseImage->sprite = backIcon;

  // Endless gates are not gathered here; StepEndlessCourse asks ProcGen for more as the skier
  // nears the last one in the list.
  if (mountain != Mountain::endless) GetAndSortPoles();
  if (Player* player = Player::Instance()) player->DressInEquipped();
}

// animateInfo picks the panel's trigger: true is for a new run or the end of a conversation, false
// for a retry.
void GM::ShowNextLevelUI(bool animateInfo) {
  Show(endRunPanel, true);
  Show(pauseButton, true);
  if (pauseImage != nullptr) pauseImage->sprite = backIcon;
  SetClockShown(true);
  Fire(endRunAnimator, animateInfo ? "ConversationComplete" : "Retry");
}

void GM::HideEndRunPanel() {
  resultsCard.Reset(*this);
  Show(moneyText, false);
  // The heading's medal goes back to its own colour: the next try's card shows it again.
  if (levelInfo != nullptr && levelInfo->goldIcon != nullptr) {
    levelInfo->goldIcon->color = levelInfo->goldColour;
    levelInfo->goldIcon->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  }
  Show(endRunPanel, false);
  Show(endRunPanelTutorial, false);
  Show(options, false);
}

// Finishes the set-up that StartGM or RetryLevel left open while the conversation ran. It uses the
// short hint even on run 0.
void GM::ConversationComplete() {
  if (currentLevel > LAST_TUTORIAL_LEVEL || CurrentMountain() != Mountain::story) {
    ShowNextLevelUI(true);
  } else {
    Show(tutorialText, true);
    SetText(tutorialText, swipeMode ? TEXT_FLICK_TO_SKI : TEXT_TOUCH_AND_HOLD);
    Show(swipeMode ? handTutorial : thumbTutorial, true);
  }
  HonourForcedTutorial();
}

// Reads the control mode again and swaps the hint and the figure to match. handTutorialActive is
// set along with them because ShowTutorialFigure picks the figure from it on a retry.
void GM::RefreshTutorialType() {
  // The screen flow always writes the choice first; a missing key reads as swipe here.
  swipeMode = Prefs::GetInt("SwipeMode", 1) == 1;
  if (Player* player = Player::Instance()) {
    player->swipeMode = swipeMode;
    player->holdSensitivity = ComfortSettings::SteerSensitivity();
  }
  if (swipeMode) {
    SetText(tutorialText, TEXT_FLICK_TO_SKI);
    Show(handTutorial, true);
    Show(thumbTutorial, false);
    handTutorialActive = true;
  } else {
    SetText(tutorialText, TEXT_TOUCH_AND_HOLD);
    Show(thumbTutorial, true);
    Show(handTutorial, false);
    handTutorialActive = false;
  }
}

// --- The race ---------------------------------------------------------------------------------------

void GM::StartRace() {
  raceStarted = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->StartSkiing();
  Show(pauseButton, true);
  if (pauseImage != nullptr) pauseImage->sprite = pauseIcon;
  SetClockText("");
  Show(skipButton, false);
  // An endless run can leave the clock large and its animator near zero, so both go back to their
  // resting values.
  if (timerAnimator != nullptr) timerAnimator->SetFloat("time", CLOCK_IDLE_TIME);
  if (timer != nullptr) timer->fontSize = CLOCK_FONT_SIZE;

  const bool challenge = CurrentMountain() == Mountain::challenge;
  if (currentLevel != 0 || challenge) HideEndRunPanel();
  // On the very first run the thumb stays to show where to hold.
  if (swipeMode || currentLevel != 0 || challenge) {
    Show(handTutorial, false);
    Show(thumbTutorial, false);
  }
  Show(tutorialText, false);
  if (!tutorialActive) SetClockShown(true);

  // polePassCount is both the number of gates passed and the index of the next one, so it starts
  // at 0 with the first gate. SkipLevel relies on this reset coming before it sets its own values.
  polePassCount = 0;
  nextPole = poleList.empty() ? nullptr : poleList.front();
}

// raceTime counts down on the endless mountain and up on the others. There the clock shows the
// target minus the time, so a slow run goes below zero on the clock without ending.
void GM::StepClock(float dt) {
  const Mountain mountain = CurrentMountain();
  if (mountain == Mountain::endless) {
    raceTime -= dt;
    // The digits grow in the last three seconds: 2.4 left gives size 120, 1.5 gives 150 and 0.6
    // gives 180. When the time is clamped to zero the usual size returns.
    int fontSize = CLOCK_FONT_SIZE;
    if (raceTime < 0.0f) {
      raceTime = 0.0f;
    } else if (raceTime < 1.0f) {
      fontSize = 180;
    } else if (raceTime < 2.0f) {
      fontSize = 150;
    } else if (raceTime < 3.0f) {
      fontSize = 120;
    }
    if (timer != nullptr) timer->fontSize = fontSize;
    if (timerAnimator != nullptr) timerAnimator->SetFloat("time", raceTime);
    Player* player = Player::Instance();
    if (player != nullptr) {
      SetText(extensionDistanceHud, std::to_string(DistanceOf(player->transform().position().y)) + "m");
      // Out of time: the skier skids to rest, and only then is the run over.
      if (raceTime <= 0.0f && !raceComplete) {
        player->missedFlag = true;
        if (glm::length(player->velocity) < ENDLESS_REST_SPEED) player->stoppedMoving = true;
        if (player->stoppedMoving) {
          if (SoundManager* sound = SoundManager::Instance()) sound->TimerFail();
          // Sets raceComplete, after which FixedUpdate no longer calls StepClock, so the run ends
          // once.
          FinishRace();
        }
      }
    }
  } else {
    raceTime += dt;
  }

  switch (mountain) {
    case Mountain::challenge: {
      const ProgressManager* progress = ProgressManager::Instance();
      const bool easyDone = progress != nullptr && progress->IsChallengeEasyComplete(currentLevel);
      // Until the easy goal is done the clock runs towards the easy time, then towards
      // timeRequired: 12.5 seconds into a run with goals of 40 and 30 it shows 27.50 before and
      // 17.50 after.
      SetClockText(F2((easyDone ? timeRequired : easyTimeRequired) - raceTime));
      break;
    }
    case Mountain::endless:
      SetClockText(F2(raceTime));
      break;
    case Mountain::story:
      SetClockText(F2(timeRequired - raceTime));
      break;
  }
}

// Moves the arrow on to the gate after the coming one when the skier is close above it. With 3
// gates passed nextPole is poleList[3], and within LOOK_AHEAD_DISTANCE it becomes poleList[4].
// polePassCount stays as it is, so repeated steps choose the same gate and never run further
// ahead; PassFlag does the counting.
void GM::LookAhead() {
  if (nextPole == nullptr) return;
  const size_t after = static_cast<size_t>(polePassCount) + 1;
  if (polePassCount < 0 || after >= poleList.size()) return;
  const Player* player = Player::Instance();
  if (player == nullptr) return;
  if (player->transform().position().y - nextPole->transform().position().y < LOOK_AHEAD_DISTANCE) {
    nextPole = poleList[after];
  }
}

// Runs before the start and after the finish as well. More gates are asked for when the height
// left to the last one falls under ENDLESS_BATCH_DISTANCE.
void GM::StepEndlessCourse(float dt) {
  if (poleList.empty()) return;
  const Player* player = Player::Instance();
  if (player != nullptr &&
      player->transform().position().y - poleList.back()->transform().position().y < ENDLESS_BATCH_DISTANCE) {
    if (ProcGen* course = ProcGen::Instance()) course->GenerateNextBatchOfEndless(false);
  }
  colorShiftTimer += dt;
  if (colorShiftTimer > colorShiftFrequency) {
    colorShiftTimer = 0.0f;
    ++colorShiftIndex;
    SetColorValues(colorShiftIndex);
  }
}

// --- Pause ------------------------------------------------------------------------------------------

void GM::Pause() {
  // Before the start there is no race to hold, so the button leads back to the menu, which is why
  // it carries the back icon until StartRace.
  if (!raceStarted) {
    Menu(false, 0);
  } else if (!raceComplete && !paused) {
    const Player* player = Player::Instance();
    if (player == nullptr || !player->hitObstacle) {
      if (TimeManager* time = TimeManager::Instance()) time->Pause();
      Show(pausePanel, true);
      Show(pauseButton, false);
      paused = true;
      if (SoundManager* sound = SoundManager::Instance()) sound->StopSkiing();
    }
  }
  Show(thumbTutorial, false);
}

// Undoes Pause in full, skiing sound included, so a caller that is leaving must stop that sound
// again, as Menu does.
void GM::Resume() {
  Show(pausePanel, false);
  Show(pauseButton, true);
  if (TimeManager* time = TimeManager::Instance()) time->Resume();
  paused = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->StartSkiing();
}

void GM::MenuButtonPressed() {
  Menu(false, 0);
}

void GM::Menu(bool switchMountain, int switchTarget) {
  // Time must run again before the map changes. Resume also restarts the skiing sound, which is
  // why StopSkiing comes further down and not here.
  if (paused) Resume();
  SoundManager* sound = SoundManager::Instance();
  if (sound != nullptr) sound->StopRaining();

  if (const CharacterEventManager* events = CharacterEventManager::Instance()) {
    if (events->billboard != nullptr) events->billboard->transform().SetPosition(PROP_PARKED);
    if (events->blimp != nullptr) events->blimp->transform().SetPosition(PROP_PARKED);
  }

  if (EndingManager* endings = EndingManager::Instance()) {
    SceneObject* chaser = endings->endingChaser.Get();
    if (chaser != nullptr && chaser->activeInHierarchy()) {
      if (const Targeter* turret = chaser->GetComponent<Targeter>()) {
        if (turret->agent != nullptr) ObjectPool::Recycle(turret->agent->gameObject());
      }
      ObjectPool::Recycle(*chaser);
    }
  }

  if (QuillmoorEventManager* clues = QuillmoorEventManager::Instance()) clues->ClearClues();
  HideArrow();

  // Trails left lying on the slope go back to their pool; the one under the skier stays.
  if (Player* player = Player::Instance()) {
    auto& trails = player->trailRendererList;
    for (auto it = trails.begin(); it != trails.end();) {
      TrailRenderer* trail = it->Get();
      // erase returns the next element, so the iterator is moved by hand only in the other branch.
      // Empty handles stay in the list here; RetryLevel drops them.
      if (trail != nullptr && trail->transform().parent() != &player->transform()) {
        trail->time = -1.0f;
        ObjectPool::Recycle(trail->gameObject());
        it = trails.erase(it);
      } else {
        ++it;
      }
    }
  }

  if (sound != nullptr) sound->StopSkiing();
  if (SceneManager* flow = SceneManager::Instance()) flow->LoadMap(switchMountain, switchTarget);
}

// --- Retry, skip, next run --------------------------------------------------------------------------

void GM::RetryLevel() {
  RetryLevel(false, false);
}

// Puts the race back to its state before the start. nextLevel false repeats the current run; true
// is the end of NextLevelSequence, which has already prepared the card and the tutorial, so that
// part is skipped. eventPlaying says that a conversation is up and keeps the heading away.
void GM::RetryLevel(bool nextLevel, bool eventPlaying) {
  // Every try of the daily race goes to the race board with a tape of its own, started before the try is
  // set up, as the race's opening starts the first.
  if (dailyChallengeMode && !nextLevel)
    if (BoardLink* link = BoardLink::Instance()) link->DailyRaceRetried();
  if (timerAnimator != nullptr) timerAnimator->SetFloat("time", CLOCK_IDLE_TIME);
  if (timer != nullptr) timer->fontSize = CLOCK_FONT_SIZE;
  HideArrow();

  const Mountain mountain = CurrentMountain();
  if (!nextLevel) {
    if (dailyChallengeMode) {
      HideEndRunPanel();
      Show(endDailyPanel, false);
    } else if (currentLevel > LAST_TUTORIAL_LEVEL || mountain != Mountain::story) {
      CharacterEventManager* events = CharacterEventManager::Instance();
      if (mountain == Mountain::challenge) {
        eventPlaying = events != nullptr && events->PlayEvent(false);
        if (ProcGen* course = ProcGen::Instance()) course->ResetDeers();
      } else if (mountain == Mountain::endless) {
        eventPlaying = events != nullptr && events->PlayEvent(false);
      }
      if (eventPlaying) {
        HideEndRunPanel();
      } else {
        Show(endRunPanel, true);
        Fire(endRunAnimator, "Retry");
      }
      Show(options, false);
      if (levelInfo != nullptr) levelInfo->ShowLevel(currentLevel);
    } else {
      HideEndRunPanel();
      Show(options, false);
    }
    // Turns off EndGameUI's money events and so stops the count while the panel leaves; FinishRace
    // clears it.
    blockShopButtonAppearing = true;
    // The card goes back to the run's heading: no results' number over the heading's own.
    resultsCard.Reset(*this);
    if (PathMaker* path = PathMaker::Instance()) path->ResetPath();
  }

  raceTime = 0.0f;
  raceComplete = false;
  raceStarted = false;
  if (paused) Resume();

  if (mountain == Mountain::story && currentLevel <= LAST_TUTORIAL_LEVEL && !dailyChallengeMode) {
    Show(pauseButton, false);
  } else if (!eventPlaying) {
    // Shows the clock as well, so the skip button further down must come later to hide it.
    ShowNextLevelUI(nextLevel);
  }

  Player* player = Player::Instance();
  if (player != nullptr) player->ResetLevel(nextLevel);

  if (!nextLevel) {
    // Only gates below the run's start are reset: with a start at y = -500, a gate at -480 belongs
    // to the slope above and is left as it is.
    for (Pole* pole : poleList) {
      if (pole != nullptr && pole->transform().position().y < currentLevelStartPoint.y) pole->ResetLevel();
    }
    if (tutorialActive) {
      SetClockShown(false);
      Show(tutorialText, true);
      ShowTutorialFigure();
      Show(tutorialMistake, false);
    }
    SkipAllowance::Refill();
    if (!SkipOffered()) {
      Show(skipButton, false);
    } else {
      EnableSkipLevelButton(SkipAllowance::PopsIn(currentGoalAttempts));
    }
  }

  if (CameraRig* rig = CameraRig::Instance()) rig->ResetLevel();
  if (mountain == Mountain::endless) {
    if (ProcGen* course = ProcGen::Instance()) course->ResetEndlessLevel();
    colorShiftIndex = 0;
    colorShiftTimer = 0.0f;
    SetColorValues(0);
    SetText(extensionDistanceHud, "");
  }

  polePassCount = 0;
  nextPole = poleList.empty() ? nullptr : poleList.front();

  if (player != nullptr) {
    auto& trails = player->trailRendererList;
    // Goes from the back so that erasing does not shift the entries still to be checked.
    for (size_t i = trails.size(); i-- > 0;) {
      if (trails[i].Get() == nullptr) trails.erase(trails.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

bool GM::SkipOffered() const {
  const ProgressManager* progress = ProgressManager::Instance();
  return progress != nullptr && SkipAllowance::Offered(CurrentMountain(), currentLevel,
                                                       progress->currentHighestLevel, currentGoalAttempts);
}

void GM::EnableSkipLevelButton(bool popIn) {
  if (skipButton == nullptr) return;
  Show(skipButton, true);
  Show(freeSkip, true);
  if (popIn) {
    StartSequence(Auto::ScaleFrom(skipButton->transform(), {0.5f, 0.5f, 1.0f}, 0.6f, EaseType::ElasticOut),
                  "SkipPopIn");
  }
  // The button takes the clock's place; outside the tutorial, StartRace hides the one and shows
  // the other again.
  SetClockShown(false);
}

// Ends the run without skiing it: the race is started, the gates before the finish are marked as
// passed and the skier is set by the finish line. StartRace must come first because it resets
// nextPole and polePassCount. With 12 gates, 0 to 10 are marked, nextPole is poleList[11] and
// polePassCount is 11, so LookAhead finds no gate after it.
void GM::SkipLevel() {
  levelSkipped = true;
  StartRace();
  if (!poleList.empty()) {
    for (size_t i = 0; i + 1 < poleList.size(); ++i) poleList[i]->passed = true;
    nextPole = poleList.back();
    // Counted as passed too, so the look-ahead does not send the arrow back up the course.
    polePassCount = static_cast<int>(poleList.size()) - 1;
  }
  raceTime = SKIPPED_RACE_TIME;
  if (Player* player = Player::Instance(); player != nullptr && nextPole != nullptr) {
    const glm::vec3 finish = nextPole->transform().position();
    player->transform().SetPosition({finish.x, finish.y + SKIP_DROP, 0.0f});
  }
  SkipAllowance::Use();
}

void GM::NextLevel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopSkiing();
  StartSequence(NextLevelSequence(), "NextLevel");
}

// Runs over many frames. The number is raised at once, but the new run is loaded only after the
// skier has stopped, so in between currentLevel is already ahead of the course on the slope.
// RetryLevel at the end opens the new run.
Sequence GM::NextLevelSequence() {
  blockShopButtonAppearing = true;
  currentLevel += 1;
  // The old run's results leave with its card; its number must not stay under the new run's.
  resultsCard.Reset(*this);
  Show(options, false);
  Show(endRunPanelTutorial, false);
  Fire(regularReward, "NextLevel");
  Fire(goldReward, "NextLevel");
  if (endRunAnimator != nullptr) {
    endRunAnimator->SetBool("Diamond", CurrentMountain() == Mountain::story && IsHardLevel(currentLevel));
  }

  // The new run is laid where the skier comes to rest.
  for (;;) {
    // Looked up again on each frame, since the player can be gone after a wait; the sequence then
    // ends without loading a run.
    const Player* player = Player::Instance();
    if (player == nullptr) co_return;
    if (player->stoppedMoving) break;
    co_await WaitForNextFrame{};
  }

  const Player* player = Player::Instance();
  if (player == nullptr) co_return;
  // The clues below and the gate reset on a retry measure from this point, so it is taken before
  // the new run is loaded.
  currentLevelStartPoint = glm::vec2(player->transform().position());
  if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(currentLevel);
  const Mountain mountain = CurrentMountain();
  if (mountain == Mountain::challenge) {
    const ProgressManager* progress = ProgressManager::Instance();
    if (progress != nullptr && nextButton != nullptr && currentLevel == progress->GetChallengeHighest()) {
      nextButton->Lock();
    }
  }
  SetColorValues(currentLevel);

  CharacterEventManager* events = CharacterEventManager::Instance();
  const bool eventPlaying = events != nullptr && events->PlayEvent(true);
  if (mountain == Mountain::story) {
    if (QuillmoorEventManager* clues = QuillmoorEventManager::Instance()) {
      clues->NextLevel(currentLevel, currentLevelStartPoint.x, currentLevelStartPoint.y);
    }
  }
  if (levelInfo != nullptr) levelInfo->ShowLevel(currentLevel);
  if (Shown(endRunPanel)) Fire(endRunAnimator, "NextConversation");
  if (currentLevel > LAST_TUTORIAL_LEVEL) tutorialActive = false;

  if (CameraRig* rig = CameraRig::Instance()) {
    if (!poleList.empty()) rig->SetFinishLinePos(poleList.back()->transform().position().y);
    // The sequence waits here for the camera to arrive, so the slope above stays in place during
    // the move and is cleared only after RetryLevel.
    co_await rig->MoveToTarget(NEXT_LEVEL_CAMERA_MOVE);
  }

  if (!eventPlaying && mountain == Mountain::story && currentLevel <= LAST_TUTORIAL_LEVEL) {
    // The long first-run hint belongs to the first run only; the next runs get the short one.
    SetText(tutorialText, TutorialHint(false));
    Show(tutorialText, true);
    Show(swipeMode ? handTutorial : thumbTutorial, true);
  }

  RetryLevel(true, eventPlaying);
  if (ProcGen* course = ProcGen::Instance()) course->ClearLevelAbove();
}

// Takes the skier, the start point and the path back together. RetryLevel and the clues use
// currentLevelStartPoint, so moving the skier alone would leave them with the last run's position.
void GM::ResetGM() {
  HideEndRunPanel();
  if (Player* player = Player::Instance()) {
    player->ResetLevel(false);
    player->transform().SetPosition(glm::vec3(0.0f));
  }
  if (PlayerAI* ai = PlayerAI::Instance()) ai->ResetLevel(false);
  if (Helicopter* helicopter = Helicopter::Instance()) helicopter->ResetHelicopter();
  currentLevelStartPoint = glm::vec2(0.0f);
  if (PathMaker* path = PathMaker::Instance()) path->ResetPath();
}

// --- Gates ------------------------------------------------------------------------------------------

void GM::GetAndSortPoles() {
  // Cleared before the scene is tested, so without a scene the list is empty rather than full of
  // old pointers.
  poleList.clear();
  const Scene* scene = Scene::Current();
  if (scene == nullptr) return;
  CameraRig* rig = CameraRig::Instance();
  for (Pole* pole : scene->FindAll<Pole>()) {
    poleList.push_back(pole);
    if (pole->colour == FlagColour::finish && rig != nullptr) {
      rig->SetMinY(pole->transform().position().y + FINISH_FLOOR_MARGIN);
    }
  }
  // PassFlag, LookAhead and SkipLevel index into this order. The stable sort keeps gates that
  // compare equal in the order the scene gave them.
  std::stable_sort(poleList.begin(), poleList.end(), PoleComparer());
}

// Counts a gate without looking at which one it is, so gates must be reported in course order.
// After the second of five, polePassCount is 2 and nextPole is poleList[2]; after the last there
// is no further entry and nextPole stays.
void GM::PassFlag(Pole& /*pole*/) {
  polePassCount += 1;
  if (polePassCount >= 0 && static_cast<size_t>(polePassCount) < poleList.size()) {
    nextPole = poleList[static_cast<size_t>(polePassCount)];
  }
}

// On the endless mountain a miss costs time and the run goes on. Elsewhere it ends the try:
// raceComplete is set without FinishRace, so nothing is recorded or paid.
void GM::MissFlag(bool red) {
  SoundManager* sound = SoundManager::Instance();
  if (CurrentMountain() == Mountain::endless) {
    raceTime -= ENDLESS_MISS_PENALTY;
    // A fixed text, so it must be changed along with ENDLESS_MISS_PENALTY.
    SetText(TimerModifierText(), "-2.00");
    Fire(TimerModifierAnimator, "loseTime");
    if (sound != nullptr) sound->TimerError();
    return;
  }
  // A try fails once: a second gate missed while skidding to a stop changes nothing.
  if (raceComplete) return;
  SetClockText(TEXT_WRONG_SIDE);
  if (Player* player = Player::Instance()) player->MissFlag();
  raceComplete = true;
  if (tutorialActive && tutorialMistake != nullptr) {
    Show(tutorialMistake, true);
    SetText(tutorialMistakeText, red ? TEXT_RED_LEFT : TEXT_BLUE_RIGHT);
    tutorialMistake->color = red ? tutorialMistakeRed : tutorialMistakeBlue;
  }
}

void GM::PassTimeExtensionLine(float additionalTime) {
  // Rounded to whole seconds before it is added, so the label shows exactly what the clock gains:
  // 4.6 adds 5 and shows "+5.00", 2.5 adds 2 and shows "+2.00".
  const int n = RoundHalfEven(additionalTime);
  raceTime += static_cast<float>(n);
  SetText(TimerModifierText(), "+" + std::to_string(n) + ".00");
  Fire(TimerModifierAnimator, "addTime");
  if (SoundManager* sound = SoundManager::Instance()) sound->TimerExtension();
}

// --- Results ----------------------------------------------------------------------------------------

void GM::FinishRace() {
  // A finished run goes one of three ways: the daily race is sent to the boards, a tutorial run is
  // saved as gold, and other runs go through ShowResults. Only the last two change the saved
  // progress here.
  if (CharacterEventManager* events = CharacterEventManager::Instance()) events->FinishRace();
  RunAchievements::Report(RunAchievements::ForRunNumber(currentLevel));
  const Mountain mountain = CurrentMountain();
  if (mountain == Mountain::story) {
    if (EndingManager* endings = EndingManager::Instance()) {
      SceneObject* chaser = endings->endingChaser.Get();
      if (chaser != nullptr && chaser->activeInHierarchy()) {
        if (Chaser* yeti = chaser->GetComponent<Chaser>()) yeti->RecycleFP();
        ObjectPool::Recycle(*chaser);
      }
    }
  }

  raceComplete = true;
  // Lets the panel's money events through again; RetryLevel and NextLevelSequence block them.
  blockShopButtonAppearing = false;
  resultNotSaved = false;
  SetClockShown(false);
  if (currentLevel == 0) {
    Show(handTutorial, false);
    Show(thumbTutorial, false);
  }
  // Cut before it is compared or saved, so the result agrees with the two decimals on screen. With
  // 30.00 required, 30.009 becomes 30.00 and still counts as in time.
  raceTime = CutToHundredths(raceTime);
  Show(leaderboardButton, false);

  if (dailyChallengeMode) {
    LeaderboardMenu* board = LeaderboardMenu::Instance();
    if (board != nullptr && raceTime < board->currBest) board->ShowLoading();
    SetText(endDailyTime, F2(raceTime));
    SocialManager* social = SocialManager::Instance();
    if (social != nullptr) social->SubmitScore(raceTime, true);
    // The race board (when one is set) verifies the time from the race's tape and keeps it there.
    if (BoardLink* link = BoardLink::Instance()) link->DailyRaceFinished(raceTime);
    lastScore = raceTime;
    // The daily time is kept by the daily leaderboard's board, which moves the player's row once stored.
    if (board != nullptr && social != nullptr) {
      // A negative seed is taken to mean that the day is not set yet, and the time below is stored
      // under that seed.
      if (social->daySeed < 0) social->SetDay();
      board->SubmitDailyTime(social->daySeed, raceTime);
    }
    Show(endDailyPanel, true);
    Show(options, true);
  } else {
    if (mountain == Mountain::story && currentLevel <= LAST_TUTORIAL_LEVEL) {
      // The tutorial runs always count as gold.
      if (ProgressManager* progress = ProgressManager::Instance()) {
        // Taken before FinishLevel pays, so the label shows the old balance and the coins can
        // count up to the new one.
        preRewardMoney = progress->currency;
        bool firstComplete = false;
        bool firstGold = false;
        const int oldRank = progress->GetRank();
        // The -0.1 stands where RecordResult passes raceTime - timeRequired; a negative value
        // means faster than required, whatever the real time was.
        resultNotSaved = !progress->FinishLevel(currentLevel, true, -0.1f, firstComplete, firstGold);
        // A rank reached in the tutorial goes to the rank board as any other.
        if (const int newRank = progress->GetRank(); newRank > oldRank) {
          if (SocialManager* social = SocialManager::Instance()) social->SubmitRank(newRank);
        }
      }
      SetText(moneyText, "$" + std::to_string(preRewardMoney));
      Show(endRunPanelTutorial, true);
      Show(options, true);
    } else {
      ShowResults();
    }
    resultsCard.ShowSaved(!resultNotSaved);
    if (!currentGoalIsTime) {
      currentGoalIsTime = true;
      currentGoalAttempts = 1;
    }
  }

  Show(pauseButton, false);
  levelSkipped = false;
}

// Shows the rank and the bar as they were, records the run and then animates to the new values.
// The order matters: RecordResult changes the progress that the rank and the fill are read from,
// so the old rank must be taken first.
void GM::ShowResults() {
  ProgressManager* progress = ProgressManager::Instance();
  const int oldRank = progress != nullptr ? progress->GetRank() : 0;
  resultsCard.ShowRank(*this, oldRank);
  if (rankFill != nullptr) {
    rankFill->transform().SetLocalScale(
        {progress != nullptr ? progress->GetRankBarFill() : 0.0f, 1.0f, 1.0f});
  }

  const RunOutcome outcome = RecordResult();
  resultsCard.Fill(*this, outcome);

  const int newRank = progress != nullptr ? progress->GetRank() : 0;
  SocialManager* social = SocialManager::Instance();
  if (newRank > oldRank) {
    // The rank-up sequence fills the old bar to the end before it starts the new one; without a
    // new rank the bar moves straight to its new fill.
    StartRankUp(newRank);
    if (social != nullptr) social->SubmitRank(newRank);
  } else {
    resultsCard.ShowRank(*this, newRank);
    if (rankFill != nullptr) {
      const float fill = progress != nullptr ? progress->GetRankBarFill() : 0.0f;
      StartSequence(Auto::ScaleTo(rankFill->transform(), {fill, 1.0f, 1.0f}, 1.5f, EaseType::SineInOut),
                    "RankFill");
    }
  }

  // Challenge and endless results go to their leaderboards.
  if (outcome.mountain != Mountain::story) {
    const float score =
        outcome.mountain == Mountain::endless ? static_cast<float>(outcome.distance) : raceTime;
    if (social != nullptr) social->SubmitScore(score, false);
    Show(leaderboardButton, true);
  }
}

// Builds the outcome for the card and, on the way, saves the run and reports achievements. The
// Finish calls fill in firstComplete and firstGold, so ForChallenge and ForStory must come after
// them.
RunOutcome GM::RecordResult() {
  ProgressManager* progress = ProgressManager::Instance();
  RunOutcome o;
  o.mountain = CurrentMountain();
  o.level = currentLevel;
  o.hardRun = IsHardLevel(currentLevel);
  o.skipped = levelSkipped;
  o.raceTime = raceTime;
  o.timeRequired = timeRequired;
  o.easyTimeRequired = easyTimeRequired;
  if (const Player* player = Player::Instance()) o.distance = DistanceOf(player->transform().position().y);
  const ProcGen* course = ProcGen::Instance();
  o.hardEndless = course != nullptr && course->currentEndlessModeIsCrazy;

  // The saved progress decides what was a first completion or a first gold. The money count-up starts
  // from the balance before this run's reward and ends on the one after it.
  if (progress != nullptr) preRewardMoney = progress->currency;
  SetText(moneyText, "$" + std::to_string(preRewardMoney));
  bool saved = true;
  if (o.mountain == Mountain::challenge) {
    if (progress != nullptr) {
      saved = progress->FinishChallengeLevel(currentLevel, raceTime, o.firstComplete, o.firstGold);
      RunAchievements::Report(RunAchievements::ForChallenge(
          o.firstComplete, o.firstGold, progress->challengeEasyCount, progress->challengeGoldCount));
      if (currentLevel >= 0 && static_cast<size_t>(currentLevel) < progress->challengeTimesArray.size()) {
        o.savedBest = progress->challengeTimesArray[static_cast<size_t>(currentLevel)];
      }
    }
  } else if (o.mountain == Mountain::endless) {
    RunAchievements::Report(RunAchievements::ForEndless(o.distance, o.hardEndless));
    if (progress != nullptr) {
      bool firstRed = false;
      saved = progress->FinishEndlessLevel(o.distance, o.hardEndless, o.firstGold, firstRed, o.newBest);
      o.endlessBest = o.hardEndless ? progress->endlessHardBestDistance : progress->endlessBestDistance;
    }
  } else {
    int golds = 0;
    if (progress != nullptr) {
      // The difference is negative for a run inside the time: 28.5 against 30 gives -1.5. Meeting
      // the time exactly still counts.
      saved = progress->FinishLevel(currentLevel, raceTime <= timeRequired, raceTime - timeRequired,
                                    o.firstComplete, o.firstGold);
      golds = progress->aPlusCount + progress->aPlusDiamondCount;
      o.goldBefore = progress->IsAPlus(currentLevel);
    }
    RunAchievements::Report(RunAchievements::ForStory(raceTime, timeRequired, o.firstGold, golds));
  }
  resultNotSaved = !saved;
  o.skipsLeft = SkipAllowance::Remaining();
  return o;
}

// Writes the saved balance itself, so whatever the coin by coin count left out is made up here.
void GM::UpdateMoney() {
  const ProgressManager* progress = ProgressManager::Instance();
  SetText(moneyText, "$" + std::to_string(progress != nullptr ? progress->currency : 0));
}

// The value of one counted coin. EndGameUI divides by it, so it must never be 0.
int GM::MoneyStep() const {
  return IsHardLevel(currentLevel) ? 5 : 1;
}

// Moves preRewardMoney itself, so after the first event it is no longer the balance before the
// run, and CoinsToCount gives what is left to count. On a hard run 100 becomes 105, then 110.
void GM::UpdateMoneyRaceComplete() {
  preRewardMoney += MoneyStep();
  SetText(moneyText, "$" + std::to_string(preRewardMoney));
}

// Lower is better here, so an equal or slower time leaves the row alone. Without a board, best is
// 0 and only the log line is written.
void GM::ScoreSubmitComplete(int /*category*/) {
  LeaderboardMenu* board = LeaderboardMenu::Instance();
  const float best = board != nullptr ? board->currBest : 0.0f;
  Log::Message("LastScore = " + fmt::format("{}", lastScore) + " currBest = " + fmt::format("{}", best));
  if (board != nullptr && lastScore < best) {
    board->RefreshPlayerTime(lastScore);
    board->ClearLoading();
  }
}

void GM::StartRankUp(int rank) {
  StartSequence(RankUpSequence(rank), "RankUp");
}

Sequence GM::RankUpSequence(int rank) {
  Show(rankUpRoot, true);
  if (rankFill != nullptr)
    co_await Auto::ScaleTo(rankFill->transform(), {1.0f, 1.0f, 1.0f}, 1.5f, EaseType::SineInOut);
  // The rank-up screen with its reward comes later; until then the new rank is only logged.
  Log::MessageF("Rank up to LEVEL {}", rank);
  if (RankRewardController* rewards = RankRewardController::Instance()) rewards->RankUp(rank);
  // The old rank's bar is full: the card names the new rank and fills its bar from empty to where the
  // player stands in it, under "LEVEL UP!".
  resultsCard.ShowRank(*this, rank);
  if (rankFill != nullptr) {
    const ProgressManager* progress = ProgressManager::Instance();
    const float fill = progress != nullptr ? progress->GetRankBarFill() : 0.0f;
    rankFill->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
    co_await Auto::ScaleTo(rankFill->transform(), {fill, 1.0f, 1.0f}, NEW_RANK_FILL_SECONDS,
                           EaseType::SineInOut);
  }
}

}  // namespace fl

#pragma once
// The race manager: the life of one run. It is told which run to play (StartGM), sets up the race
// interface, waits for the skier's first valid touch (StartRace), times the run in the physics step,
// keeps the run's gates in downhill order and counts the passes, and handles a missed gate, the finish,
// pause, retry, skipping a run, going on to the next run and leaving to the map.
//
// States of a try: set up (StartGM) -> waiting for the start -> racing (StartRace) -> complete (finish,
// miss, crash or timeout) -> retry (back to waiting, same run), next run (NextLevelSequence) or map
// (Menu). Pause interrupts racing only.
//
// The clock runs in the physics step, whose duration carries the global time scale: the skier's slow
// motion in hard turns does not cost the player time, and a paused game (time scale 0) takes no steps.
//
// Every interface reference is authored by the scene (none is owned here); any of them may be missing in
// a small test scene, and the manager then just skips what it would have shown.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "engine/render/Texture.h"
#include "foundation/Singleton.h"
#include "race/ResultsCard.h"
#include "world/Mountain.h"

namespace fl {

class Animator;
class FlagIndicator;
namespace ui {
class Image;
}
class LevelInfo;
class NextButton;
class Pole;
class SceneObject;
class Sprite;
class Text;

class GM : public Singleton<GM> {
 public:
  static constexpr const char* TypeName = "GM";

  using SpriteRef = std::shared_ptr<const Sprite>;

  // Story runs 0 to this one teach the controls instead of showing the clock and the run panel.
  static constexpr int LAST_TUTORIAL_LEVEL = 4;
  // A skipped run's clock reads this, and the skier is put this far above the finish.
  static constexpr float SKIPPED_RACE_TIME = 99.0f;
  static constexpr float SKIP_DROP = 1.0f;
  // Clock font sizes: normal, and in the last three seconds of an endless run.
  static constexpr int CLOCK_FONT_SIZE = 90;
  // The clock animator's "time" when it is not counting down.
  static constexpr float CLOCK_IDLE_TIME = 10.0f;
  // A gate missed on the endless mountain costs this many seconds.
  static constexpr float ENDLESS_MISS_PENALTY = 2.0f;
  // The endless course grows a batch when the skier is this close above its last gate.
  static constexpr float ENDLESS_BATCH_DISTANCE = 120.0f;
  // The next gate is named this far before the skier reaches the one it is about to pass.
  static constexpr float LOOK_AHEAD_DISTANCE = 5.0f;
  // The race camera's floor sits this far above the finish gate.
  static constexpr float FINISH_FLOOR_MARGIN = 4.0f;
  // Below this speed a skier whose endless clock ran out has come to rest.
  static constexpr float ENDLESS_REST_SPEED = 0.05f;
  // The next-run move of the camera to the skier.
  static constexpr float NEXT_LEVEL_CAMERA_MOVE = 0.8f;
  // After a rank-up's bar filled, the new rank's bar fills from empty over this long.
  static constexpr float NEW_RANK_FILL_SECONDS = 0.75f;

  // Hint texts of the tutorial runs and of the clock before the start.
  static constexpr const char* TEXT_FLICK_TO_SKI = "FLICK TO SKI";
  static constexpr const char* TEXT_TOUCH_AND_HOLD = "TOUCH AND HOLD";
  static constexpr const char* TEXT_TOUCH_AND_HOLD_FIRST = "TOUCH AND HOLD\nWITH YOUR THUMB";
  static constexpr const char* TEXT_FLICK_TO_START = "FLICK TO START";
  static constexpr const char* TEXT_WRONG_SIDE = "WRONG SIDE";
  static constexpr const char* TEXT_RED_LEFT = "RED = LEFT";
  static constexpr const char* TEXT_BLUE_RIGHT = "BLUE = RIGHT";

  GM() = default;
  GM(const GM& other) = default;

  // --- State of the run -----------------------------------------------------------------------------
  bool raceStarted = false;         // the skier has started this try
  bool raceComplete = false;        // this try is over (finished, failed or timed out)
  bool paused = false;              // the pause panel is up
  float raceTime = 0.0f;            // seconds skied this try; on the endless mountain, seconds left
  bool dailyChallengeMode = false;  // this run is the daily race
  bool levelSkipped = false;        // the current try was skipped
  int currentLevel = 0;             // run being played (-1 on the endless mountain)
  bool currentGoalIsTime = false;   // the run was completed once: the goal is now its gold time
  // Tries at the current goal: +1 on every crash, every gate missed and every finish off the endless
  // mountain; the level table resets it to 0 when a run is loaded.
  int currentGoalAttempts = 1;
  glm::vec2 currentLevelStartPoint{0.0f, 0.0f};  // where the skier starts this run
  float timeRequired = 0.0f;                     // gold time (the story mountain's only goal)
  float easyTimeRequired = 0.0f;                 // the challenge mountain's easier goal
  bool swipeMode = false;                        // control mode, from the preference "SwipeMode"
  bool tutorialActive = false;                   // this run teaches the controls
  bool handTutorialActive = false;               // the hand (not the thumb) is the figure shown
  bool blockShopButtonAppearing = false;         // the end panel does not count the money up
  int colorShiftIndex = 0;                       // endless colour cycle: grade shown now
  float colorShiftTimer = 0.0f;                  // seconds since the last colour step
  float colorShiftFrequency = 1.0f;              // seconds between endless colour steps

  // --- Gates ----------------------------------------------------------------------------------------
  // The run's gates in downhill order, ending with the finish; pooled objects, filled by the course code
  // (or collected by GetAndSortPoles).
  std::vector<Pole*> poleList;
  int polePassCount = 0;
  Pole* nextPole = nullptr;  // the gate the skier is about to pass (or the one after, once close)
  FlagIndicator* flagIndicator = nullptr;

  // --- Results --------------------------------------------------------------------------------------
  float lastScore = 0.0f;  // the daily time last posted
  int preRewardMoney = 0;  // the money shown while the end panel counts up
  // The last finish's result could not be written to the saved progress (the store refused it): the card
  // says so, and a headless run ends with its own exit status.
  bool resultNotSaved = false;
  // Fills the end panel's results from what the finish recorded; its look is authored with the card.
  ResultsCard resultsCard;

  // --- Authored interface ---------------------------------------------------------------------------
  Text* timer = nullptr;                      // the race clock
  Animator* timerAnimator = nullptr;          // float "time": the clock pulses in the last seconds
  Animator* TimerModifierAnimator = nullptr;  // triggers "addTime", "loseTime"; its object has the label
  Text* extensionDistanceHud = nullptr;       // endless distance
  SceneObject* pausePanel = nullptr;
  SceneObject* pauseButton = nullptr;
  ui::Image* pauseImage = nullptr;
  SpriteRef pauseIcon;
  SpriteRef backIcon;
  // Triggers "StartConversation", "ConversationComplete", "Retry", "NextConversation" and the results'
  // triggers, bool "Diamond". Its animator is found when the manager is created.
  SceneObject* endRunPanel = nullptr;
  Animator* endRunAnimator = nullptr;
  SceneObject* endDailyPanel = nullptr;
  Text* endDailyTime = nullptr;
  SceneObject* endRunPanelTutorial = nullptr;
  SceneObject* options = nullptr;
  SceneObject* skipButton = nullptr;
  SceneObject* freeSkip = nullptr;    // the skip button's free face
  Animator* regularReward = nullptr;  // trigger "NextLevel"
  Animator* goldReward = nullptr;     // trigger "NextLevel"
  LevelInfo* levelInfo = nullptr;
  NextButton* nextButton = nullptr;
  SceneObject* leaderboardButton = nullptr;
  Text* moneyText = nullptr;
  ui::Image* goldIcon = nullptr;  // the medal of the run's goal (the gold time on the story mountain)
  glm::vec4 goldColour{1.0f, 0.84f, 0.0f, 1.0f};
  Text* endPanelTimer = nullptr;
  Text* skippedRemainingText = nullptr;
  Text* endPanelLine1 = nullptr;  // "LEVEL COMPLETE", or the easy goal (or distance) beside its icon
  Text* endPanelBest = nullptr;   // the gold goal, with the time over or under it
  Text* endPanelComplete = nullptr;
  Text* endPanelReward = nullptr;      // experience for completing the run
  Text* endPanelGoldReward = nullptr;  // experience for its gold goal
  Text* endPanelLevelNumber = nullptr;
  Text* rewardEndlessBestText = nullptr;  // the endless mode's best distance
  ui::Image* goldTargetIcon = nullptr;    // the icon before the gold goal's line
  ui::Image* challenge1Icon = nullptr;    // the icon before the easy goal's line (challenge and endless)
  ui::Image* endPanelImage = nullptr;
  ui::Image* endPanelBannerImage = nullptr;
  ui::Image* endPanelRankBarBacking = nullptr;
  SpriteRef regularNode;
  SpriteRef hardNode;
  SpriteRef challengeNode;
  SpriteRef extensionNode;
  glm::vec4 hardColour{0.85f, 0.25f, 0.25f, 1.0f};
  glm::vec4 panelColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 panelRankBackingColour{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec4 hardPanelColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 hardPanelRankBackingColour{0.8f, 0.8f, 0.8f, 1.0f};
  SceneObject* rankUpRoot = nullptr;
  ui::Image* rankFill = nullptr;  // the rank bar: its x scale is the progress through the rank
  Text* rankText = nullptr;

  // Tutorial.
  SceneObject* handTutorial = nullptr;
  SceneObject* thumbTutorial = nullptr;
  Text* tutorialText = nullptr;
  ui::Image* tutorialMistake = nullptr;
  Text* tutorialMistakeText = nullptr;
  glm::vec4 tutorialMistakeRed{0.86f, 0.2f, 0.2f, 1.0f};
  glm::vec4 tutorialMistakeBlue{0.2f, 0.35f, 0.86f, 1.0f};

  // --- Lifecycle ------------------------------------------------------------------------------------
  // Sets up a run once the level table has loaded it.
  void StartGM(int startingLevel, bool challengeModeActive);
  // The skier's first valid input: the clock starts.
  void StartRace();
  // Pause during a race; before the start it leaves to the map.
  void Pause();
  void Resume();
  void MenuButtonPressed();
  // Leave to the map.
  void Menu(bool switchMountain, int switchTarget);
  // The retry button.
  void RetryLevel();
  // Reset for another try (or, with nextLevel, for the run below this one).
  void RetryLevel(bool nextLevel, bool eventPlaying);
  // The next button: the next run is laid below this one and the camera follows.
  void NextLevel();
  // The skip reward: the run completes at once with the skip recorded.
  void SkipLevel();
  void EnableSkipLevelButton(bool popIn);
  // Clears the race scene when the map is rebuilt.
  void ResetGM();
  // A story conversation ended: show the run's interface.
  void ConversationComplete();
  void ShowNextLevelUI(bool animateInfo);
  void HideEndRunPanel();
  // The player chose a control mode while a run is on screen.
  void RefreshTutorialType();

  // --- Gates ----------------------------------------------------------------------------------------
  // Collects every active gate of the scene in downhill order and puts the camera's floor at the finish.
  void GetAndSortPoles();
  // A gate was passed on its correct side.
  void PassFlag(Pole& pole);
  // A gate was passed on its wrong side (or the skier left the course).
  void MissFlag(bool red);
  // An endless time-extension line: adds the value rounded to whole seconds.
  void PassTimeExtensionLine(float additionalTime);

  // --- Results --------------------------------------------------------------------------------------
  // The run reached its end: the time is cut to hundredths, the try ends and the end panel shows.
  void FinishRace();
  // "$" and the saved money.
  void UpdateMoney();
  // One step of the money count-up.
  void UpdateMoneyRaceComplete();
  // What one step of the count-up adds: a hard run pays in fives.
  int MoneyStep() const;
  // The daily leaderboard stored an improved daily time.
  void ScoreSubmitComplete(int category);
  // The rank-up display (a timed sequence on this manager).
  void StartRankUp(int rank);

  // --- Helpers --------------------------------------------------------------------------------------
  // A race time cut to hundredths: t - 0.005 rounded to two decimals, halves to even.
  static float CutToHundredths(float t);
  // A number rounded to the nearest whole number, halves to even.
  static int RoundHalfEven(double v);
  // The endless distance: the skier's -y in whole metres.
  static int DistanceOf(float y);
  // The time change label under TimerModifierAnimator.
  Text* TimerModifierText() const;
  // The text shown by the tutorial's hint for the current mode, run and moment.
  std::string TutorialHint(bool atSetUp) const;

  // --- Hooks ----------------------------------------------------------------------------------------
  void Awake() override;
  void FixedUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Sequence NextLevelSequence();
  Sequence RankUpSequence(int rank);
  // Whether the skip button should be offered now.
  bool SkipOffered() const;
  void ShowTutorialFigure();
  void HonourForcedTutorial();
  void SetClockShown(bool shown);
  void SetClockText(const std::string& text);
  void StepClock(float dt);
  void LookAhead();
  void StepEndlessCourse(float dt);
  // Parks the next-gate arrow out of sight.
  void HideArrow();
  // A finished run off the tutorial and the daily race: recorded, reported and shown on the card.
  void ShowResults();
  // Records the finish in the saved progress and reports its achievements; what the card needs of it.
  RunOutcome RecordResult();
};

}  // namespace fl

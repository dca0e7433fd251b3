#pragma once
// The screen flow. The whole game lives in one scene, and the player moves between its screens as roots
// are switched on and off: the splash at start, the mountain map, the race (the game root), and the
// overlays over either (the steering chooser, gear, settings with the credits, progress, the daily
// leaderboard, the advice character). It loads a run, an endless run or the daily race, returns from a
// race to the map, switches the mountain with its unlock prompts, and reads the platform's back key.
//
// Most operations are bound to buttons of the interface; any root or widget the scene leaves out is
// skipped, so small test scenes need only what they use.

#include <string>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"

namespace fl {

class CanvasGroup;
class ScrollRect;
class ScrollRectSnap;
class SceneObject;
namespace ui {
class Image;
}

class SceneManager : public Singleton<SceneManager> {
 public:
  static constexpr const char* TypeName = "SceneManager";

  // A back key acted on blocks the next ones for this long, so a held key does not repeat.
  static constexpr float BACK_BUTTON_GUARD = 0.2f;
  // Ranks and runs that open the other mountains and the gear.
  static constexpr int CHALLENGE_RANK = 6;
  static constexpr int ENDLESS_RUN = 144;
  // The daily race is one of the story runs from this one up to (not including) the last.
  static constexpr int DAILY_FIRST_RUN = 200;
  static constexpr int DAILY_END_RUN = 800;
  // The settings' page strip at the credits page.
  static constexpr float CREDITS_POSITION = 0.333f;

  static constexpr const char* TEXT_HARDCORE_LOCKED =
      "Dude you need to finish story mode to unlock Hardcore Endless mode, Gary out.";
  static constexpr const char* TEXT_CHALLENGE_LOCKED =
      "Dude, no way you're ready to shred it on Challenge Mountain, you'd more like dead it, am i rite? Gary "
      "out.";
  static constexpr const char* TEXT_ENDLESS_LOCKED =
      "Dude, you need to reach run 145 in story mode to unlock endless mountain. Gary out.";
  static constexpr const char* TEXT_GEAR_LOCKED =
      "Dude, you haven't earnt any sweet gear yet, get back on the slopes. Gary Out.";
  static constexpr const char* TEXT_ENDING_HARDCORE =
      "Yo, tough break, on the bright side you can take on Hardcore Endless mode now. Gary out.";

  // --- Authored ------------------------------------------------------------------------------------
  SceneObject* mapRoot = nullptr;
  SceneObject* gameRoot = nullptr;
  SceneObject* controlSelection = nullptr;
  SceneObject* inventoryRoot = nullptr;
  SceneObject* inventoryPlayerCamera = nullptr;
  SceneObject* settingsRoot = nullptr;
  SceneObject* splashRoot = nullptr;
  SceneObject* progressRoot = nullptr;
  SceneObject* larryRoot = nullptr;
  SceneObject* leaderboardRoot = nullptr;
  // The race interface; hidden while an overlay menu is open over a race.
  CanvasGroup* gameUICanvas = nullptr;
  // The settings' horizontally scrolled page strip, ending in the credits.
  ScrollRect* settingsStrip = nullptr;
  ScrollRectSnap* settingsSnap = nullptr;
  // Black overlays: the one faded away when the credits follow an ending, and the one the ending left.
  ui::Image* fadeIn = nullptr;
  ui::Image* fadeOut = nullptr;

  // --- State ---------------------------------------------------------------------------------------
  // On the next map build, centre the story map on `currLevel`; the map builder clears it.
  bool setMenuPos = false;
  // The story run that was last played.
  int currLevel = 0;
  // The return to the map is under way.
  bool changingScenes = false;
  // Show the steering hint at the next race start; the race shows it and clears the request.
  bool forceShowTutorial = false;
  // Seconds until the back key may act again; it acts only once this is below 0.
  float backButtonTimer = 0.0f;
  bool dailyRaceActive() const { return dailyRaceActive_; }

  // --- Races -----------------------------------------------------------------------------------------
  void LoadLevel(int levelNum);
  void LoadEndless(bool hard);
  void LoadDailyRace();
  // The story run of the daily race on day `daySeed` (days since 1970 in UTC).
  static int DailyRun(int daySeed);
  // The same run, worked out without reseeding the game's generator (any thread may ask).
  static int DailyRunOf(int daySeed);
  // Leaves the race for the map (a timed sequence; see ReturnToMap).
  void LoadMap(bool switchMountain, int switchTarget);

  // --- Mountains -------------------------------------------------------------------------------------
  // 0 story, 1 challenge, 2 endless; any other value only refreshes the map's interface.
  void SwitchMountain(int switchTarget);
  void ZenButtonPressed();
  void ChallengeMountainButtonPressed();
  void InfiniteMountainButtonPressed();

  // --- Overlays ----------------------------------------------------------------------------------------
  void ShowControlOptions();
  void SetSwipeMode(bool swipe);
  void GearMenuButtonPressed();
  void ShowGearMenu();
  void HideGearMenu();
  void ShowSettings(bool toCredits);
  void HideSettings();
  void ShowProgress();
  void HideProgress();
  void ShowLeaderboard();
  void HideLeaderboard();
  void ShowSocialInterface();
  void ShowAchvievements();
  void ShowLarry();
  void HideLarry();
  // The back key was released: the first rule that matches the screen acts.
  void ManageBackButton();
  void RaceKeys();

  // The game starts with the stored mute setting applied.
  void Start() override;
  // Whether any overlay root or a prompt is open (the map takes no touches then).
  bool OverlayOpen() const;
  // A screen of the game services, the advert or rating card, or the consent screen is up.
  bool ServicesCardOpen() const;
  // The map is about to be uncovered by the splash: on a first start the steering chooser comes first.
  void SplashFinished();

  void Awake() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Sequence ReturnToMap(bool switchMountain, int switchTarget);
  Sequence FadeInToCredits();
  void HideRaceInterface();
  void ShowRaceInterface();
  void ReportMap();
  bool dailyRaceActive_ = false;
  // The map is shown once the first-start chooser closes.
  bool mapPending_ = false;
};

}  // namespace fl

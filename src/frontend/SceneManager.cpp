/*
 * Moves the game between the map and the race by switching two root objects, and lays menus over
 * either. The Load methods turn the map off and the game on, load a course and start GM;
 * ReturnToMap runs as a sequence that clears the race before it swaps the roots back. Overlays are
 * roots of their own, tested one by one in OverlayOpen and ManageBackButton, so a new one has to
 * be added to both. Flags such as dailyRaceActive_ and mapPending_ carry a decision from one step
 * to a later one.
 */
#include "frontend/SceneManager.h"

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "course/ProcGen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Auto.h"
#include "foundation/ObjectPool.h"
#include "frontend/MapUI.h"
#include "frontend/Prompt.h"
#include "frontend/ScreenReport.h"
#include "frontend/ScrollRectSnap.h"
#include "hazards/Chaser.h"
#include "hazards/CorpseDeer.h"
#include "hazards/Helicopter.h"
#include "online/AdManager.h"
#include "online/BoardLink.h"
#include "online/ConsentManager.h"
#include "online/LeaderboardMenu.h"
#include "online/RatingCard.h"
#include "online/ServicesScreen.h"
#include "online/SocialManager.h"
#include "progress/InventoryMenu.h"
#include "progress/ProgressManager.h"
#include "progress/ProgressScreen.h"
#include "progress/RankRewardController.h"
#include "race/FlagIndicator.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "story/CharacterEventManager.h"
#include "story/EndingManager.h"
#include "story/LarryAdviceManager.h"
#include "story/PlayerAI.h"
#include "world/MapSpawner.h"
#include "world/PathMaker.h"

namespace fl {

namespace {

// The helicopter and the endless best-run line are moved here between races and not switched off.
constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

bool IsOn(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}

void SetOn(SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}

void Say(const char* text) {
  if (Prompt* prompt = Prompt::Instance()) {
    prompt->DisplayPrompt(text);
  } else {
    Log::MessageF("Prompt (no message box in the scene): {}", text);
  }
}

SoundManager* Sound() {
  return SoundManager::Instance();
}

}  // namespace

void SceneManager::Awake() {
  // The desktop window paces itself to 60 frames a second (FramePacer); nothing to set here.
  SetOn(splashRoot, true);
  // A saved mute silences the master volume already here; Start then hands the matter to
  // SoundManager::ApplyMute.
  if (Prefs::GetInt("mute", 0) == 1) Audio::SetMasterVolume(0.0f);
}

// --- Races -----------------------------------------------------------------------------------------------

void SceneManager::LoadLevel(int levelNum) {
  const Mountain mountain = MapSpawner::Current();
  if (mountain == Mountain::endless) {
    Log::MessageF("Run {} was tapped on the endless mountain, which starts from its own panel", levelNum);
    return;
  }
  LevelLoader* loader = LevelLoader::Instance();
  if (loader == nullptr) return;
  // Valid runs go from 0 to LevelCount() - 1. The check comes before the roots are switched, so a
  // bad number leaves the player on the map.
  if (levelNum < 0 || levelNum >= loader->LevelCount()) {
    Log::ErrorF("There is no {} run {} to open: the table holds {} runs", ScreenReport::NameOf(mountain),
                levelNum, loader->LevelCount());
    return;
  }
  // Cleared for an ordinary race, because ReturnToMap skips its map refresh while this is set.
  dailyRaceActive_ = false;
  SetOn(mapRoot, false);
  SetOn(gameRoot, true);
  Log::Message("LOAD LEVEL");
  // Found once the game root is on.
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  // All three ways into a race keep this order: the start point is zeroed, the course is loaded,
  // and only then is GM started.
  gm->currentLevelStartPoint = glm::vec2(0.0f);
  loader->LoadLevel(levelNum);
  gm->StartGM(levelNum, false);
  ScreenReport::Shown("race", mountain, levelNum);
}

void SceneManager::LoadEndless(bool hard) {
  const ProgressManager* progress = ProgressManager::Instance();
  // Missing progress counts as locked. The test stands before the root switch, so a refusal
  // changes nothing but the message on screen.
  if (hard && (progress == nullptr || !progress->endingCompleted)) {
    Say(TEXT_HARDCORE_LOCKED);
    return;
  }
  dailyRaceActive_ = false;
  SetOn(mapRoot, false);
  SetOn(gameRoot, true);
  GM* gm = GM::Instance();
  LevelLoader* loader = LevelLoader::Instance();
  if (gm == nullptr || loader == nullptr) return;
  gm->currentLevelStartPoint = glm::vec2(0.0f);
  loader->LoadEndlessLevel(hard);
  // An endless race passes -1 where the others pass a run index. The report below carries the mode
  // in its place: 1 for hard, 0 for normal.
  gm->StartGM(-1, false);
  ScreenReport::Shown("race", Mountain::endless, hard ? 1 : 0);
}

int SceneManager::DailyRun(int daySeed) {
  // Seeding with the day makes the draw repeatable: the same day seed gives the same run. It also
  // reseeds the shared generator, so later draws from Random follow on from this seed.
  Random::InitState(daySeed);
  return Random::Range(DAILY_FIRST_RUN, DAILY_END_RUN);
}

int SceneManager::DailyRunOf(int daySeed) {
  // Takes the seed directly, with no InitState call here, for callers that only want to know the
  // run.
  return Random::FirstRange(daySeed, DAILY_FIRST_RUN, DAILY_END_RUN);
}

void SceneManager::LoadDailyRace() {
  // Stays set after the race, so that ReturnToMap can tell a daily race from an ordinary one.
  dailyRaceActive_ = true;
  // The daily race is a story run, whichever mountain the map shows.
  if (MapSpawner::Current() != Mountain::story) {
    if (MapSpawner* map = MapSpawner::Instance()) map->currentMountain = Mountain::story;
  }
  SetOn(mapRoot, false);
  SetOn(leaderboardRoot, false);
  SetOn(gameRoot, true);
  SocialManager* social = SocialManager::Instance();
  // A negative daySeed means the day is not known yet. SetDay is asked for it first; if it is
  // still negative, or there is no SocialManager, the count of UTC days since the epoch takes its
  // place, so there is a seed in either case.
  if (social != nullptr && social->daySeed < 0) social->SetDay();
  int day = social != nullptr ? social->daySeed : -1;
  if (day < 0) day = static_cast<int>(Clock::DaysSinceEpoch(Clock::UtcNow()));
  const int run = DailyRun(day);
  // The end card's version of the leaderboard shows the day's rows when the race ends.
  if (LeaderboardMenu* board = LeaderboardMenu::Instance()) board->Refresh(day);
  Log::Message("LOAD LEVEL DAILY");
  GM* gm = GM::Instance();
  LevelLoader* loader = LevelLoader::Instance();
  if (gm == nullptr || loader == nullptr) return;
  gm->currentLevelStartPoint = glm::vec2(0.0f);
  if (BoardLink* link = BoardLink::Instance()) link->DailyRaceStarting(day, run);
  loader->LoadLevel(run);
  gm->StartGM(run, true);
  ScreenReport::Shown("race", Mountain::story, run);
}

void SceneManager::LoadMap(bool switchMountain, int switchTarget) {
  Log::MessageF("Map requested (switch mountain {}, target {})", switchMountain, switchTarget);
  // Started as a sequence because the return has a wait in its middle; this call does not see it
  // through to the end.
  StartSequence(ReturnToMap(switchMountain, switchTarget), "ReturnToMap");
}

Sequence SceneManager::ReturnToMap(bool switchMountain, int switchTarget) {
  // Stays true across the wait, until the map is on and set up.
  changingScenes = true;
  GM* gm = GM::Instance();
  // Only a story race is remembered. Once setMenuPos is set, ReportMap names currLevel on the
  // story mountain in place of the spawner's target button.
  if (MapSpawner::Current() == Mountain::story) {
    setMenuPos = true;
    if (gm != nullptr) currLevel = gm->currentLevel;
  }
  if (gm != nullptr) gm->RetryLevel(false, false);
  if (ProcGen* course = ProcGen::Instance()) {
    course->ClearOldLevel();
    course->ClearOldLevel();
  }
  if (gm != nullptr) gm->ResetGM();
  if (CameraRig* rig = CameraRig::Instance()) {
    rig->transform().SetPosition(glm::vec3(0.0f));
  }
  if (PlayerAI* ai = PlayerAI::Instance()) ai->ResetAI();
  if (CorpseDeer* carcass = CorpseDeer::Instance()) carcass->CleanUp();
  if (Helicopter* helicopter = Helicopter::Instance()) helicopter->transform().SetPosition(PARKED);
  EndingManager* endings = EndingManager::Instance();
  if (endings != nullptr) {
    if (SceneObject* line = endings->endlessBestRunLine.Get()) line->transform().SetPosition(PARKED);
  }
  if (gm != nullptr && gm->flagIndicator != nullptr) {
    // Put away where the race parks it (behind the slope).
    Transform& arrow = gm->flagIndicator->transform();
    // The depth from before SetToInactive is put back afterwards, while x and y stay where that
    // call leaves them.
    const float z = arrow.position().z;
    gm->flagIndicator->SetToInactive();
    arrow.SetPosition({arrow.position().x, arrow.position().y, z});
  }
  if (endings != nullptr) {
    SceneObject* chaser = endings->endingChaser.Get();
    // Only a chaser that is up is recycled; one that is already off is not handed to the pool.
    if (chaser != nullptr && chaser->activeInHierarchy()) {
      // RecycleFP comes before the chaser itself goes to the pool.
      if (Chaser* hunter = chaser->GetComponent<Chaser>()) hunter->RecycleFP();
      ObjectPool::Recycle(*chaser);
    }
  }
  if (PathMaker* path = PathMaker::Instance()) path->ResetPath();

  // Splits the return in two. The race is cleared above while the game root is still on; the trail
  // reset and the swap of the roots follow after the wait.
  co_await WaitForSeconds{0.001f};

  if (PlayerAI* ai = PlayerAI::Instance()) ai->ResetTrail();
  SetOn(gameRoot, false);
  SetOn(mapRoot, true);
  // The mountain is switched with the map root already on, and before SetupUI and the refresh
  // below.
  if (switchMountain) SwitchMountain(switchTarget);
  if (MapUI* ui = MapUI::Instance()) ui->SetupUI();
  // A daily race leaves the map unrefreshed here. After any other race RefreshMap gets true only
  // when the player comes back to the story mountain without a switch.
  if (!dailyRaceActive_) {
    if (MapSpawner* map = MapSpawner::Instance())
      map->RefreshMap(!switchMountain && MapSpawner::Current() == Mountain::story);
  }
  changingScenes = false;
  // SwitchMountain makes its own report, so a return that switches is not reported a second time.
  if (!switchMountain) ReportMap();
}

void SceneManager::ReportMap() {
  const Mountain mountain = MapSpawner::Current();
  int run = 0;
  if (const MapSpawner* map = MapSpawner::Instance()) run = map->targetButton;
  if (mountain == Mountain::story && setMenuPos) run = currLevel;
  ScreenReport::Shown("map", mountain, run);
}

// --- Mountains ---------------------------------------------------------------------------------------------

void SceneManager::SwitchMountain(int switchTarget) {
  MapSpawner* map = MapSpawner::Instance();
  // Targets are 0 for story, 1 for challenge and 2 for endless. Any other number leaves the
  // mountain as it is and is not reported, though the tabs are still refreshed.
  const bool known = switchTarget >= 0 && switchTarget <= 2;
  if (map != nullptr) {
    if (switchTarget == 2) map->SetInfiniteMountain();
    if (switchTarget == 1) map->SetChallangeMountain();
    if (switchTarget == 0) map->SetZenMountain();
  }
  // Has to follow the spawner's change, because RefreshMapUI reads the current mountain from it.
  if (MapUI* ui = MapUI::Instance()) ui->RefreshMapUI();
  if (known && map != nullptr) ScreenReport::Shown("map", map->currentMountain, map->targetButton);
}

void SceneManager::ZenButtonPressed() {
  SwitchMountain(0);
}

void SceneManager::ChallengeMountainButtonPressed() {
  const ProgressManager* progress = ProgressManager::Instance();
  // A player exactly at CHALLENGE_RANK gets in. Missing progress counts as locked.
  if (progress == nullptr || progress->GetRank() < CHALLENGE_RANK) {
    Say(TEXT_CHALLENGE_LOCKED);
  } else {
    // The tab opens the challenge mountain at its top.
    if (MapSpawner* map = MapSpawner::Instance()) map->challengeTarget = 0;
    SwitchMountain(1);
  }
}

void SceneManager::InfiniteMountainButtonPressed() {
  const ProgressManager* progress = ProgressManager::Instance();
  // Reaching ENDLESS_RUN itself is enough to open the endless mountain.
  if (progress == nullptr || progress->currentHighestLevel < ENDLESS_RUN) {
    Say(TEXT_ENDLESS_LOCKED);
  } else {
    SwitchMountain(2);
  }
}

// --- Overlays
// ------------------------------------------------------------------------------------------------

void SceneManager::HideRaceInterface() {
  if (!IsOn(gameRoot) || gameUICanvas == nullptr) return;
  // Alpha alone would leave unseen buttons that still take taps, so input is turned off with it.
  gameUICanvas->alpha = 0.0f;
  gameUICanvas->interactable = false;
  gameUICanvas->blocksRaycasts = false;
}

void SceneManager::ShowRaceInterface() {
  // Does not ask whether the game root is on; SetSwipeMode and HideGearMenu check that before they
  // call.
  if (gameUICanvas == nullptr) return;
  gameUICanvas->alpha = 1.0f;
  gameUICanvas->interactable = true;
  gameUICanvas->blocksRaycasts = true;
}

void SceneManager::ShowControlOptions() {
  SetOn(controlSelection, true);
  HideRaceInterface();
  ScreenReport::Shown("controls");
}

void SceneManager::SetSwipeMode(bool swipe) {
  // Has to run before the new value is stored, since it compares with the old one. No saved key
  // sends an initial choice, a saved 0 with swipe true sends a change, and the same choice again
  // sends nothing.
  if (!Prefs::HasKey("SwipeMode")) {
    if (GameStats* stats = GameStats::Instance()) stats->InitialControlChoiceSend(swipe);
  } else if (swipe != (Prefs::GetInt("SwipeMode", 0) == 1)) {
    if (GameStats* stats = GameStats::Instance()) stats->ControlChoiceChangeSend(swipe);
  }
  Prefs::SetInt("SwipeMode", swipe ? 1 : 0);
  SetOn(controlSelection, false);
  // During a race the interface returns and the tutorial type is refreshed at once. On the map
  // there is no race to refresh, so forceShowTutorial is set instead.
  if (IsOn(gameRoot)) {
    ShowRaceInterface();
    if (GM* gm = GM::Instance()) gm->RefreshTutorialType();
  } else {
    forceShowTutorial = true;
  }
  // SplashFinished put off the map's report while the steering question was up. It is made now,
  // and the flag is cleared so that later changes of steering do not repeat it.
  if (mapPending_) {
    mapPending_ = false;
    ReportMap();
  }
}

void SceneManager::SplashFinished() {
  // A first start asks how the player wants to steer before the map.
  if (!Prefs::HasKey("SwipeMode") && controlSelection != nullptr) {
    mapPending_ = true;
    ShowControlOptions();
  } else {
    ReportMap();
  }
}

void SceneManager::GearMenuButtonPressed() {
  const ProgressManager* progress = ProgressManager::Instance();
  // The wardrobe opens from rank 1; rank 0 or missing progress gets the message.
  if (progress == nullptr || progress->GetRank() <= 0) {
    Say(TEXT_GEAR_LOCKED);
  } else {
    ShowGearMenu();
  }
}

void SceneManager::ShowGearMenu() {
  SetOn(inventoryRoot, true);
  SetOn(inventoryPlayerCamera, true);
  if (InventoryMenu* menu = InventoryMenu::Instance()) menu->SetupMenu();
  HideRaceInterface();
  ScreenReport::Shown("wardrobe");
}

void SceneManager::HideGearMenu() {
  // The gear menu closes its own root.
  SetOn(inventoryRoot, false);
  SetOn(inventoryPlayerCamera, false);
  // The wardrobe can be opened over the map too, where there is no race interface to bring back.
  if (IsOn(gameRoot)) {
    ShowRaceInterface();
    if (GM* gm = GM::Instance()) gm->UpdateMoney();
  }
}

void SceneManager::ShowSettings(bool toCredits) {
  SetOn(settingsRoot, true);
  if (toCredits) StartSequence(FadeInToCredits(), "FadeIn");
  if (settingsStrip != nullptr)
    settingsStrip->SetHorizontalNormalizedPosition(toCredits ? CREDITS_POSITION : 0.0f);
  // The strip's position and the snap's page are set together, so the two agree: page 1 with
  // CREDITS_POSITION, page 0 with the start of the strip.
  if (settingsSnap != nullptr) settingsSnap->SetPos(toCredits ? 1 : 0);
  ScreenReport::Shown("settings");
}

Sequence SceneManager::FadeInToCredits() {
  co_await WaitForSeconds{0.5f};
  // The fadeOut cover goes in one step. The fadeIn cover fades to clear first and is switched off
  // after that.
  if (fadeOut != nullptr) fadeOut->gameObject().SetActive(false);
  if (fadeIn != nullptr) {
    co_await Auto::ColorTo(*fadeIn, glm::vec4(0.0f), 1.0f);
    fadeIn->gameObject().SetActive(false);
  }
  // The saved key limits the message to the first time the credits are reached this way.
  if (Prefs::GetInt("endingGarySeen", 0) != 1) {
    Say(TEXT_ENDING_HARDCORE);
    Prefs::SetInt("endingGarySeen", 1);
  }
}

void SceneManager::HideSettings() {
  SetOn(settingsRoot, false);
}

void SceneManager::ShowProgress() {
  SetOn(progressRoot, true);
  if (progressRoot != nullptr) {
    if (ProgressScreen* screen = progressRoot->GetComponent<ProgressScreen>()) screen->SetupProgress();
  }
  ScreenReport::Shown("progress");
}

void SceneManager::HideProgress() {
  SetOn(progressRoot, false);
}

void SceneManager::ShowLeaderboard() {
  SocialManager* social = SocialManager::Instance();
  // Asks for the day before the board opens, because the refresh below needs its seed.
  if (social != nullptr) social->SetDay();
  SetOn(leaderboardRoot, true);
  ScreenReport::Shown("leaderboard");
  // With no day known the board still opens, but its rows are not refreshed.
  if (social != nullptr && social->daySeed >= 0) {
    if (LeaderboardMenu* board = LeaderboardMenu::Instance()) board->Refresh(social->daySeed);
  }
}

void SceneManager::HideLeaderboard() {
  SetOn(leaderboardRoot, false);
}

void SceneManager::ShowSocialInterface() {
  if (SocialManager* social = SocialManager::Instance()) social->ShowSocial();
}

void SceneManager::ShowAchvievements() {
  if (SocialManager* social = SocialManager::Instance()) social->ShowAchievements();
}

void SceneManager::ShowLarry() {
  if (LarryAdviceManager* larry = LarryAdviceManager::Instance()) larry->SetupLarryScreen();
  SetOn(larryRoot, true);
  ScreenReport::Shown("advice");
}

void SceneManager::HideLarry() {
  SetOn(larryRoot, false);
}

bool SceneManager::OverlayOpen() const {
  const Prompt* prompt = Prompt::Instance();
  // RaceKeys does nothing while any of these is up, so an overlay left out of this list would let
  // P and Return through to the race beneath it.
  return IsOn(controlSelection) || IsOn(inventoryRoot) || IsOn(settingsRoot) || IsOn(progressRoot) ||
         IsOn(larryRoot) || IsOn(leaderboardRoot) || IsOn(splashRoot) ||
         (prompt != nullptr && prompt->open()) || ServicesCardOpen();
}

// The screens of the game services, the advert and rating cards and the consent screen lie over every
// other screen.
bool SceneManager::ServicesCardOpen() const {
  const Scene* scene = Scene::Current();
  if (scene == nullptr) return false;
  const ServicesScreen* screens = scene->Find<ServicesScreen>();
  const RatingCard* rating = scene->Find<RatingCard>();
  const ConsentForm* consent = scene->Find<ConsentForm>();
  const AdManager* ads = scene->Find<AdManager>();
  return (screens != nullptr && screens->open()) || (rating != nullptr && rating->open()) ||
         (consent != nullptr && consent->open()) || (ads != nullptr && ads->adShowing);
}

// --- The back key ------------------------------------------------------------------------------------------

void SceneManager::Start() {
  SoundManager::ApplyMute();
}

void SceneManager::Update() {
  // The back key acts on release, the race keys on press.
  if (Input::GetKeyUp(KeyCode::Escape)) ManageBackButton();
  if (Input::GetKeyDown(KeyCode::P) || Input::GetKeyDown(KeyCode::Return)) RaceKeys();
  // Runs on below zero without a floor. ManageBackButton accepts the key only when the timer is
  // negative, so a value of exactly zero still blocks it.
  backButtonTimer -= Time::deltaTime();
}

// The keys a controller's Start and A send (P and Return): Start pauses a race under way and resumes a
// paused one; A retries a finished run from its card. Menus over the race take neither.
void SceneManager::RaceKeys() {
  // A scene with no game root at all passes this test and counts as racing, which IsOn would
  // refuse.
  if (OverlayOpen() || (gameRoot != nullptr && !gameRoot->activeInHierarchy())) return;
  if (const AdManager* ads = AdManager::Instance(); ads != nullptr && ads->adShowing) return;
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  if (Input::GetKeyDown(KeyCode::P)) {
    // A paused race resumes whatever else holds. A new pause needs a race that has started, is not
    // complete and has its pause button showing.
    if (gm->paused) {
      gm->Resume();
    } else if (gm->raceStarted && !gm->raceComplete && IsOn(gm->pauseButton)) {
      gm->Pause();
    }
  } else if (!gm->paused && IsOn(gm->options)) {
    gm->RetryLevel();
  }
}

void SceneManager::ManageBackButton() {
  // The splash swallows the key, and so does the guard time that follows a dialogue tap or a
  // closed rank-up card.
  if (IsOn(splashRoot) || backButtonTimer >= 0.0f) return;
  SoundManager* sound = Sound();
  Prompt* prompt = Prompt::Instance();
  // The services' own screens lie above everything: the back key closes them first, and the rating card
  // takes it as "not now". The consent screen waits for its answer, and an advert for its end.
  if (const Scene* scene = Scene::Current()) {
    if (ServicesScreen* screens = scene->Find<ServicesScreen>(); screens != nullptr && screens->open()) {
      screens->Close();
      if (sound != nullptr) sound->ButtonBack();
      return;
    }
    if (RatingCard* rating = scene->Find<RatingCard>(); rating != nullptr && rating->open()) {
      rating->NotNow();
      if (sound != nullptr) sound->ButtonBack();
      return;
    }
    const ConsentForm* consent = scene->Find<ConsentForm>();
    if (consent != nullptr && consent->open()) return;
  }
  // From here down each open screen takes the press and returns, so one press closes one layer and
  // the order of the tests decides which goes first. With the wardrobe and a prompt both open, the
  // first press closes the prompt and the second the wardrobe.
  if (IsOn(controlSelection)) {
    // Backing out confirms the saved choice. When none is saved yet, 0 is read and stored, so the
    // first-start question counts as answered with swipe off.
    SetSwipeMode(Prefs::GetInt("SwipeMode", 0) == 1);
    if (sound != nullptr) sound->ButtonBack();
    return;
  }
  if (IsOn(settingsRoot)) {
    if (sound != nullptr) sound->ButtonBack();
    HideSettings();
    return;
  }
  if (IsOn(progressRoot)) {
    if (sound != nullptr) sound->ButtonBack();
    HideProgress();
    return;
  }
  if (prompt != nullptr && prompt->open()) {
    prompt->ClosePrompt();
    if (sound != nullptr) sound->ButtonBack();
    return;
  }
  if (IsOn(inventoryRoot)) {
    // The menu's own closing is preferred; HideGearMenu steps in only when there is no
    // InventoryMenu.
    if (InventoryMenu* menu = InventoryMenu::Instance()) {
      menu->CloseMenu();
    } else {
      HideGearMenu();
    }
    if (sound != nullptr) sound->ButtonBack();
    return;
  }
  if (IsOn(larryRoot)) {
    // Larry decides: a line being typed completes, the free first advice goes on, else he says goodbye.
    if (LarryAdviceManager* larry = LarryAdviceManager::Instance()) {
      larry->BackgroundPressed();
    } else {
      HideLarry();
    }
    return;
  }
  if (IsOn(leaderboardRoot)) {
    if (sound != nullptr) sound->ButtonBack();
    HideLeaderboard();
    return;
  }
  // As in RaceKeys, a scene without a game root counts as being in the race.
  const bool gameOn = gameRoot == nullptr || gameRoot->activeInHierarchy();
  // On the map the key leads from the other mountains back to the story mountain, and on the story
  // mountain it does nothing.
  if (!gameOn && MapSpawner::Current() != Mountain::story) {
    SwitchMountain(0);
    if (sound != nullptr) sound->ButtonChallengeSelective();
    return;
  }
  if (!gameOn) return;
  if (const AdManager* ads = AdManager::Instance(); ads != nullptr && ads->adShowing) return;
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  // Only the first test that holds acts. A showing pause button comes first, then a paused race,
  // an open dialogue, the rank-up card and last the options card.
  if (IsOn(gm->pauseButton)) {
    gm->Pause();
    if (sound != nullptr) sound->ButtonBack();
  } else if (gm->paused) {
    gm->Resume();
    if (sound != nullptr) sound->ButtonForward();
  } else if (CharacterEventManager* events = CharacterEventManager::Instance();
             events != nullptr && events->chatWindowOpen()) {
    // The back key reads as a tap on the dialogue box, and a quick second press never skips a line.
    events->ScreenTapped();
    backButtonTimer = BACK_BUTTON_GUARD;
  } else if (IsOn(gm->rankUpRoot)) {
    if (RankRewardController* rewards = RankRewardController::Instance()) rewards->RankUpFinished();
    if (sound != nullptr) sound->ButtonForward();
    // The guard keeps a quick second press from reaching whatever appears once the rank-up card is
    // finished.
    backButtonTimer = BACK_BUTTON_GUARD;
  } else if (IsOn(gm->options)) {
    gm->Menu(false, 0);
    if (sound != nullptr) sound->ButtonBack();
  }
}

void SceneManager::RemapReferences(const CloneMap& map) {
  // Scene references added to the class later belong in this list as well.
  map.Remap(mapRoot);
  map.Remap(gameRoot);
  map.Remap(controlSelection);
  map.Remap(inventoryRoot);
  map.Remap(inventoryPlayerCamera);
  map.Remap(settingsRoot);
  map.Remap(splashRoot);
  map.Remap(progressRoot);
  map.Remap(larryRoot);
  map.Remap(leaderboardRoot);
  map.Remap(gameUICanvas);
  map.Remap(settingsStrip);
  map.Remap(settingsSnap);
  map.Remap(fadeIn);
  map.Remap(fadeOut);
}

}  // namespace fl

/*
 * Keeps the achievements' progress and passes it, with scores and ranks, to the game services.
 * Awake syncs the clock, loads the stored progress and signs in. ProgressAchievement adds to the
 * array in memory; outside a race Commit reports and stores the change at once, while during a
 * race it is marked in pending_ until LateUpdate finds the race over and FlushPending commits it.
 * Scores go to a board picked from the current mountain, and the show methods open that data on
 * ServicesScreen. The two small components at the end show the services' name and the signed-in
 * state in the settings.
 */
#include "online/SocialManager.h"

#include <cmath>

#include <fmt/format.h>

#include "course/ProcGen.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/GPGSConstants.h"
#include "online/RatingCard.h"
#include "online/ServiceReport.h"
#include "online/ServicesScreen.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

// Achievements reported by their steps, and how many steps they have.
bool CountsSteps(int n) {
  return n == 16 || n == 20 || n == 21;
}
bool CountsDistance(int n) {
  return n == 27 || n == 28;
}
constexpr int STEPS = 100;
constexpr int DISTANCE_STEPS = 10000;

// The settings' options, when the scene has them (small scenes leave them out).
SocialOptionsController* Options() {
  const Scene* scene = Scene::Current();
  return scene != nullptr ? scene->Find<SocialOptionsController>() : nullptr;
}

}  // namespace

// The loops run to the size of the member arrays, so the constant tables need at least 40 boards
// and 30 achievements. The key list takes its length from its own table, and CompletionCheck
// depends on that length.
SocialManager::SocialManager() {
  rankID = GPGSConstants::leaderboard_level;
  endlessID = GPGSConstants::leaderboard_endless_mountain;
  endlessHardID = GPGSConstants::leaderboard_endless_mountain__hardcore;
  for (size_t i = 0; i < challengeIDs.size(); ++i) challengeIDs[i] = GPGSConstants::CHALLENGE_LEADERBOARDS[i];
  for (size_t i = 0; i < achievementIDs.size(); ++i) achievementIDs[i] = GPGSConstants::ACHIEVEMENTS[i];
  IOSAchievements.assign(GPGSConstants::ACHIEVEMENT_KEYS.begin(), GPGSConstants::ACHIEVEMENT_KEYS.end());
}

void SocialManager::Awake() {
  if (leaderboardButton != nullptr) leaderboardButton->interactable = false;
  // Whether a race is under way is asked every frame while an achievement waits to be stored.
  gameObject().scene().KeepListOf<GM>();
  // The clock is synced once: later changes of the device clock do not move the day.
  programStartTime = Clock::UnixSeconds() - static_cast<std::int64_t>(Time::unscaledTime());
  timeSynced = true;
  achievementFloatArray = PrefsX::GetFloatArray("achievementData", 0.0f, ACHIEVEMENT_COUNT);
  // A shorter stored array is filled up with zeros, because ProgressAchievement checks its number
  // against the array's size.
  if (achievementFloatArray.size() < static_cast<size_t>(ACHIEVEMENT_COUNT))
    achievementFloatArray.resize(ACHIEVEMENT_COUNT, 0.0f);
  for (float& p : achievementFloatArray) {
    if (!std::isfinite(p)) p = 0.0f;
  }
  // The silent sign-in: the local services sign in at once.
  if (services_.SignIn()) {
    if (SocialOptionsController* options = Options()) options->GPAuthenticated();
    if (leaderboardButton != nullptr) leaderboardButton->interactable = true;
    SyncRank();
  } else if (SocialOptionsController* options = Options()) {
    options->GPSignOut();
  }
}

void SocialManager::SyncRank() {
  // The rank board always holds the player's rank: a rank the board has not heard of yet (one reached
  // while signed out, or before the board was kept) is posted at sign-in.
  const Scene* scene = Scene::Current();
  const ProgressManager* progress = scene != nullptr ? scene->Find<ProgressManager>() : nullptr;
  if (progress == nullptr || !networkReachable) return;
  const int rank = progress->GetRank();
  const std::vector<LocalGameServices::Score> best = LocalGameServices::Scores(rankID);
  // The front entry is taken as the best, so Scores has to list the highest rank first. An equal
  // rank is not posted again: 7 against a best of 7 does nothing.
  if (best.empty() || best.front().value < rank) SubmitRank(rank);
}

int SocialManager::AchievementNumber(const std::string& key) const {
  for (size_t i = 0; i < IOSAchievements.size(); ++i) {
    if (IOSAchievements[i] == key) return static_cast<int>(i);
  }
  return -1;
}

void SocialManager::ProgressAchievement(int n, float add) {
  if (!networkReachable) {
    Log::Warning("Network is not reachable. Cannot progress achievement.");
    return;
  }
  Log::MessageF("Attempting to add progress to {} ({})", n, add);
  if (n < 0 || static_cast<size_t>(n) >= achievementFloatArray.size()) {
    Log::WarningF("There is no achievement {}", n);
    return;
  }
  float& p = achievementFloatArray[static_cast<size_t>(n)];
  // Progress ends at the first value of 100 or more, which may lie above it: 90 plus 20 is kept as
  // 110, and the next call returns here.
  if (p >= COMPLETE) {
    Log::WarningF("Achievement {} has already been completed ({})", n, p);
    return;
  }
  // Checked before the addition: a NaN in the array would stay NaN whatever is added later and
  // never compare as complete.
  if (!std::isfinite(add)) {
    Log::WarningF("Achievement {} was offered progress that is not a number ({})", n, add);
    return;
  }
  p += add;
  // A racing frame touches neither the store nor the heap: progress made during a run (a clipped flag, a
  // cliff jump, a deer) is reported and stored as soon as the run is no longer under way.
  if (RaceUnderWay()) {
    // The array already holds the new value; the mark only delays Commit. Several additions in one
    // run therefore end in one commit of their sum.
    pending_[static_cast<size_t>(n)] = true;
    anyPending_ = true;
    return;
  }
  Prefs::Transaction transaction;
  Commit(n);
  if (!transaction.Commit()) Log::ErrorF("The progress of achievement {} could not be saved", n);
}

// Without a scene or a GM no race counts as under way, so progress is then stored at once.
bool SocialManager::RaceUnderWay() const {
  const Scene* scene = Scene::Current();
  const GM* gm = scene != nullptr ? scene->Find<GM>() : nullptr;
  return gm != nullptr && gm->raceStarted && !gm->raceComplete;
}

// Needs an open Prefs::Transaction, which ProgressAchievement and FlushPending hold around it.
// When signed out, ReportAchievement returns early, yet the progress is still written and the
// ACHIEVEMENT line still goes out.
void SocialManager::Commit(int n) {
  // The local progress and the services' record are kept together, so a kill keeps both or neither.
  const float p = achievementFloatArray[static_cast<size_t>(n)];
  ReportAchievement(n, p);
  PrefsX::SetFloatArray("achievementData", achievementFloatArray);
  const std::string key =
      static_cast<size_t>(n) < IOSAchievements.size() ? IOSAchievements[static_cast<size_t>(n)] : "";
  ServiceReport::Achievement(n, key, p);
}

void SocialManager::FlushPending() {
  if (!anyPending_) return;
  // The marks are cleared before the save and not set again if it fails. The new values stay in
  // achievementFloatArray, which the next Commit writes as a whole.
  anyPending_ = false;
  Prefs::Transaction transaction;
  for (size_t n = 0; n < pending_.size(); ++n) {
    if (!pending_[n]) continue;
    pending_[n] = false;
    Commit(static_cast<int>(n));
  }
  if (!transaction.Commit()) Log::Error("The progress of the run's achievements could not be saved");
}

void SocialManager::LateUpdate() {
  // The flag is tested first, so frames with nothing waiting skip the scene lookup.
  if (anyPending_ && !RaceUnderWay()) FlushPending();
}

void SocialManager::OnDestroy() {
  // Does not ask whether a race is on, since no later LateUpdate would store what is waiting.
  FlushPending();
}

void SocialManager::ReportAchievement(int n, float p) {
  if (!services_.signedIn()) {
    Log::Message("Failed to progress achievement. Not authenticated");
    return;
  }
  bool ok = false;
  // Step achievements count to 100, so 33.4 gives 34 steps; distance ones count to 10000, a
  // hundred steps for each percent, so 12.345 gives 1235. Rounding up makes the smallest progress
  // worth one step, and the clamp holds an overshoot such as 110 at the full count.
  if (CountsSteps(n)) {
    ok = services_.Increment(n, static_cast<int>(std::ceil(std::min(p, 100.0f))), STEPS);
  } else if (CountsDistance(n)) {
    ok = services_.Increment(n, static_cast<int>(std::ceil(std::min(p * 100.0f, 10000.0f))), DISTANCE_STEPS);
  } else {
    ok = services_.ReportProgress(n, COMPLETE);
  }
  Log::Message(ok ? "Achievement progressed successfully" : "Achievement progress failed");
}

// Gives achievement 29 its 100 once numbers 0 to 28 are complete, unless it has it already. Both
// the key list and the progress array must reach number 29, otherwise nothing is given.
void SocialManager::CompletionCheck() {
  FlushPending();
  const size_t covered = std::min(IOSAchievements.size(), achievementFloatArray.size());
  if (covered <= static_cast<size_t>(COMPLETION)) return;
  for (size_t i = 0; i < static_cast<size_t>(COMPLETION); ++i) {
    if (achievementFloatArray[i] < COMPLETE) return;
  }
  if (achievementFloatArray[COMPLETION] < COMPLETE) ProgressAchievement(COMPLETION, COMPLETE);
}

void SocialManager::Report(const std::string& board, std::int64_t score, const char* what) {
  const bool ok = services_.ReportScore(board, score);
  Log::MessageF("Submitted {} {} to {}", what, score, board);
  Log::Message(ok ? "Score reported successfully" : "Score report failed");
  // A refused score gets no SCORE line, so scripts see just the accepted ones.
  if (ok) ServiceReport::Score(board, std::to_string(score));
}

void SocialManager::SubmitScore(float time, bool isDaily) {
  if (!networkReachable) return;
  if (!services_.signedIn()) {
    Log::Message("Failed to submit score. Not authenticated");
    return;
  }
  // The daily race's time is kept by its own leaderboard, never by the game services.
  if (isDaily) return;
  // Whole milliseconds (metres are scaled the same way), halves to even.
  const auto score = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(time) * 1000.0));
  switch (MapSpawner::Current()) {
    case Mountain::challenge: {
      const GM* gm = GM::Instance();
      // The run number is the index of its board, 0 to 39; without a GM it becomes -1, which the
      // range check turns down.
      const int run = gm != nullptr ? gm->currentLevel : -1;
      if (run < 0 || static_cast<size_t>(run) >= challengeIDs.size()) {
        Log::WarningF("Challenge run {} has no leaderboard", run);
        return;
      }
      const std::string& board = challengeIDs[static_cast<size_t>(run)];
      const bool ok = services_.ReportScore(board, score);
      Log::MessageF("Submitted challenge score {} to {}", score, board);
      Log::Message(ok ? "Score reported successfully" : "Score report failed");
      if (ok) ServiceReport::Score(board, std::to_string(score));
      break;
    }
    case Mountain::endless: {
      const ProcGen* course = ProcGen::Instance();
      const bool hard = course != nullptr && course->currentEndlessModeIsCrazy;
      const std::string& board = hard ? endlessHardID : endlessID;
      const bool ok = services_.ReportScore(board, score);
      Log::MessageF("Submitted endless score {} to {}", score, board);
      Log::Message(ok ? "Score reported successfully" : "Score report failed");
      if (ok) ServiceReport::Score(board, std::to_string(score));
      break;
    }
    case Mountain::story:
      break;
  }
}

void SocialManager::SubmitRank(int rank) {
  if (!networkReachable) return;
  Report(rankID, rank, "rank");
}

void SocialManager::ShowLeaderboard() {
  if (!networkReachable) return;
  const GM* gm = GM::Instance();
  const int run = gm != nullptr ? gm->currentLevel : -1;
  if (screens == nullptr || run < 0 || static_cast<size_t>(run) >= challengeIDs.size()) return;
  screens->ShowBoard(challengeIDs[static_cast<size_t>(run)]);
}

void SocialManager::ShowRankLeaderboard() {
  if (!networkReachable || screens == nullptr) return;
  screens->ShowBoard(rankID);
}

// Coming from ShowSocial, a failure puts the settings in their signed-out state and a success
// leaves gpSignedOut as it is. On the other ways in, a failure is just logged and a success sets
// gpSignedOut to false.
void SocialManager::SignedInByPlayer(bool fromShowSocial) {
  const bool ok = services_.SignIn();
  if (!ok) {
    if (fromShowSocial) {
      if (SocialOptionsController* options = Options()) options->GPSignOut();
    } else {
      Log::Message("Couldn't Connect!");
    }
    return;
  }
  if (!fromShowSocial) PrefsX::SetBool("gpSignedOut", false);
  if (SocialOptionsController* options = Options()) options->GPAuthenticated();
  CompletionCheck();
}

void SocialManager::ShowAchievements() {
  if (!networkReachable) return;
  // A call while signed out only tries to sign in; the screen needs another call.
  if (!services_.signedIn()) {
    SignedInByPlayer(false);
    return;
  }
  if (screens != nullptr) screens->ShowAchievements();
}

void SocialManager::ShowSocial() {
  if (!networkReachable) return;
  if (!services_.signedIn()) SignedInByPlayer(true);
  if (screens != nullptr) screens->ShowBoard(rankID);
}

void SocialManager::GPSignInButton() {
  SignedInByPlayer(false);
}

// Awake took the time already run off the clock, and it is added back here: a clock of 1000 after
// 5 seconds stores 995, and 60 seconds later this gives 1060, whatever the device clock says by
// then.
std::int64_t SocialManager::Now() const {
  return programStartTime + static_cast<std::int64_t>(Time::unscaledTime());
}

void SocialManager::SetDay() {
  daySeed = timeSynced ? static_cast<int>(Now() / SECONDS_PER_DAY) : -1;
}

int SocialManager::SecondsUntilNextEvent() const {
  const std::int64_t now = Now();
  std::int64_t into = now % SECONDS_PER_DAY;
  // The remainder is negative for a time before 1970, so a day is added. For 172805 it is 5 and
  // the result 86395; exactly at midnight the result is 86400, not 0.
  if (into < 0) into += SECONDS_PER_DAY;
  return static_cast<int>(SECONDS_PER_DAY - into);
}

// The callback runs even when there is no card, so a caller that waits for it can go on; otherwise
// the card takes it over.
void SocialManager::RateGame(std::function<void()> callback) {
  if (ratingCard == nullptr) {
    Log::Error("Failed to request review flow: the game has no rating card");
    if (callback) callback();
    return;
  }
  ratingCard->Open(std::move(callback));
}

std::string SocialManager::GetPlayerName() const {
  return networkReachable ? "You" : "you";
}

void SocialManager::GoURL(const std::string& url) {
  // No browser is opened on this machine: the address is only logged.
  Log::MessageF("Open in a browser: {}", url);
}

// Undoes the scaling by 1000 from SubmitScore: a time of 62340 reads "62.34 S". Adding 500 rounds
// a distance to the nearest metre, so 1234500 reads "1235 M". Ranks are posted unscaled and shown
// as they are.
std::string SocialManager::ScoreText(const std::string& board, std::int64_t score) {
  if (board == GPGSConstants::leaderboard_level) return fmt::format("LEVEL {}", score);
  if (LocalGameServices::LowerIsBetter(board))
    return fmt::format("{:.2f} S", static_cast<double>(score) / 1000.0);
  return fmt::format("{} M", (score + 500) / 1000);
}

void SocialManager::RemapReferences(const CloneMap& map) {
  map.Remap(leaderboardButton);
  map.Remap(screens);
  map.Remap(ratingCard);
}

void SocialButton::Awake() {
  if (label != nullptr) label->text = LABEL;
  if (icon != nullptr && localIcon) icon->sprite = localIcon;
}

void SocialButton::RemapReferences(const CloneMap& map) {
  map.Remap(label);
  map.Remap(icon);
}

// GPAuthenticated and GPSignOut switch the android objects, so that group is the one shown here.
void SocialOptionsController::Awake() {
  if (iOSOptions != nullptr) iOSOptions->SetActive(false);
  if (androidOptions != nullptr) androidOptions->SetActive(true);
}

void SocialOptionsController::GPAuthenticated() {
  if (androidSignedIn != nullptr) androidSignedIn->SetActive(true);
  if (androidSignedOut != nullptr) androidSignedOut->SetActive(false);
  // The name is read at this moment; a later change of it shows after the next call.
  if (signedInText != nullptr) signedInText->text = "SIGNED IN AS " + LocalGameServices::PlayerName();
}

void SocialOptionsController::GPSignOut() {
  if (androidSignedIn != nullptr) androidSignedIn->SetActive(false);
  if (androidSignedOut != nullptr) androidSignedOut->SetActive(true);
}

void SocialOptionsController::RemapReferences(const CloneMap& map) {
  map.Remap(iOSOptions);
  map.Remap(androidOptions);
  map.Remap(androidSignedIn);
  map.Remap(androidSignedOut);
  map.Remap(signedInText);
}

}  // namespace fl

#pragma once
// The game's link to its game services and to the review flow. It signs the player in, keeps the 30
// achievements with their local progress ("achievementData") and reports them, submits scores to the
// rank, endless and challenge-run leaderboards, opens the achievements and leaderboards screens, and
// keeps the day clock of the daily race (the day number, the seconds to the next UTC day).
//
// On this machine the services are LocalGameServices: signed in at once as the local player, everything
// kept in the preference store, nothing sent. The screens are our own (ServicesScreen) and the review
// flow is the local "rate this game" card (RatingCard). Every change of an achievement's progress prints
// an ACHIEVEMENT line and every submitted score a SCORE line (ServiceReport).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "online/LocalGameServices.h"

namespace fl {

class Button;
class RatingCard;
class SceneObject;
class ServicesScreen;
class Sprite;
class Text;
namespace ui {
class Image;
}

class SocialManager : public Singleton<SocialManager> {
 public:
  static constexpr const char* TypeName = "SocialManager";
  static constexpr int ACHIEVEMENT_COUNT = 30;
  static constexpr int COMPLETION = 29;
  static constexpr float COMPLETE = 100.0f;
  static constexpr int SECONDS_PER_DAY = 86400;

  // --- Authored ------------------------------------------------------------------------------------
  std::string rankID;
  std::string endlessID;
  std::string endlessHardID;
  std::array<std::string, 40> challengeIDs;
  std::array<std::string, ACHIEVEMENT_COUNT> achievementIDs;
  // The achievements' keys; its length is the number the completion check covers.
  std::vector<std::string> IOSAchievements;
  // A leaderboard button of the interface, pressable only after the silent sign-in succeeded.
  Button* leaderboardButton = nullptr;
  ServicesScreen* screens = nullptr;
  RatingCard* ratingCard = nullptr;

  // --- State ---------------------------------------------------------------------------------------
  std::int64_t programStartTime = 0;
  bool timeSynced = false;
  std::vector<float> achievementFloatArray;
  // The day number of the daily race (days since 1970 in UTC), or -1; set by SetDay.
  int daySeed = -1;
  // Whether the platform reports the network reachable. The local services stand in for the network,
  // so they are always reachable; tests switch it off.
  bool networkReachable = true;

  SocialManager();

  void ProgressAchievement(int achievementNumber, float additionalPercentageCompleted);
  void SubmitScore(float time, bool isDaily);
  void SubmitRank(int rank);
  void ShowLeaderboard();
  void ShowRankLeaderboard();
  void ShowAchievements();
  void ShowSocial();
  void GPSignInButton();
  void SetDay();
  int SecondsUntilNextEvent() const;
  // Whole seconds since 1970 by the clock synced at start.
  std::int64_t Now() const;
  void RateGame(std::function<void()> callback);
  std::string GetPlayerName() const;
  void GoURL(const std::string& url);

  bool signedIn() const { return services_.signedIn(); }
  LocalGameServices& services() { return services_; }
  // The achievement number of a key, or -1.
  int AchievementNumber(const std::string& key) const;
  // The board id's score, as its screen and the SCORE line show it.
  static std::string ScoreText(const std::string& board, std::int64_t score);

  // Stores and reports the progress made during the run just ended.
  void FlushPending();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  bool RaceUnderWay() const;
  void SyncRank();
  void Commit(int n);
  void ReportAchievement(int n, float p);
  void CompletionCheck();
  void SignedInByPlayer(bool fromShowSocial);
  void Report(const std::string& board, std::int64_t score, const char* what);

  LocalGameServices services_;
  std::array<bool, ACHIEVEMENT_COUNT> pending_{};
  bool anyPending_ = false;
};

// The settings' label of the game services: their name and icon.
class SocialButton : public Component {
 public:
  // The services' name on this machine.
  static constexpr const char* LABEL = "LOCAL GAME SERVICES";

  Text* label = nullptr;
  ui::Image* icon = nullptr;
  std::shared_ptr<const Sprite> localIcon;

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;
};

// The settings' game-services options: signed in or signed out.
class SocialOptionsController : public Singleton<SocialOptionsController> {
 public:
  static constexpr const char* TypeName = "SocialOptionsController";

  SceneObject* iOSOptions = nullptr;
  SceneObject* androidOptions = nullptr;
  SceneObject* androidSignedIn = nullptr;
  SceneObject* androidSignedOut = nullptr;
  // The signed-in line's text ("SIGNED IN AS ...").
  Text* signedInText = nullptr;

  void GPAuthenticated();
  void GPSignOut();

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl

#pragma once
// The game services of this machine. The phone's game services are not here, so this small layer of our
// own gives the answers the game expects of them: it signs in at once, as the local player named in the
// settings ("playerName"), and keeps what it is told in the preference store, so the achievements and
// leaderboards screens show it after restarts and kills:
//   "servicesAchievements"   float array of 30: each achievement's reported percent (an unlock is 100; an
//                            increment sets its steps, shown as the share of the achievement's steps)
//   "servicesBoard.<board>"  the board's best BOARD_ENTRIES scores with their dates, best first, as
//                            "<score>@<unix seconds>;..."
// Every report is one write (a transaction), so a kill keeps the old record or the new one whole.
// Nothing is sent anywhere.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class LocalGameServices {
 public:
  static constexpr int BOARD_ENTRIES = 10;
  static constexpr int ACHIEVEMENTS = 30;
  static constexpr const char* PLAYER_NAME_KEY = "playerName";
  static constexpr const char* DEFAULT_PLAYER_NAME = "PLAYER";

  struct Score {
    std::int64_t value = 0;
    std::int64_t unixSeconds = 0;
    friend bool operator==(const Score&, const Score&) = default;
  };

  bool signedIn() const { return signedIn_; }
  // Signs in at once; true.
  bool SignIn();
  void SignOut() { signedIn_ = false; }
  static std::string PlayerName();

  // Report-progress with a percentage, and increment with steps out of the achievement's total; true when
  // recorded (signed in).
  bool ReportProgress(int achievement, float percent);
  bool Increment(int achievement, int steps, int totalSteps);
  bool ReportScore(std::string_view board, std::int64_t score);

  static std::vector<float> AchievementPercents();
  static std::vector<Score> Scores(std::string_view board);
  // The boards where a smaller score is better (the challenge runs' times); the rank and endless boards
  // keep the largest.
  static bool LowerIsBetter(std::string_view board);
  static std::string BoardKey(std::string_view board);

 private:
  bool signedIn_ = false;
};

}  // namespace fl

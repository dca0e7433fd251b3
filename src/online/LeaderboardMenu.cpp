#include "online/LeaderboardMenu.h"

namespace fl {

// The leaderboard screen comes with the daily race.
void LeaderboardMenu::ShowLoading() {}
void LeaderboardMenu::ClearLoading() {}
void LeaderboardMenu::RefreshPlayerTime(float /*time*/) {}

}  // namespace fl

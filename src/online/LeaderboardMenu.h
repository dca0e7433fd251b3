#pragma once
// The daily race's leaderboard screen. It exists twice over, the menu version on the map's leaderboard
// screen and the in-game version on the daily race's end panel, and every update is applied to both: up
// to MAX_LEADERBOARD_ENTRIES rows, best first, the player's own row tinted, and the countdown to the
// next race (DailyRaceTimer).
//
// It shows whatever rows it is given (DisplayScores, SetPlayerData, ScoreLoadFailed). The rows come from a
// DailyBoard: the game's own LocalDailyBoard unless another one was set with SetBoard, and both versions
// carry a note saying which (`sourceText`, `inGameSourceText`).

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/Singleton.h"
#include "online/DailyBoard.h"
#include "online/LeaderboardData.h"

namespace fl {

class Button;
class LeaderboardEntry;
class SceneObject;
class Sprite;
class Text;
class Transform;
namespace ui {
class Image;
}

class LeaderboardMenu : public Singleton<LeaderboardMenu> {
 public:
  static constexpr const char* TypeName = "LeaderboardMenu";
  static constexpr int MAX_LEADERBOARD_ENTRIES = 26;

  // --- Authored ------------------------------------------------------------------------------------
  // The row template, made 26 times for each version; the in-game version's rows are smaller when it has a
  // template of its own.
  const SceneObject* entryTemplate = nullptr;
  const SceneObject* inGameTemplate = nullptr;
  Transform* entryParent = nullptr;
  Transform* inGameParent = nullptr;
  // A row's place among its siblings is its place on screen, this far below the one before.
  float rowHeight = 60.0f;
  float inGameRowHeight = 60.0f;
  SceneObject* loading = nullptr;
  SceneObject* loadingInGame = nullptr;
  glm::vec4 playerColour{1.0f, 0.56f, 0.16f, 1.0f};
  glm::vec4 rowColour{0.2f, 0.25f, 0.37f, 1.0f};
  Button* socialGlobalButton = nullptr;
  Button* inGameSocialButton = nullptr;
  ui::Image* socialGlobalIcon = nullptr;
  ui::Image* inGameSocialIcon = nullptr;
  std::shared_ptr<const Sprite> socialIcon;
  std::shared_ptr<const Sprite> globalIcon;
  // The note of where the rows come from, in each version.
  Text* sourceText = nullptr;
  Text* inGameSourceText = nullptr;

  // --- State ---------------------------------------------------------------------------------------
  std::vector<LeaderboardEntry*> entries;
  std::vector<LeaderboardEntry*> inGameEntries;
  int playerRank = -1;
  float currBest = std::numeric_limits<float>::max();
  std::vector<LeaderboardData> currData;
  bool hasData = false;
  bool isSocial = true;

  void DisplayScores(const std::vector<LeaderboardData>* data);
  void DisplayScores(const std::vector<LeaderboardData>& data) { DisplayScores(&data); }
  void ScoreLoadFailed();
  void SetPlayerData(int rank, float score);
  void RefreshPlayerTime(float time);
  void ShowLoading();
  void ClearLoading();
  void SwitchSocialGlobal();
  // The rank a time t would take on the rows shown.
  int UpdatedPlayerRank(float t) const;

  // The board the rows come from; none brings back the game's own. The menu does not own it.
  void SetBoard(DailyBoard* board);
  DailyBoard& board();
  // Asks the board for day `day`'s rows (the selected board), showing the loading state meanwhile.
  void Refresh(int day);
  // Hands a finished daily race's time to the board.
  void SubmitDailyTime(int day, float time);

  // Makes the rows of each version whose parent is set and that has none yet (the front end's version is
  // built after the managers woke).
  void MakeRows();

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Lay(std::vector<LeaderboardEntry*>& list, float height);
  void ShowRow(LeaderboardEntry* row, bool on);
  void SetSwitchesPressable(bool on);
  void WriteSource();

  std::unique_ptr<DailyBoard> localBoard_;
  DailyBoard* board_ = nullptr;
};

}  // namespace fl

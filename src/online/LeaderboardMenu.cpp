/*
 * Keeps two sets of leaderboard rows, menu and in-game, in step with what a DailyBoard hands over.
 * Refresh asks the current board, which answers through DisplayScores and then SetPlayerData; that
 * order matters, since DisplayScores gives the shown rows the plain colour again. When the player
 * improves, RefreshPlayerTime moves their row without a reload, ranking the time against the rows
 * last shown. Both lists stay in on-screen order, so index 0 is first place.
 */
#include "online/LeaderboardMenu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/LeaderboardEntry.h"
#include "online/LocalDailyBoard.h"
#include "online/SocialManager.h"

namespace fl {

namespace {

std::string PlayerName() {
  const SocialManager* social = SocialManager::Instance();
  return social != nullptr ? social->GetPlayerName() : std::string("you");
}

int ClampRow(int index) {
  return std::clamp(index, 0, LeaderboardMenu::MAX_LEADERBOARD_ENTRIES - 1);
}

}  // namespace

void LeaderboardMenu::Awake() {
  if (!localBoard_) localBoard_ = std::make_unique<LocalDailyBoard>();
  MakeRows();
  isSocial = true;
  if (socialGlobalIcon != nullptr) socialGlobalIcon->sprite = socialIcon;
  if (inGameSocialIcon != nullptr) inGameSocialIcon->sprite = socialIcon;
  WriteSource();
}

void LeaderboardMenu::MakeRows() {
  Scene& scene = gameObject().scene();
  auto make = [&](const SceneObject* tmpl, Transform* parent, std::vector<LeaderboardEntry*>& list,
                  float height) {
    // Rows already made are kept, so MakeRows can run again when a version's parent turns up
    // later.
    if (tmpl == nullptr || parent == nullptr || !list.empty()) return;
    for (int i = 0; i < MAX_LEADERBOARD_ENTRIES; ++i) {
      SceneObject& row = scene.Instantiate(*tmpl, parent);
      row.SetActive(false);
      // Added even when the component is missing, so an index still matches its place; users of
      // the lists check for null.
      list.push_back(row.GetComponent<LeaderboardEntry>());
    }
    Lay(list, height);
  };
  make(entryTemplate, entryParent, entries, rowHeight);
  make(inGameTemplate != nullptr ? inGameTemplate : entryTemplate, inGameParent, inGameEntries,
       inGameTemplate != nullptr ? inGameRowHeight : rowHeight);
  if (socialGlobalIcon != nullptr) socialGlobalIcon->sprite = isSocial ? socialIcon : globalIcon;
  if (inGameSocialIcon != nullptr) inGameSocialIcon->sprite = isSocial ? socialIcon : globalIcon;
  WriteSource();
}

// Takes the place from the sibling index, not the list index, so siblings must be reordered before
// this runs. With a height of 60, sibling 2 sits at y = -120.
void LeaderboardMenu::Lay(std::vector<LeaderboardEntry*>& list, float height) {
  for (LeaderboardEntry* row : list) {
    if (row == nullptr) continue;
    if (auto* rect = row->gameObject().GetComponent<RectTransform>())
      rect->anchoredPosition.y = -height * static_cast<float>(row->transform().GetSiblingIndex());
  }
}

void LeaderboardMenu::ShowRow(LeaderboardEntry* row, bool on) {
  if (row != nullptr) row->gameObject().SetActive(on);
}

void LeaderboardMenu::SetSwitchesPressable(bool on) {
  if (socialGlobalButton != nullptr) socialGlobalButton->interactable = on;
  if (inGameSocialButton != nullptr) inGameSocialButton->interactable = on;
}

// Null means the load failed and hides every row; an empty list hides them too but leaves hasData
// true. Either way the loading state ends and the switches work again.
void LeaderboardMenu::DisplayScores(const std::vector<LeaderboardData>* data) {
  hasData = data != nullptr;
  currData = data != nullptr ? *data : std::vector<LeaderboardData>{};
  ClearLoading();
  SetSwitchesPressable(true);
  for (int i = 0; i < MAX_LEADERBOARD_ENTRIES; ++i) {
    const bool shown = data != nullptr && static_cast<size_t>(i) < data->size();
    for (auto* list : {&entries, &inGameEntries}) {
      if (static_cast<size_t>(i) >= list->size()) continue;
      LeaderboardEntry* row = (*list)[static_cast<size_t>(i)];
      ShowRow(row, shown);
      if (!shown || row == nullptr) continue;
      if (row->backing != nullptr) row->backing->color = rowColour;
      row->SetData((*data)[static_cast<size_t>(i)]);
    }
  }
}

void LeaderboardMenu::ScoreLoadFailed() {
  DisplayScores(nullptr);
  SetSwitchesPressable(true);
}

// Writes over the row at the player's place. A rank past the last row borrows that row but keeps
// its real number: rank 40 shows as 40 on row 26.
void LeaderboardMenu::SetPlayerData(int rank, float score) {
  playerRank = rank;
  currBest = score;
  const LeaderboardData record(rank, score, PlayerName());
  const size_t r = static_cast<size_t>(ClampRow(rank - 1));
  for (auto* list : {&entries, &inGameEntries}) {
    if (r >= list->size() || (*list)[r] == nullptr) continue;
    LeaderboardEntry* row = (*list)[r];
    ShowRow(row, true);
    if (row->backing != nullptr) row->backing->color = playerColour;
    row->SetData(record);
  }
}

// Walks up from the slowest row to the first time better than t and lands just below it: with 10,
// 12 and 15 shown, 13 stops at 12 (k = 1) and gives 3. A tie goes ahead of the equal time, so 12
// gives 2. The player's old record may be among the rows, but an improved t is faster, so it does
// not count.
int LeaderboardMenu::UpdatedPlayerRank(float t) const {
  if (!hasData || currData.empty()) return 1;
  // A player off the board and slower than its last row keeps the known rank, or without one takes
  // the place after that row.
  if ((playerRank < 1 || playerRank > MAX_LEADERBOARD_ENTRIES) && t > currData.back().score)
    return playerRank > 0 ? playerRank : static_cast<int>(currData.size()) + 1;
  for (int k = static_cast<int>(currData.size()) - 1; k >= 0; --k) {
    if (currData[static_cast<size_t>(k)].score < t) return k + 2;
  }
  return 1;
}

void LeaderboardMenu::RefreshPlayerTime(float t) {
  // Written this way round so that a time that is not a number is turned away too.
  if (!(t < currBest)) return;
  const int a = UpdatedPlayerRank(t);
  const int current = playerRank <= 0 ? MAX_LEADERBOARD_ENTRIES - 1 : ClampRow(playerRank - 1);
  const int target = ClampRow(a - 1);
  const LeaderboardData record(a, t, PlayerName());
  auto move = [&](std::vector<LeaderboardEntry*>& list, float height) {
    if (static_cast<size_t>(current) >= list.size()) return;
    LeaderboardEntry* row = list[static_cast<size_t>(current)];
    if (row == nullptr) return;
    // The row becomes the player's: shown and tinted, also when it held another rider's time (the last
    // row taken by a time worse than every shown one).
    ShowRow(row, true);
    if (row->backing != nullptr) row->backing->color = playerColour;
    // Going from place 5 to 2, the row leaves index 4 and enters at 1, pushing the rows at 1 to 3
    // down by one. Siblings and list must make the same move before Lay reads the places.
    row->transform().SetSiblingIndex(target);
    row->SetData(record);
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, row);
    Lay(list, height);
  };
  move(entries, rowHeight);
  move(inGameEntries, inGameTemplate != nullptr ? inGameRowHeight : rowHeight);
  playerRank = a;
  currBest = t;
  // Rows from the new place down may have shifted, so their numbers are written again. A rank past
  // 26 skips the loop and keeps its real number on the last row.
  for (int i = a - 1; i < MAX_LEADERBOARD_ENTRIES; ++i) {
    if (i < 0) continue;
    for (auto* list : {&entries, &inGameEntries}) {
      if (static_cast<size_t>(i) >= list->size()) continue;
      LeaderboardEntry* row = (*list)[static_cast<size_t>(i)];
      if (row != nullptr && row->rank != nullptr) row->rank->text = std::to_string(i + 1);
    }
  }
}

void LeaderboardMenu::ShowLoading() {
  if (loading != nullptr) loading->SetActive(true);
  if (loadingInGame != nullptr) loadingInGame->SetActive(true);
}

void LeaderboardMenu::ClearLoading() {
  if (loading != nullptr) loading->SetActive(false);
  if (loadingInGame != nullptr) loadingInGame->SetActive(false);
}

// Flips the mode and locks the switches but asks for no rows; a Refresh afterwards reads the new
// isSocial, and DisplayScores unlocks the switches.
void LeaderboardMenu::SwitchSocialGlobal() {
  const bool wasSocial = isSocial;
  isSocial = !isSocial;
  const auto& icon = wasSocial ? globalIcon : socialIcon;
  if (socialGlobalIcon != nullptr) socialGlobalIcon->sprite = icon;
  if (inGameSocialIcon != nullptr) inGameSocialIcon->sprite = icon;
  ShowLoading();
  SetSwitchesPressable(false);
}

void LeaderboardMenu::SetBoard(DailyBoard* board) {
  board_ = board;
  WriteSource();
}

DailyBoard& LeaderboardMenu::board() {
  if (board_ != nullptr) return *board_;
  if (!localBoard_) localBoard_ = std::make_unique<LocalDailyBoard>();
  return *localBoard_;
}

void LeaderboardMenu::WriteSource() {
  const std::string source = board().Source();
  const std::string note = source == "local" ? "YOUR TIMES ON THIS MACHINE" : "PLAYERS ON " + source;
  if (sourceText != nullptr) sourceText->text = note;
  if (inGameSourceText != nullptr) inGameSourceText->text = note;
}

void LeaderboardMenu::Refresh(int day) {
  // Loading goes on first because a board may answer inside Load, as LocalDailyBoard does; the
  // other order would leave it showing over finished rows.
  ShowLoading();
  board().Load(day, isSocial, *this);
}

void LeaderboardMenu::SubmitDailyTime(int day, float time) {
  board().Submit(day, time);
}

void LeaderboardMenu::RemapReferences(const CloneMap& map) {
  map.Remap(entryParent);
  map.Remap(inGameParent);
  map.Remap(loading);
  map.Remap(loadingInGame);
  map.Remap(socialGlobalButton);
  map.Remap(inGameSocialButton);
  map.Remap(socialGlobalIcon);
  map.Remap(inGameSocialIcon);
  map.Remap(sourceText);
  map.Remap(inGameSourceText);
}

}  // namespace fl

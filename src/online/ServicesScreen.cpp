/*
 * Fills one shared set of rows either with the achievements' progress or with one leaderboard's
 * scores. ShowAchievements and ShowBoard each switch the root on, read the data anew from
 * LocalGameServices, write the rows they need and let ClearRows hide what the previous view left
 * over. The board last shown is kept in board_, and StepBoard starts from it to show a neighbour
 * in the order of Boards. Value and backing lists may be shorter than the name list, whose length
 * limits how many rows appear.
 */
#include "online/ServicesScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ScreenReport.h"
#include "online/GPGSConstants.h"
#include "online/LocalGameServices.h"
#include "online/SocialManager.h"

namespace fl {

namespace {

void SetOn(SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values other than EOF, and a plain char can be negative,
  // hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> ServicesScreen::Boards() {
  std::vector<std::string> boards{GPGSConstants::leaderboard_level,
                                  GPGSConstants::leaderboard_endless_mountain,
                                  GPGSConstants::leaderboard_endless_mountain__hardcore};
  for (const char* b : GPGSConstants::CHALLENGE_LEADERBOARDS) boards.emplace_back(b);
  return boards;
}

std::string ServicesScreen::DisplayName(const std::string& id) {
  if (id == GPGSConstants::leaderboard_level) return "RANK";
  if (id == GPGSConstants::leaderboard_endless_mountain) return "ENDLESS MOUNTAIN";
  if (id == GPGSConstants::leaderboard_endless_mountain__hardcore) return "ENDLESS MOUNTAIN HARDCORE";
  // Other ids are taken apart: the prefix goes first, then the first double underscore becomes
  // "._", and the last replacement turns that underscore into the space after the dot:
  // "1__pocket_rocket", "1._pocket_rocket", "1. pocket rocket".
  std::string name = id;
  for (const char* prefix : {"achievement_", "leaderboard_"}) {
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  }
  // A challenge run's board: "1__pocket_rocket" reads "1. POCKET ROCKET".
  if (const size_t cut = name.find("__"); cut != std::string::npos)
    name = name.substr(0, cut) + "." + name.substr(cut + 1);
  std::replace(name.begin(), name.end(), '_', ' ');
  return Upper(name);
}

bool ServicesScreen::open() const {
  return root != nullptr && root->activeInHierarchy();
}

// A start at or past the end hides nothing. rowNames sets the bound, so a value or backing beyond
// the last name is not touched.
void ServicesScreen::ClearRows(size_t from) {
  for (size_t i = from; i < rowNames.size(); ++i) {
    if (rowNames[i] != nullptr) rowNames[i]->gameObject().SetActive(false);
    if (i < rowValues.size() && rowValues[i] != nullptr) rowValues[i]->gameObject().SetActive(false);
    if (i < rowBackings.size() && rowBackings[i] != nullptr) rowBackings[i]->gameObject().SetActive(false);
  }
}

void ServicesScreen::ShowAchievements() {
  achievements_ = true;
  board_.clear();
  SetOn(root, true);
  SetOn(previousButton, false);
  SetOn(nextButton, false);
  const std::vector<float> percents = LocalGameServices::AchievementPercents();
  int earned = 0;
  for (size_t i = 0; i < percents.size() && i < rowNames.size(); ++i) {
    const float p = percents[i];
    const bool done = p >= SocialManager::COMPLETE;
    if (done) ++earned;
    Text* name = rowNames[i];
    Text* value = i < rowValues.size() ? rowValues[i] : nullptr;
    ui::Image* backing = i < rowBackings.size() ? rowBackings[i] : nullptr;
    if (name != nullptr) {
      name->gameObject().SetActive(true);
      name->text = DisplayName(GPGSConstants::ACHIEVEMENTS[i]);
      name->color = done ? textColour : greyText;
    }
    if (value != nullptr) {
      value->gameObject().SetActive(true);
      // Rounded down, so 99.6 reads 99% and a row cannot show 100% before it is earned.
      value->text = done ? "EARNED" : fmt::format("{}%", static_cast<int>(std::floor(p)));
      value->color = done ? earnedColour : greyText;
    }
    if (backing != nullptr) {
      backing->gameObject().SetActive(true);
      backing->color = done ? rowColour : lockedColour;
    }
  }
  ClearRows(std::min(percents.size(), rowNames.size()));
  if (title != nullptr) title->text = "ACHIEVEMENTS";
  if (subtitle != nullptr) subtitle->text = fmt::format("{} OF {} EARNED", earned, percents.size());
  ScreenReport::Shown("achievements");
}

void ServicesScreen::ShowBoard(const std::string& board) {
  achievements_ = false;
  board_ = board;
  SetOn(root, true);
  SetOn(previousButton, true);
  SetOn(nextButton, true);
  const std::vector<LocalGameServices::Score> scores = LocalGameServices::Scores(board);
  size_t i = 0;
  for (; i < scores.size() && i < rowNames.size(); ++i) {
    const DateTime date = DateTime::FromUnixSeconds(scores[i].unixSeconds);
    if (rowNames[i] != nullptr) {
      rowNames[i]->gameObject().SetActive(true);
      rowNames[i]->text = fmt::format("{}. {:04}-{:02}-{:02}", i + 1, date.year, date.month, date.day);
      rowNames[i]->color = textColour;
    }
    if (i < rowValues.size() && rowValues[i] != nullptr) {
      rowValues[i]->gameObject().SetActive(true);
      rowValues[i]->text = SocialManager::ScoreText(board, scores[i].value);
      rowValues[i]->color = i == 0 ? earnedColour : textColour;
    }
    if (i < rowBackings.size() && rowBackings[i] != nullptr) {
      rowBackings[i]->gameObject().SetActive(true);
      rowBackings[i]->color = rowColour;
    }
  }
  // i is now the number of rows filled, so rows that a longer list used before are hidden; with no
  // score that is the whole set.
  ClearRows(i);
  if (title != nullptr) title->text = DisplayName(board);
  if (subtitle != nullptr)
    subtitle->text =
        scores.empty() ? std::string("NO SCORE YET") : LocalGameServices::PlayerName() + "'S BEST";
  ScreenReport::Shown("leaderboard");
}

void ServicesScreen::StepBoard(int step) {
  const std::vector<std::string> boards = Boards();
  const auto at = std::find(boards.begin(), boards.end(), board_);
  // A board that is not in the list, such as the empty one ShowAchievements leaves, counts as the
  // first.
  const int index = at == boards.end() ? 0 : static_cast<int>(at - boards.begin());
  const int count = static_cast<int>(boards.size());
  // Wraps at both ends. The % of a negative number is not positive in C++, so count is added
  // before the second %: from index 0 with step -1 and 43 boards, -1 becomes 42, the last board.
  ShowBoard(boards[static_cast<size_t>(((index + step) % count + count) % count)]);
}

void ServicesScreen::Close() {
  SetOn(root, false);
}

void ServicesScreen::RemapReferences(const CloneMap& map) {
  map.Remap(root);
  map.Remap(title);
  map.Remap(subtitle);
  // Taken by reference, so that Remap works on the pointers in the list and not on copies.
  for (Text*& t : rowNames) map.Remap(t);
  for (Text*& t : rowValues) map.Remap(t);
  for (ui::Image*& b : rowBackings) map.Remap(b);
  map.Remap(previousButton);
  map.Remap(nextButton);
}

}  // namespace fl

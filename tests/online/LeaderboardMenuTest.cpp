// The daily leaderboard: both versions (the map's screen and the daily race's end card) updated together,
// the player's row placed and moved after a better time with the rows renumbered, the countdown to the
// next race, and the local board keeping the player's own daily times per day.
#include "online/LeaderboardMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesScene.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/DailyRaceTimer.h"
#include "online/LeaderboardEntry.h"
#include "online/LocalDailyBoard.h"

namespace fl {
namespace {

constexpr glm::vec4 PLAYER{1.0f, 0.5f, 0.0f, 1.0f};
constexpr glm::vec4 ROW{0.2f, 0.2f, 0.2f, 1.0f};

// The game services and a leaderboard menu with both versions' row lists, as the scene authors them.
struct Board {
  explicit Board(std::int64_t now = 1'800'000'000) : s(now) {
    Scene& scene = s.engine.scene();
    SceneObject& row = scene.CreateTemplate("Row");
    row.AddComponent<RectTransform>();
    LeaderboardEntry& entry = row.AddComponent<LeaderboardEntry>();
    entry.backing = &row.AddComponent<ui::Image>(nullptr, ROW);
    entry.rank = &scene.CreateObject("Rank", &row.transform()).AddComponent<Text>();
    entry.playerName = &scene.CreateObject("Name", &row.transform()).AddComponent<Text>();
    entry.score = &scene.CreateObject("Score", &row.transform()).AddComponent<Text>();
    SceneObject& holder = scene.CreateObject("board");
    holder.SetActive(false);
    menu = &holder.AddComponent<LeaderboardMenu>();
    menu->entryTemplate = &row;
    menu->entryParent = &scene.CreateObject("Menu Rows", &holder.transform()).transform();
    menu->inGameParent = &scene.CreateObject("In Game Rows", &holder.transform()).transform();
    menu->playerColour = PLAYER;
    menu->rowColour = ROW;
    holder.SetActive(true);
  }

  static std::vector<LeaderboardData> Rows(const std::vector<float>& times) {
    std::vector<LeaderboardData> rows;
    for (size_t i = 0; i < times.size(); ++i)
      rows.emplace_back(static_cast<int>(i) + 1, times[i], "Rider " + std::to_string(i + 1));
    return rows;
  }

  // What both versions show, row by row on screen: "rank name score" of the shown rows, "-" for hidden.
  std::vector<std::string> Shown(const std::vector<LeaderboardEntry*>& list) const {
    std::vector<std::string> out;
    for (LeaderboardEntry* e : list) {
      out.push_back(e->gameObject().activeSelf()
                        ? e->rank->text + " " + e->playerName->text + " " + e->score->text
                        : std::string("-"));
    }
    return out;
  }
  void ExpectBothShow(const std::vector<std::string>& firstRows) const {
    for (const auto* list : {&menu->entries, &menu->inGameEntries}) {
      const std::vector<std::string> shown = Shown(*list);
      ASSERT_EQ(shown.size(), 26u);
      for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], i < firstRows.size() ? firstRows[i] : "-") << "row " << i;
      // A row's place among its siblings is its place on screen.
      for (size_t i = 0; i < list->size(); ++i)
        EXPECT_EQ((*list)[i]->transform().GetSiblingIndex(), static_cast<int>(i));
    }
  }

  test::ServicesScene s;
  LeaderboardMenu* menu = nullptr;
};

TEST(LeaderboardMenuTest, DisplayedRowsShowInBothVersionsAndTheRestHide) {
  Board b;
  EXPECT_EQ(b.menu->entries.size(), 26u);
  EXPECT_EQ(b.menu->inGameEntries.size(), 26u);
  b.menu->DisplayScores(Board::Rows({10.0f, 12.5f, 14.0f}));
  b.ExpectBothShow({"1 Rider 1 10.00", "2 Rider 2 12.50", "3 Rider 3 14.00"});
  b.menu->ScoreLoadFailed();
  b.ExpectBothShow({});
}

struct RefreshCase {
  const char* name;
  std::vector<float> rows;
  int playerRank;  // SetPlayerData's rank, or 0 for none
  float playerTime;
  float newTime;
  std::vector<std::string> shown;  // the first rows of both versions afterwards
  int rank;
};

class RefreshPlayerTimeTest : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshPlayerTimeTest, TheBetterTimeMovesThePlayersRowInBothVersions) {
  const RefreshCase& c = GetParam();
  Board b;
  b.menu->DisplayScores(Board::Rows(c.rows));
  if (c.playerRank > 0) b.menu->SetPlayerData(c.playerRank, c.playerTime);
  b.menu->RefreshPlayerTime(c.newTime);
  b.ExpectBothShow(c.shown);
  EXPECT_EQ(b.menu->playerRank, c.rank);
  for (const auto* list : {&b.menu->entries, &b.menu->inGameEntries}) {
    const LeaderboardEntry* row = (*list)[static_cast<size_t>(std::clamp(c.rank - 1, 0, 25))];
    EXPECT_EQ(row->backing->color, PLAYER) << "the player's own row is tinted";
  }
}

std::vector<float> TimesFrom(float first, int count) {
  std::vector<float> t;
  for (int i = 0; i < count; ++i) t.push_back(first + static_cast<float>(i));
  return t;
}

std::vector<std::string> NamedRows(float first, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
    out.push_back(std::to_string(i + 1) + " Rider " + std::to_string(i + 1) + " " +
                  fmt::format("{:.2f}", first + static_cast<float>(i)));
  return out;
}

std::vector<std::string> WorstOf26() {
  std::vector<std::string> rows = NamedRows(10.0f, 25);
  rows.push_back("27 You 99.00");
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshPlayerTimeTest,
    ::testing::Values(
        // No player row yet: the time takes the place after the last better row, which the rows behind
        // follow renumbered. The hidden last row is the one that comes in.
        RefreshCase{"BetweenTheFirstAndTheSecond",
                    {10.0f, 12.0f, 14.0f},
                    0,
                    0.0f,
                    11.0f,
                    {"1 Rider 1 10.00", "2 You 11.00", "3 Rider 2 12.00", "4 Rider 3 14.00"},
                    2},
        RefreshCase{"BestOfAll",
                    {10.0f, 12.0f},
                    0,
                    0.0f,
                    9.5f,
                    {"1 You 9.50", "2 Rider 1 10.00", "3 Rider 2 12.00"},
                    1},
        // Worse than all 26 shown rows, with no rank yet: rank 27, drawn in the last row.
        RefreshCase{"WorseThanAllTwentySix", TimesFrom(10.0f, 26), 0, 0.0f, 99.0f, WorstOf26(), 27},
        // The player's row moves up from where it was.
        RefreshCase{"UpFromThirdToFirst",
                    {10.0f, 12.0f, 14.0f},
                    3,
                    14.0f,
                    9.0f,
                    {"1 You 9.00", "2 Rider 1 10.00", "3 Rider 2 12.00"},
                    1},
        // A time no better than the best changes nothing.
        RefreshCase{"EqualToTheBest",
                    {10.0f, 12.0f, 14.0f},
                    2,
                    12.0f,
                    12.0f,
                    {"1 Rider 1 10.00", "2 You 12.00", "3 Rider 3 14.00"},
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeaderboardMenuTest, TheSwitchFlipsTheBoardInBothVersionsUntilRowsCome) {
  Board b;
  Button& social = b.s.engine.scene().CreateObject("switch").AddComponent<Button>();
  Button& global = b.s.engine.scene().CreateObject("in game switch").AddComponent<Button>();
  b.menu->socialGlobalButton = &social;
  b.menu->inGameSocialButton = &global;
  EXPECT_TRUE(b.menu->isSocial);
  b.menu->SwitchSocialGlobal();
  EXPECT_FALSE(b.menu->isSocial);
  EXPECT_FALSE(social.interactable);
  EXPECT_FALSE(global.interactable);
  b.menu->DisplayScores(Board::Rows({20.0f}));
  EXPECT_TRUE(social.interactable);
  EXPECT_TRUE(global.interactable);
}

TEST(LeaderboardMenuTest, TheLocalBoardKeepsThePlayersTimesOfTheDay) {
  Board b;
  const int day = 20818;
  EXPECT_EQ(b.menu->board().Source(), "local");
  EXPECT_STREQ(DailyBoard::BoardName(day), "DailyRace1");
  EXPECT_STREQ(DailyBoard::BoardName(day + 1), "DailyRace2");
  b.menu->Refresh(day);
  b.ExpectBothShow({});
  b.menu->SubmitDailyTime(day, 31.5f);
  b.menu->SubmitDailyTime(day, 28.25f);
  b.menu->SubmitDailyTime(day, 40.0f);
  EXPECT_EQ(LocalDailyBoard::Times(day), (std::vector<float>{28.25f, 31.5f, 40.0f}));
  b.menu->Refresh(day);
  b.ExpectBothShow({"1 You 28.25", "2 You 31.50", "3 You 40.00"});
  EXPECT_EQ(b.menu->playerRank, 1);
  EXPECT_FLOAT_EQ(b.menu->currBest, 28.25f);

  // The next day is the other board, empty; two days on the first board starts again from nothing.
  EXPECT_TRUE(LocalDailyBoard::Times(day + 1).empty());
  EXPECT_TRUE(LocalDailyBoard::Times(day + 2).empty());
  b.menu->SubmitDailyTime(day + 2, 33.0f);
  EXPECT_EQ(LocalDailyBoard::Times(day + 2), (std::vector<float>{33.0f}));
  EXPECT_TRUE(LocalDailyBoard::Times(day).empty());

  // A damaged entry is left out; a time that is not one is never kept.
  Prefs::SetString(LocalDailyBoard::Key(day), std::to_string(day) + ";30.5;nan;junk;-4;29");
  EXPECT_EQ(LocalDailyBoard::Times(day), (std::vector<float>{29.0f, 30.5f}));
  b.menu->SubmitDailyTime(day, std::numeric_limits<float>::infinity());
  EXPECT_EQ(LocalDailyBoard::Times(day).size(), 2u);
  // At most 26 are kept, the best.
  for (int i = 0; i < 30; ++i) b.menu->SubmitDailyTime(day, 50.0f + static_cast<float>(i));
  const std::vector<float> kept = LocalDailyBoard::Times(day);
  ASSERT_EQ(kept.size(), 26u);
  EXPECT_EQ(kept.front(), 29.0f);
  EXPECT_EQ(kept.back(), 73.0f);
}

// A board from elsewhere (a service shared by many players) takes the local one's place, and both
// versions say where their rows come from.
class FakeBoard : public DailyBoard {
 public:
  std::string Source() const override { return "THE BOARD SERVICE"; }
  void Load(int day, bool social, LeaderboardMenu& menu) override {
    loads.push_back({day, social});
    menu.DisplayScores(std::vector<LeaderboardData>{{1, 20.0f, "Ann"}, {2, 21.0f, "Bo"}});
  }
  void Submit(int day, float time) override { submitted.push_back({day, time}); }
  std::vector<std::pair<int, bool>> loads;
  std::vector<std::pair<int, float>> submitted;
};

TEST(LeaderboardMenuTest, AnotherBoardTakesThePlaceOfTheLocalOneAndIsNamed) {
  Board b;
  Text& note = b.s.engine.scene().CreateObject("note").AddComponent<Text>();
  Text& inGameNote = b.s.engine.scene().CreateObject("in game note").AddComponent<Text>();
  b.menu->sourceText = &note;
  b.menu->inGameSourceText = &inGameNote;
  b.menu->SetBoard(nullptr);
  EXPECT_EQ(note.text, "YOUR TIMES ON THIS MACHINE");
  FakeBoard other;
  b.menu->SetBoard(&other);
  EXPECT_EQ(note.text, "PLAYERS ON THE BOARD SERVICE");
  EXPECT_EQ(inGameNote.text, note.text);
  b.menu->Refresh(7);
  b.menu->SubmitDailyTime(7, 19.5f);
  EXPECT_EQ(other.loads, (std::vector<std::pair<int, bool>>{{7, true}}));
  EXPECT_EQ(other.submitted, (std::vector<std::pair<int, float>>{{7, 19.5f}}));
  b.ExpectBothShow({"1 Ann 20.00", "2 Bo 21.00"});
  EXPECT_TRUE(LocalDailyBoard::Times(7).empty());
  b.menu->SetBoard(nullptr);
}

TEST(DailyRaceTimerTest, TheCountdownReadsTheHoursToTheNextUtcDay) {
  struct Case {
    int seconds;
    const char* shown;
  } cases[] = {
      {86400, "00:00:00"}, {86399, "23:59:59"}, {1, "00:00:01"}, {7 * 3600 + 5 * 60 + 9, "07:05:09"}};
  for (const Case& c : cases) EXPECT_EQ(DailyRaceTimer::Format(c.seconds), c.shown) << c.seconds;

  // On screen: at midnight the whole day ahead, a second later 23:59:59; only while the label is shown.
  test::ServicesScene s(1'798'675'200 - 1);
  SceneObject& label = s.engine.scene().CreateObject("timer");
  label.SetActive(false);
  Text& text = label.AddComponent<Text>();
  label.AddComponent<DailyRaceTimer>();
  label.SetActive(true);
  s.engine.RunFrames(2);
  EXPECT_EQ(text.text, "00:00:01");
  s.engine.RunFrames(60);
  EXPECT_EQ(text.text, "00:00:00");
  s.engine.RunFrames(60);
  EXPECT_EQ(text.text, "23:59:59");
  label.SetActive(false);
  s.engine.RunFrames(120);
  EXPECT_EQ(text.text, "23:59:59") << "the countdown stops while its label is hidden";
}

}  // namespace
}  // namespace fl

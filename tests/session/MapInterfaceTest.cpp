// The map's own interface in the game's process: every look and state of a run button (reached, latest,
// ahead, gold, hard, a challenge run by its saved times, the last story run once the story is over), the
// shortcuts that slide in when their run is far away and glide the map to it, and the tabs with the panels
// each mountain shows.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/MapCameraTarget.h"
#include "content/MapScene.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/MapButton.h"
#include "frontend/MapLevelButton.h"
#include "frontend/MapUI.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/LevelLoader.h"
#include "session/MapSession.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

struct Saved {
  Saved(int h, std::vector<int> g, bool ending = false)
      : highest(h), golds(std::move(g)), endingCompleted(ending) {}
  int highest = 0;
  std::vector<int> golds;
  bool endingCompleted = false;
  // Challenge runs' best times: run, seconds.
  std::vector<std::pair<int, float>> challengeTimes;
};

class Map {
 public:
  Map(const Saved& saved, const std::string& mountain, int at = -1) {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Prefs::SetInt("SwipeMode", 1);
    Prefs::SetInt("currentHighestLevel", saved.highest);
    std::vector<bool> aPlus(ProgressManager::STORY_RUNS, false);
    for (int run : saved.golds) aPlus[static_cast<size_t>(run)] = true;
    PrefsX::SetBoolArray("APlusArray", aPlus);
    PrefsX::SetBool("endingCompleted", saved.endingCompleted);
    if (!saved.challengeTimes.empty()) {
      std::vector<float> times(ProgressManager::CHALLENGE_RUNS, -1.0f);
      for (auto [run, seconds] : saved.challengeTimes) times[static_cast<size_t>(run)] = seconds;
      PrefsX::SetFloatArray("challengeTimesArray", times);
    }
    Input::Reset();
    Screen::Set(540, 960);
    Random::InitState(0);
    MapSessionOptions options;
    options.mountain = mountain;
    options.at = at;
    session = std::make_unique<MapSession>(options, &renderer);
    Run(10);
  }
  ~Map() {
    session.reset();
    Prefs::DeleteAll();
    Log::SetConsole(true);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(MapSession::FRAME_SECONDS);
  }
  MapSpawner& spawner() { return *MapSpawner::Instance(); }
  MapUI& ui() { return *MapUI::Instance(); }
  ProgressManager& progress() { return *ProgressManager::Instance(); }
  float TargetY() { return ui().cameraTarget->transform().position().y; }
  float ButtonY(int run) { return spawner().GetButtonPositionAtIndex(run).y; }

  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<MapSession> session;
};

bool Near(const glm::vec4& a, const glm::vec4& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-4f)));
}

// What a story run's button should look like, from the rules and the button's own authored colours.
struct Look {
  glm::vec4 tint;
  bool pressable;
  float scale;
};

Look StoryLook(const MapLevelButton& b, int run, int highest, bool gold, bool hard, bool ending) {
  const glm::vec4 complete = hard ? b.hardCompleteColour : b.completeColour;
  const glm::vec4 active = hard ? b.hardActiveColour : b.activeColour;
  const glm::vec4 inactive = hard ? b.hardInactiveColour : b.inactiveColour;
  if (run < highest) return {gold ? b.perfectColour : complete, true, 1.0f};
  // The last run of a finished story is shown as a gold run.
  if (run == highest && run == 840 && ending) return {b.perfectColour, true, 1.0f};
  if (run == highest) return {active, true, 1.3f};
  return {inactive, false, 1.0f};
}

TEST(MapInterfaceTest, EachRunButtonShowsItsNumberAndTheLookOfItsProgress) {
  struct Case {
    const char* what;
    Saved saved;
    int at;
  };
  const Case cases[] = {
      {"early runs: reached, golds, a hard run, the latest, and runs ahead", {12, {0, 1, 2, 3, 4, 7}}, 5},
      {"the story's last run before the ending", {840, {839}}, 840},
      {"the story's last run once the ending is over, without its gold", {840, {}, true}, 840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map map(c.saved, "story", c.at);
    const LevelLoader& table = *LevelLoader::Instance();
    ASSERT_FALSE(map.spawner().activeButtons.empty());
    bool sawHard = false, sawAhead = false, sawLatest = false;
    for (const MapLevelButton* b : map.spawner().activeButtons) {
      const int run = b->levelNum();
      SCOPED_TRACE(run);
      EXPECT_EQ(b->text->text, std::to_string(run + 1)) << "numbered from 1";
      const bool hard = table.IsHardLevel(run);
      const bool gold = std::find(c.saved.golds.begin(), c.saved.golds.end(), run) != c.saved.golds.end();
      const Look want = StoryLook(*b, run, c.saved.highest, gold, hard, c.saved.endingCompleted);
      EXPECT_TRUE(Near(b->image->color, want.tint));
      EXPECT_EQ(b->button->interactable, want.pressable);
      EXPECT_FLOAT_EQ(b->transform().localScale().x, want.scale);
      EXPECT_EQ(b->image->sprite, hard ? b->hardSprite : b->normalSprite);
      sawHard = sawHard || hard;
      sawAhead = sawAhead || run > c.saved.highest;
      sawLatest = sawLatest || run == c.saved.highest;
    }
    EXPECT_TRUE(sawLatest);
    if (c.at < 800) {
      EXPECT_TRUE(sawHard && sawAhead) << "the window holds a hard run and runs ahead";
    }
  }
}

TEST(MapInterfaceTest, AChallengeRunsSkullIsTintedByItsBestTime) {
  // Far enough into the story for several challenge runs.
  Saved saved(300, {});
  Map probe(saved, "challenge");
  const LevelLoader& table = *LevelLoader::Instance();
  const int open = probe.progress().GetChallengeHighest();
  ASSERT_GE(open, 3);
  // Run 0 under its gold time, run 1 under its easy time only, run 2 too slow for either, run 3 never run.
  saved.challengeTimes = {{0, table.ChallengeTimeGold(0) - 1.0f},
                          {1, table.ChallengeTimeEasy(1) - 0.5f},
                          {2, table.ChallengeTimeEasy(2) + 5.0f}};
  probe.session.reset();
  Map map(saved, "challenge");
  // Its own completions have raised the rank: more runs are open than before.
  const int reached = map.progress().GetChallengeHighest();
  ASSERT_GE(reached, open);
  for (const MapLevelButton* b : map.spawner().activeButtons) {
    const int run = b->levelNum();
    SCOPED_TRACE(run);
    EXPECT_EQ(b->image->sprite, b->skullSprite);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
    glm::vec4 want = run > reached ? b->challengeInactiveColour : b->challengeOpenColour;
    if (run == 0) want = b->challengeHardColour;
    if (run == 1) want = b->challengeEasyColour;
    EXPECT_TRUE(Near(b->image->color, want));
    EXPECT_EQ(b->button->interactable, run <= reached);
  }
}

TEST(MapInterfaceTest, TheShortcutsSlideInWhenTheirRunIsFarAndGlideTheMapToIt) {
  Map map({200, {0, 1, 2, 3, 4}}, "story");
  MapUI& ui = map.ui();
  const int gold = map.progress().firstAPlus;
  ASSERT_EQ(gold, 5);
  // The map opens on the latest run: only the first run without gold is far away.
  EXPECT_FALSE(ui.latestButton->GetBool("OnScreen"));
  EXPECT_TRUE(ui.goldButton->GetBool("OnScreen"));

  // To the first run without gold: the map glides there and its shortcut goes, the latest's comes.
  ui.MoveToFirstAPlus();
  map.Run(300);
  EXPECT_NEAR(map.TargetY(), map.ButtonY(gold), 1.0f);
  EXPECT_FALSE(ui.goldButton->GetBool("OnScreen"));
  EXPECT_TRUE(ui.latestButton->GetBool("OnScreen"));

  // To the top, then back to the latest run.
  ui.MoveToTop();
  map.Run(300);
  EXPECT_GT(map.TargetY(), map.ButtonY(0) - 1.0f);
  ui.MoveToLatest();
  map.Run(300);
  EXPECT_NEAR(map.TargetY(), map.ButtonY(200), 1.0f);
  EXPECT_FALSE(ui.latestButton->GetBool("OnScreen"));
  EXPECT_TRUE(ui.goldButton->GetBool("OnScreen"));
}

TEST(MapInterfaceTest, TheGoldShortcutNeverShowsForTheLatestRunNorOffTheStoryMountain) {
  {
    // The first run without gold is the latest run: the gold shortcut would only repeat the latest's.
    Map map({200,
             [] {
               std::vector<int> all;
               for (int i = 0; i < 200; ++i) all.push_back(i);
               return all;
             }()},
            "story");
    ASSERT_EQ(map.progress().firstAPlus, 200);
    map.ui().MoveToTop();
    map.Run(300);
    EXPECT_TRUE(map.ui().latestButton->GetBool("OnScreen"));
    EXPECT_FALSE(map.ui().goldButton->GetBool("OnScreen"));
  }
  for (const char* mountain : {"challenge", "endless"}) {
    SCOPED_TRACE(mountain);
    Map map({300, {0}}, mountain);
    map.Run(30);
    EXPECT_FALSE(map.ui().latestButton->GetBool("OnScreen"));
    EXPECT_FALSE(map.ui().goldButton->GetBool("OnScreen"));
  }
}

TEST(MapInterfaceTest, TheCurrentMountainsTabSitsDownAndEachMountainShowsItsOwnPanels) {
  for (const char* mountain : {"story", "challenge", "endless"}) {
    SCOPED_TRACE(mountain);
    Map map({300, {0}}, mountain);
    MapUI& ui = map.ui();
    const std::string m = mountain;
    // The counters come from the progress once it has worked out its rank (300 runs reached: not rank 0).
    ASSERT_GT(map.progress().GetRank(), 0);
    EXPECT_EQ(ui.rankText->text, std::to_string(map.progress().GetRank()));
    EXPECT_EQ(ui.latestText->text, "301");
    const struct {
      Button* button;
      RectTransform* parent;
      bool current;
    } tabs[] = {{ui.storyButton, ui.storyParent, m == "story"},
                {ui.challengeButton, ui.challengeParent, m == "challenge"},
                {ui.timeButton, ui.timeParent, m == "endless"}};
    for (const auto& tab : tabs) {
      EXPECT_FLOAT_EQ(tab.parent->anchoredPosition.y, tab.current ? MapUI::TAB_DOWN : 0.0f);
      EXPECT_EQ(tab.button->interactable, !tab.current);
    }
    EXPECT_EQ(ui.challengeProgressRoot->activeSelf(), m == "challenge");
    EXPECT_EQ(ui.infiniteModeButtons->activeSelf(), m == "endless");
    EXPECT_EQ(ui.mapWorld->activeSelf(), m != "endless");
    EXPECT_EQ(ui.buttonLayer->activeSelf(), m != "endless");
  }
}

}  // namespace
}  // namespace fl

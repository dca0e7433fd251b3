// The screen flow of the whole game, in the game's own process: the splash and the steering chooser of a
// first start, the back key's rules in their order, the unlock prompts of the other mountains, the gear and
// the hard-core endless run, the way from the map to a run and back, the daily race's run, and a script
// playing all of it through the mouse's input path.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/MapCameraTarget.h"
#include "content/FrontEndScene.h"
#include "content/GameScene.h"
#include "content/MapScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/MapUI.h"
#include "frontend/Prompt.h"
#include "frontend/SceneManager.h"
#include "frontend/ScreenReport.h"
#include "online/ConsentManager.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "session/MapSession.h"
#include "session/ScriptRunner.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

class Game {
 public:
  explicit Game(bool splash, bool freshStart = true, std::string mountain = "story") {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    // The advertising consent was answered before (its own screen is tested with the adverts).
    Prefs::SetInt(ConsentManager::CHOICE_KEY, 1);
    if (!freshStart) Prefs::SetInt("SwipeMode", 1);
    Input::Reset();
    Screen::Set(540, 960);
    Random::InitState(0);
    ScreenReport::SetListener([this](const std::string& line) { lines.push_back(line); });
    MapSessionOptions options;
    options.mountain = std::move(mountain);
    options.splash = splash;
    session = std::make_unique<MapSession>(options, &renderer);
    session->engine().SetScriptedInput(&script);
  }
  ~Game() {
    session->engine().SetScriptedInput(nullptr);
    ScreenReport::SetListener(nullptr);
    session.reset();
    Prefs::DeleteAll();
    Log::SetConsole(true);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(MapSession::FRAME_SECONDS);
  }
  void Seconds(float s) { Run(static_cast<int>(std::lround(s * 60.0f))); }
  // Presses and releases the back key; the release acts.
  void Back() {
    const int64_t now = session->engine().frameCount();
    script.At(now, InputEvent::KeyPress(KeyCode::Escape));
    script.At(now + 1, InputEvent::KeyRelease(KeyCode::Escape));
    Run(3);
  }
  void Click(Button* button) {
    ASSERT_NE(button, nullptr);
    button->Click();
    Run(2);
  }
  SceneManager& flow() { return *SceneManager::Instance(); }
  FrontEndScene& fe() { return session->frontEnd(); }
  ProgressManager& progress() { return *ProgressManager::Instance(); }
  bool PromptSays(const std::string& text) {
    const Prompt* prompt = Prompt::Instance();
    return prompt != nullptr && prompt->open() && prompt->message->text == text;
  }
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<MapSession> session;
  ScriptedInput script;
  std::vector<std::string> lines;
};

bool On(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}

TEST(ScreenFlowTest, AFirstStartShowsTheSplashForThreeAndAHalfSecondsThenTheChooserThenTheMap) {
  Game game(true);
  ASSERT_TRUE(game.session->ok());
  EXPECT_EQ(game.lines, std::vector<std::string>{"SCREEN splash"});
  game.Seconds(3.4f);
  EXPECT_TRUE(On(game.fe().splash)) << "the splash lasts at least 3.5 s";
  game.Back();
  EXPECT_TRUE(On(game.fe().splash)) << "the back key does nothing during the splash";
  game.Seconds(0.3f);
  EXPECT_FALSE(On(game.fe().splash));
  EXPECT_TRUE(On(game.fe().controls)) << "a first start asks how to steer";
  EXPECT_EQ(game.lines, (std::vector<std::string>{"SCREEN splash", "SCREEN controls"}));
  game.Click(game.fe().holdButton);
  EXPECT_FALSE(On(game.fe().controls));
  EXPECT_EQ(Prefs::GetInt("SwipeMode", -1), 0);
  EXPECT_TRUE(game.flow().forceShowTutorial) << "the next race start shows the steering hint";
  EXPECT_EQ(game.lines.back(), "SCREEN map story 0");
}

TEST(ScreenFlowTest, ALaterStartGoesFromTheSplashStraightToTheMap) {
  Game game(true, false);
  game.Seconds(3.6f);
  EXPECT_FALSE(On(game.fe().splash));
  EXPECT_FALSE(On(game.fe().controls)) << "the steering was chosen before";
  EXPECT_EQ(game.lines, (std::vector<std::string>{"SCREEN splash", "SCREEN map story 0"}));
}

TEST(ScreenFlowTest, TheBackKeyClosesTheTopmostThingFirst) {
  Game game(false, false);
  game.Run(2);
  SceneManager& flow = game.flow();
  // Everything open at once: the chooser goes first, then the settings, then the message box.
  flow.ShowSettings(false);
  Prompt::Instance()->DisplayPrompt("hello");
  flow.ShowControlOptions();
  game.Run(1);
  game.Back();
  EXPECT_FALSE(On(game.fe().controls));
  EXPECT_TRUE(On(game.fe().settings));
  EXPECT_TRUE(Prompt::Instance()->open());
  game.Back();
  EXPECT_FALSE(On(game.fe().settings));
  EXPECT_TRUE(Prompt::Instance()->open());
  game.Back();
  EXPECT_FALSE(Prompt::Instance()->open());
  // On the story map the back key does nothing; on another mountain it comes back to the story.
  game.Back();
  EXPECT_EQ(MapSpawner::Current(), Mountain::story);
  EXPECT_TRUE(On(game.session->map().mapRoot));
  game.progress().currentHighestLevel = 200;
  flow.InfiniteMountainButtonPressed();
  ASSERT_EQ(MapSpawner::Current(), Mountain::endless);
  game.Back();
  EXPECT_EQ(MapSpawner::Current(), Mountain::story);
  // Within the guard after an act that sets it, the key is ignored.
  flow.ShowSettings(false);
  flow.backButtonTimer = 0.2f;
  game.Back();
  EXPECT_TRUE(On(game.fe().settings));
  game.Seconds(0.25f);
  game.Back();
  EXPECT_FALSE(On(game.fe().settings));
}

TEST(ScreenFlowTest, LockedMountainsAndModesAnswerWithTheirPrompts) {
  Game game(false, false);
  game.Run(2);
  SceneManager& flow = game.flow();
  ProgressManager& p = game.progress();
  ASSERT_LT(p.GetRank(), SceneManager::CHALLENGE_RANK);
  game.Click(game.fe().challengeTab);
  EXPECT_TRUE(game.PromptSays(SceneManager::TEXT_CHALLENGE_LOCKED));
  EXPECT_TRUE(game.Has("SCREEN prompt"));
  EXPECT_EQ(MapSpawner::Current(), Mountain::story) << "a refusal changes nothing";
  Prompt::Instance()->ClosePrompt();
  ASSERT_EQ(p.GetRank(), 0);
  flow.GearMenuButtonPressed();
  EXPECT_TRUE(game.PromptSays(SceneManager::TEXT_GEAR_LOCKED)) << "no gear at rank 0";
  Prompt::Instance()->ClosePrompt();

  p.currentHighestLevel = 143;  // run 144 on screen
  game.Click(game.fe().endlessTab);
  EXPECT_TRUE(game.PromptSays(SceneManager::TEXT_ENDLESS_LOCKED));
  Prompt::Instance()->ClosePrompt();
  p.currentHighestLevel = 144;  // run 145
  game.Click(game.fe().endlessTab);
  EXPECT_EQ(MapSpawner::Current(), Mountain::endless);
  EXPECT_TRUE(game.Has("SCREEN map endless 0"));
  EXPECT_FALSE(On(game.session->map().buttonLayer)) << "the endless mountain shows its panel instead";
  EXPECT_TRUE(On(game.fe().mapUI->infiniteModeButtons));
  EXPECT_FALSE(game.fe().endlessTab->interactable) << "the current mountain's tab";

  // Hard-core endless waits for the story's ending.
  game.Click(game.fe().endlessHard);
  EXPECT_TRUE(game.PromptSays(SceneManager::TEXT_HARDCORE_LOCKED));
  EXPECT_TRUE(On(game.fe().mapUI->infiniteHardLocked));
  Prompt::Instance()->ClosePrompt();

  p.challengeGoldCount = 40;
  ASSERT_GE(p.GetRank(), SceneManager::CHALLENGE_RANK);
  game.Click(game.fe().challengeTab);
  EXPECT_EQ(MapSpawner::Current(), Mountain::challenge);
  EXPECT_TRUE(On(game.fe().mapUI->challengeProgressRoot));
  EXPECT_TRUE(On(game.session->map().buttonLayer));
}

TEST(ScreenFlowTest, ARunOpenedFromTheMapComesBackToTheMapOnItsButton) {
  Game game(false, false);
  game.Run(2);
  game.progress().currentHighestLevel = 30;
  game.flow().LoadLevel(12);
  EXPECT_TRUE(game.Has("SCREEN race story 12"));
  EXPECT_TRUE(On(game.session->game().gameRoot));
  EXPECT_FALSE(On(game.session->map().mapRoot));
  game.Run(5);
  GM& gm = *game.session->game().gm;
  gm.Menu(false, 0);
  EXPECT_TRUE(game.flow().changingScenes) << "the way back takes a frame";
  game.Run(3);
  EXPECT_FALSE(game.flow().changingScenes);
  EXPECT_FALSE(On(game.session->game().gameRoot));
  EXPECT_TRUE(On(game.session->map().mapRoot));
  EXPECT_EQ(game.flow().currLevel, 12);
  EXPECT_TRUE(game.flow().setMenuPos);
  EXPECT_EQ(game.lines.back(), "SCREEN map story 12");
  // The map glides to the run just played.
  game.Seconds(2.0f);
  const float y = game.session->map().spawner->GetButtonPositionAtIndex(12).y;
  EXPECT_NEAR(game.session->map().target->transform().position().y, y, 5.0f);
}

TEST(ScreenFlowTest, TheDailyRaceIsAStoryRunChosenFromTheDay) {
  // The same day gives the same run, and the runs lie in 200 ... 799.
  std::vector<int> runs;
  for (int day = 19000; day < 19400; ++day) {
    const int run = SceneManager::DailyRun(day);
    ASSERT_GE(run, SceneManager::DAILY_FIRST_RUN);
    ASSERT_LT(run, SceneManager::DAILY_END_RUN);
    EXPECT_EQ(run, SceneManager::DailyRun(day));
    runs.push_back(run);
  }
  std::sort(runs.begin(), runs.end());
  EXPECT_GT(std::unique(runs.begin(), runs.end()) - runs.begin(), 200) << "the days do not share a few runs";

  Game game(false, false);
  game.Run(2);
  game.flow().LoadDailyRace();
  const GM& gm = *game.session->game().gm;
  EXPECT_TRUE(gm.dailyChallengeMode);
  EXPECT_GE(gm.currentLevel, SceneManager::DAILY_FIRST_RUN);
  EXPECT_TRUE(game.flow().dailyRaceActive());
}

TEST(ScreenFlowTest, AScriptTapsThroughTheChooserARunAndBackToTheMap) {
  Game game(true);
  // Where the first run's button is drawn, in the script's pixels from the top-left.
  MapSpawner& spawner = *game.session->map().spawner;
  const glm::vec3 s =
      game.session->map().camera->WorldToScreenPoint({spawner.GetButtonPositionAtIndex(0), 0.0f});
  const std::string text =
      "wait 3.8\n"
      "# the chooser: touch and hold\n"
      "tap 385 520\n"
      "wait 0.5\n"
      "tap " +
      std::to_string(static_cast<int>(s.x)) + " " + std::to_string(959 - static_cast<int>(s.y)) +
      "\n"
      "wait 1\n";
  std::optional<ScriptRunner> runner = ScriptRunner::Parse(text, "test script");
  ASSERT_TRUE(runner.has_value());
  game.session->engine().SetScriptedInput(nullptr);
  for (int64_t f = 0; f <= runner->length(); ++f) {
    runner->BeforeFrame(f, {Screen::width(), Screen::height()});
    game.session->Frame(MapSession::FRAME_SECONDS);
  }
  game.session->engine().SetScriptedInput(&game.script);
  EXPECT_EQ(game.lines, (std::vector<std::string>{"SCREEN splash", "SCREEN controls", "SCREEN map story 0",
                                                  "SCREEN race story 0"}));
  EXPECT_EQ(Prefs::GetInt("SwipeMode", -1), 0);
}

// Every row of the settings' first page stands clear of the others, so a tap on the words a row shows
// presses that row: the comfort row once lay hidden under the game services' row.
TEST(ScreenFlowTest, EverySettingsRowIsClearOfTheOthersAndATapOnItPressesIt) {
  Game game(false, false);
  game.Run(5);
  game.flow().ShowSettings(false);
  game.Seconds(1.5f);
  ASSERT_TRUE(On(game.fe().settings));
  std::vector<const RectTransform*> rows;
  const Transform& page = *game.fe().settingsPage;
  for (int i = 0; i < page.childCount(); ++i) {
    const SceneObject& row = page.GetChild(i)->gameObject();
    if (row.activeInHierarchy() && row.GetComponent<Button>() != nullptr)
      rows.push_back(row.GetComponent<RectTransform>());
  }
  ASSERT_GE(rows.size(), 5u) << "sound, lighting, steering, game services, comfort";
  for (size_t a = 0; a < rows.size(); ++a)
    for (size_t b = a + 1; b < rows.size(); ++b) {
      const Rect ra = rows[a]->WorldRect(), rb = rows[b]->WorldRect();
      const bool apart = ra.max().y <= rb.min().y || rb.max().y <= ra.min().y || ra.max().x <= rb.min().x ||
                         rb.max().x <= ra.min().x;
      EXPECT_TRUE(apart) << rows[a]->gameObject().name() << " overlaps " << rows[b]->gameObject().name();
    }

  // The comfort row, tapped where it is drawn, opens the comfort page.
  const glm::vec2 at =
      game.fe().comfortButton->gameObject().GetComponent<RectTransform>()->WorldRect().center();
  const std::string text = "tap " + std::to_string(static_cast<int>(at.x)) + " " +
                           std::to_string(959 - static_cast<int>(at.y)) + "\nwait 0.5\n";
  std::optional<ScriptRunner> runner = ScriptRunner::Parse(text, "test script");
  ASSERT_TRUE(runner.has_value());
  game.session->engine().SetScriptedInput(nullptr);
  for (int64_t f = 0; f <= runner->length(); ++f) {
    runner->BeforeFrame(f, {Screen::width(), Screen::height()});
    game.session->Frame(MapSession::FRAME_SECONDS);
  }
  game.session->engine().SetScriptedInput(&game.script);
  EXPECT_TRUE(On(game.fe().comfortPanel));
}

TEST(ScreenFlowTest, ScriptsThatCannotBeReadAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"tap 10\n", "line 1: tap takes X Y"},
      {"wait 1\nswipe 1 2\n", "line 2: unknown command"},
      {"tap 600 10\n", "off the 540 x 960 screen"},
      {"key space\n", "key takes escape"},
      {"drag 1 2 3 4\n", "drag takes"},
      {"wait -1\n", "wait takes SECONDS"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(ScriptRunner::Parse(c.text, "s.txt").has_value()) << c.text;
    EXPECT_TRUE(log.Contains(c.says)) << c.text;
  }
  // Frames: a tap takes two, a key two, a drag its seconds and two more, a wait its seconds.
  std::optional<ScriptRunner> ok = ScriptRunner::Parse(
      "# comment\n\ntap 1 2\nkey down\ndrag 0 0 10 10 0.5\nwait 1\nshot a.png\nquit\n", "s");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->length(), 2 + 2 + 32 + 60);
  const std::vector<ScriptRunner::Action> end = ok->BeforeFrame(96, {540, 960});
  ASSERT_EQ(end.size(), 2u);
  EXPECT_EQ(end[0].kind, ScriptRunner::Action::Kind::Shot);
  EXPECT_EQ(end[0].file, "a.png");
  EXPECT_EQ(end[1].kind, ScriptRunner::Action::Kind::Quit);
}

}  // namespace
}  // namespace fl

// A session of the whole game with the autopilot: finishing story runs 0 to 3 earns "tutorialComplete",
// and the achievements and leaderboards screens show it and the rank's board, also after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/FrontEndScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/SceneManager.h"
#include "frontend/ScreenReport.h"
#include "online/ConsentManager.h"
#include "online/ServiceReport.h"
#include "online/ServicesScreen.h"
#include "online/SocialManager.h"
#include "race/GM.h"
#include "session/MapSession.h"

namespace fl {
namespace {

// A run of the autopilot takes well under a minute of game time; a run still going after this is stuck.
constexpr int RUN_FRAME_LIMIT = 60 * 120;

struct Session {
  Session() {
    Log::SetConsole(false);
    Input::Reset();
    Screen::Set(540, 960);
    Random::InitState(0);
    ScreenReport::SetListener([this](const std::string& line) { lines.push_back(line); });
    ServiceReport::SetListener([this](const std::string& line) { lines.push_back(line); });
    MapSessionOptions options;
    options.autopilot = true;
    session = std::make_unique<MapSession>(options, &renderer);
  }
  ~Session() {
    ServiceReport::SetListener(nullptr);
    ScreenReport::SetListener(nullptr);
    session.reset();
    Log::SetConsole(true);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(MapSession::FRAME_SECONDS);
  }
  // Opens the run as its button does and lets the autopilot ski it; back to the map from the card.
  bool Ski(int run) {
    SceneManager::Instance()->LoadLevel(run);
    Run(2);
    GM& gm = *GM::Instance();
    for (int f = 0; f < RUN_FRAME_LIMIT && !gm.raceComplete; ++f) Run(1);
    if (!gm.raceComplete) return false;
    Run(30);
    gm.Menu(false, 0);
    Run(10);
    return true;
  }
  void Click(Button* button) {
    ASSERT_NE(button, nullptr);
    button->Click();
    Run(2);
  }
  ServicesScreen& screens() { return *SocialManager::Instance()->screens; }
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<MapSession> session;
  std::vector<std::string> lines;
};

TEST(ServicesSessionTest, TheTutorialsEndEarnsItsAchievementAndTheScreensShowItAfterARestart) {
  Prefs::DeleteAll();
  Prefs::SetInt("SwipeMode", 0);
  Prefs::SetInt(ConsentManager::CHOICE_KEY, 0);
  {
    Session s;
    EXPECT_TRUE(s.Has("SCORE leaderboard_level 0")) << "the first sign-in posts the player's rank";
    for (int run = 0; run <= 3; ++run) {
      ASSERT_TRUE(s.Ski(run)) << "run " << run;
      EXPECT_EQ(s.Has("ACHIEVEMENT 0 tutorialComplete 100"), run == 3) << "after run " << run;
    }
    s.Click(s.session->frontEnd().achievementsButton);
    ASSERT_TRUE(s.screens().open());
    EXPECT_TRUE(s.Has("SCREEN achievements"));
    EXPECT_EQ(s.screens().rowNames[0]->text, "YOU ARE READY");
    EXPECT_EQ(s.screens().rowValues[0]->text, "EARNED");
    EXPECT_EQ(s.screens().rowValues[1]->text, "0%");
    s.screens().Close();
    s.Click(s.session->frontEnd().boardsButton);
    EXPECT_TRUE(s.Has("SCREEN leaderboard"));
    EXPECT_EQ(s.screens().title->text, "RANK");
    EXPECT_EQ(s.screens().rowValues[0]->text, "LEVEL 0");
    // The arrows step through every board: the endless mountain's follows the rank's.
    s.screens().StepBoard(1);
    EXPECT_EQ(s.screens().title->text, "ENDLESS MOUNTAIN");
    EXPECT_EQ(s.screens().subtitle->text, "NO SCORE YET");
    s.screens().StepBoard(-2);
    EXPECT_EQ(s.screens().title->text, "40. THE CLIFFENING");
  }
  // The next start reads the same from the store.
  Session again;
  EXPECT_FALSE(again.Has("SCORE leaderboard_level 0")) << "a rank the board holds is not posted again";
  again.Click(again.session->frontEnd().achievementsButton);
  EXPECT_EQ(again.screens().rowValues[0]->text, "EARNED");
  EXPECT_EQ(again.screens().subtitle->text, "1 OF 30 EARNED");
  EXPECT_FLOAT_EQ(SocialManager::Instance()->achievementFloatArray[0], 100.0f);
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace fl

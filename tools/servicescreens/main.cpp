// Draws the screens of the game services as the player sees them and writes each to a PNG file: the
// first start's consent screen, the achievements screen, a challenge run's leaderboard, the daily
// leaderboard and the house advert card. The game runs in a window (SDL's offscreen driver draws without
// a display) with its store in memory, so the player's own progress is never touched; what the screens
// show is made by playing the game's own calls (achievements progressed, scores and daily times
// submitted).
//
//   build/release/tools/servicescreens/servicescreens --out pictures

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <CLI/CLI.hpp>

#include "content/FrontEndScene.h"
#include "content/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "frontend/SceneManager.h"
#include "online/AdManager.h"
#include "online/LeaderboardMenu.h"
#include "online/ServicesScreen.h"
#include "online/SocialManager.h"
#include "race/GM.h"
#include "session/MapSession.h"
#include "world/MapSpawner.h"

int main(int argc, char** argv) {
  CLI::App app{"Pictures of the game services' screens"};
  std::string out = ".";
  app.add_option("--out", out, "The folder the PNG files go to");
  CLI11_PARSE(app, argc, argv);
  std::filesystem::create_directories(out);
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  std::unique_ptr<fl::Window> window = fl::Window::Create(fl::WindowOptions{});
  if (!window) {
    fl::Log::Error("Could not open a window to draw in");
    return 1;
  }
  int failed = 0;
  {
    fl::Prefs::SetInt("SwipeMode", 1);
    fl::Renderer renderer(fl::Renderer::Mode::Gl);
    fl::MapSessionOptions options;
    options.splash = true;
    options.headless = false;
    fl::MapSession session(options, &renderer);
    if (!session.ok()) return 2;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        session.Frame(fl::MapSession::FRAME_SECONDS);
        window->Present(renderer.frame());
      }
    };
    auto shot = [&](const char* name) {
      const std::string file = (std::filesystem::path(out) / name).string();
      if (fl::Screenshot::WritePng(file, renderer.ReadFrame())) {
        std::printf("%s\n", file.c_str());
      } else {
        ++failed;
      }
    };

    frames(30);
    shot("consent.png");
    session.frontEnd().consentYes->Click();
    frames(220);

    fl::SocialManager& social = *fl::SocialManager::Instance();
    for (int n : {0, 1, 4, 7, 17, 19, 23}) social.ProgressAchievement(n, 100.0f);
    for (int hit = 0; hit < 4; ++hit) social.ProgressAchievement(16, 10.0f);
    for (int flag = 0; flag < 37; ++flag) social.ProgressAchievement(20, 1.0f);
    social.ProgressAchievement(27, 23.4f);
    social.ShowAchievements();
    frames(2);
    shot("achievements.png");
    social.screens->Close();

    fl::MapSpawner::Instance()->currentMountain = fl::Mountain::challenge;
    // The race is put away while the map shows: its manager is reached through the scene's record.
    session.game().gm->currentLevel = 2;
    session.game().gameRoot->SetActive(true);
    for (float t : {41.37f, 38.92f, 44.05f, 37.61f}) social.SubmitScore(t, false);
    session.game().gameRoot->SetActive(false);
    fl::MapSpawner::Instance()->currentMountain = fl::Mountain::story;
    social.screens->ShowBoard(social.challengeIDs[2]);
    frames(2);
    shot("leaderboard.png");
    social.screens->Close();

    social.SetDay();
    fl::LeaderboardMenu& board = *fl::LeaderboardMenu::Instance();
    for (float t : {27.84f, 25.19f, 29.40f}) board.SubmitDailyTime(social.daySeed, t);
    fl::SceneManager::Instance()->ShowLeaderboard();
    frames(2);
    shot("daily.png");
    fl::SceneManager::Instance()->HideLeaderboard();

    fl::AdManager::Instance()->ShowAd(false);
    frames(70);
    shot("advert.png");
  }
  return failed == 0 ? 0 : 1;
}

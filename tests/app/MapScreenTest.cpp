// The map mode of the executable, run as a player or a script would run it: the SCREEN line when the map is
// shown, refusals of arguments that do not go with it, a map whose data is damaged showing its notice
// instead of crashing, a tap on a run button opening that run on the race, and a picture of each
// mountain's map whose run button, path line, tree and tabs are where the game says they are (the endless
// mountain shows its panel instead of the run buttons).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "PictureProbes.h"
#include "TestFolder.h"
#include "cameras/MapCameraTarget.h"
#include "content/GameScene.h"
#include "content/MapScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "frontend/MapLevelButton.h"
#include "frontend/MapLine.h"
#include "frontend/ScreenReport.h"
#include "race/GM.h"
#include "session/MapSession.h"
#include "world/CliffTile.h"
#include "world/MapSpawner.h"
#include "world/RandomSprite.h"

namespace fl {
namespace {

using test::CountNear;
using test::GameRun;
using test::RunGame;

std::vector<std::string> ScreenLines(const std::string& output) {
  std::vector<std::string> lines;
  static const std::regex line("SCREEN [a-z]+ [a-z]+ -?[0-9]+");
  for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
    lines.push_back(it->str());
  return lines;
}

// A folder inside the test's own, so tests side by side and other checkouts never share it.
std::filesystem::path TempDir(const test::TestFolder& folder, const std::string& name) {
  const std::filesystem::path dir = folder / name;
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(MapScreenTest, TheMapSaysWhichMountainAndRunItShows) {
  struct Case {
    const char* args;
    const char* line;
  } cases[] = {
      {"--map --headless --frames 3", "SCREEN map story 0"},
      {"--map --mountain challenge --at 12 --headless --frames 3", "SCREEN map challenge 12"},
      {"--map --mountain endless --headless --frames 3", "SCREEN map endless 0"},
      {"--map --at 840 --headless --frames 3", "SCREEN map story 840"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.status, 0) << c.args << "\n" << run.output;
    const std::vector<std::string> lines = ScreenLines(run.output);
    // Once on stdout; the log's copy goes to stderr with its level in front.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(c.line)), 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.args;
    EXPECT_NE(run.output.find("Map built in"), std::string::npos) << c.args;
  }
}

TEST(MapScreenTest, ArgumentsThatDoNotGoWithTheMapAreRefused) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--headless --at 4 --run 3", 2, "--at says where the map opens"},
      {"--headless --map --run 3", 2, "--map opens the mountain map"},
      {"--headless --map --mountain everest", 105, "--mountain"},
      {"--headless --dump-course --run 2 --mountain endless", 105, "--mountain endless"},
      {"--headless --run 2 --mountain endless", 105, "--run 0 (the normal endless run)"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_TRUE(ScreenLines(run.output).empty()) << c.args;
  }
}

TEST(MapScreenTest, ADamagedMountainFileIsNamedAndTheMapShowsItsNotice) {
  // The game's assets with one map file cut short.
  const test::TestFolder folder;
  const std::filesystem::path assets = TempDir(folder, "assets");
  const std::filesystem::path source = Assets::Root();
  std::filesystem::create_directory_symlink(source / "art", assets / "art");
  std::filesystem::create_directory_symlink(source / "levels", assets / "levels");
  std::filesystem::copy(source / "map", assets / "map");
  std::filesystem::resize_file(assets / "map" / "cliffdata.bytes", 1000);
  GameRun run = RunGame("--map --headless --frames 5");
  ASSERT_EQ(run.status, 0) << "the real assets build";
  GameRun broken{-1, {}};
  {
    setenv("FL_ASSETS_DIR", assets.string().c_str(), 1);
    broken = RunGame("--map --headless --frames 5");
    unsetenv("FL_ASSETS_DIR");
  }
  EXPECT_EQ(broken.status, 2) << broken.output;
  EXPECT_NE(broken.output.find("cliffdata.bytes\" is truncated"), std::string::npos) << broken.output;
  EXPECT_EQ(broken.output.find("Map built in"), std::string::npos);
  std::filesystem::remove_all(assets);
}

// --- In the game's own process --------------------------------------------------------------------------

class InProcess {
 public:
  explicit InProcess(const MapSessionOptions& options) {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Input::Reset();
    Screen::Set(540, 960);
    // The game's random sequence as a fresh launch of the executable has it (the trees are jittered from it).
    Random::InitState(0);
    ScreenReport::SetListener([this](const std::string& line) { lines.push_back(line); });
    session = std::make_unique<MapSession>(options, &renderer);
  }
  ~InProcess() {
    ScreenReport::SetListener(nullptr);
    session.reset();
    Prefs::DeleteAll();
    Log::SetConsole(true);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(MapSession::FRAME_SECONDS);
  }
  // Where the map camera draws a world point this frame, in PNG pixels (rows from the top).
  glm::ivec2 Pixel(glm::vec3 world) const {
    const Camera& camera = *session->map().camera;
    const StepInterpolation* smooth = camera.gameObject().GetComponentInParent<StepInterpolation>();
    const glm::vec3 shift = smooth != nullptr ? smooth->renderOffset() : glm::vec3(0.0f);
    const glm::vec3 s = camera.WorldToScreenPoint(world - shift);
    return {static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y)};
  }

  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<MapSession> session;
  std::vector<std::string> lines;
};

TEST(MapScreenTest, ATapOnARunButtonOpensThatRunOnTheRace) {
  InProcess game({"story", -1});
  ASSERT_TRUE(game.session->mapBuilt());
  ASSERT_EQ(game.lines, std::vector<std::string>{"SCREEN map story 0"});
  game.Run(3);
  MapSpawner& spawner = *game.session->map().spawner;
  const glm::vec2 run0 = spawner.GetButtonPositionAtIndex(0);
  const glm::vec3 screen = game.session->map().camera->WorldToScreenPoint({run0, 0.0f});
  // A locked run does nothing...
  const glm::vec2 run1 = spawner.GetButtonPositionAtIndex(1);
  const glm::vec3 locked = game.session->map().camera->WorldToScreenPoint({run1, 0.0f});
  ScriptedInput taps;
  const int64_t now = game.session->engine().frameCount();
  taps.Tap(now + 1, 0, glm::vec2(locked));
  // ... the run reached opens.
  taps.Tap(now + 10, 0, glm::vec2(screen));
  game.session->engine().SetScriptedInput(&taps);
  game.Run(8);
  EXPECT_EQ(game.lines.size(), 1u) << "run 2 is locked";
  EXPECT_TRUE(game.session->map().mapRoot->activeSelf());
  game.Run(10);
  game.session->engine().SetScriptedInput(nullptr);
  ASSERT_EQ(game.lines.size(), 2u);
  EXPECT_EQ(game.lines[1], "SCREEN race story 0");
  EXPECT_FALSE(game.session->map().mapRoot->activeSelf());
  EXPECT_TRUE(game.session->game().gameRoot->activeSelf());
  const GM& gm = *game.session->game().gm;
  EXPECT_EQ(gm.currentLevel, 0);
  EXPECT_FALSE(gm.poleList.empty()) << "the run is laid";
}

// What the picture must show, worked out by running the same map in this process.
struct Probes {
  glm::ivec2 button;       // on the badge of the run the map opened on, beside its number
  glm::vec4 buttonColour;  // its tint
  glm::ivec2 line;         // the middle of the line below it
  glm::vec4 lineColour;
  glm::ivec2 tree;      // the canopy of a tree standing in the view
  glm::ivec2 backdrop;  // the top left corner: the summit's ranges or the sky
  // The map camera's grade, as this process has it (the endless mountain's map is not graded).
  std::function<glm::vec3(glm::vec3)> grade;
};

Probes Expected(const std::string& mountain, int at, int frames) {
  InProcess game({mountain, at});
  game.Run(frames);
  const MapSpawner& spawner = *game.session->map().spawner;
  const MapCameraTarget& target = *game.session->map().target;
  Probes p;
  const int k = at - target.currButtonTop;
  const MapLevelButton& button = *spawner.activeButtons[static_cast<size_t>(k)];
  const glm::vec3 centre = button.transform().position();
  p.button = game.Pixel(centre + glm::vec3(-8.0f, 0.0f, 0.0f));
  p.buttonColour = button.image->color;
  const MapLine& line = *spawner.activeLines[static_cast<size_t>(k)];
  p.line = game.Pixel(line.transform().position());
  p.lineColour = line.mat->color;
  const ColorCurves* curves = game.session->map().camera->gameObject().GetComponent<ColorCurves>();
  ColorCurves copy = curves != nullptr ? *curves : ColorCurves();
  const bool graded = curves != nullptr && curves->enabled();
  p.grade = [copy, graded](glm::vec3 c) { return graded ? copy.Apply(c) : c; };
  // A tree of a leafy picture (not the challenge's broken one) whose crown stands well inside the view,
  // with no other tree near it. Trees are jittered in their cells afresh at each launch (up to 7.2 units),
  // so the picture is searched within that reach of where this process put it.
  const float top = target.transform().position().y + 150.0f;
  const float bottom = target.transform().position().y - 175.0f;
  p.tree = {-1, -1};
  for (const RandomSprite* tree : spawner.activeTrees) {
    const glm::vec3 foot = tree->transform().position();
    if (foot.y < bottom || foot.y > top || std::fabs(foot.x) > 100.0f || tree->SpriteNum == 3) continue;
    bool alone = true;
    for (const RandomSprite* other : spawner.activeTrees)
      if (other != tree && glm::length(glm::vec2(other->transform().position() - foot)) < 30.0f)
        alone = false;
    // Nor a button or a cliff beside it.
    for (const MapLevelButton* b : spawner.activeButtons)
      if (glm::length(glm::vec2(b->transform().position() - foot)) < 45.0f) alone = false;
    for (const CliffTile* c : spawner.activeCliffs)
      if (glm::length(glm::vec2(c->transform().position() - foot)) < 60.0f) alone = false;
    if (!alone) continue;
    p.tree = game.Pixel(foot + glm::vec3(0.0f, 7.0f, 0.0f));
    break;
  }
  return p;
}

glm::ivec3 Bytes(glm::vec3 c) {
  return glm::ivec3(glm::round(c * 255.0f));
}

// A colour drawn at its alpha over the map's snow.
glm::vec3 OverSnow(glm::vec4 c) {
  return glm::vec3(glm::mix(MapScene::SNOW_COLOUR, c, c.w));
}

TEST(MapScreenTest, ThePictureOfEachMountainShowsItsButtonsLineTreeAndTabsOrTheEndlessPanel) {
  const int frames = 20;
  const int at = 1;
  const test::TestFolder folder;
  for (const char* mountain : {"story", "challenge", "endless"}) {
    const std::filesystem::path dir = TempDir(folder, mountain);
    const std::string shot = (dir / "map.png").string();
    GameRun run = RunGame(std::string("--map --mountain ") + mountain + " --at " + std::to_string(at) +
                              " --size 540x960 --fixed-step --frames " + std::to_string(frames) +
                              " --data-dir " + dir.string() + " --screenshot " + shot,
                          true);
    ASSERT_EQ(run.status, 0) << mountain << "\n" << run.output;
    const Image img = Screenshot::ReadPng(shot);
    ASSERT_EQ(img.width(), 540);
    ASSERT_EQ(img.height(), 960);
    const Probes p = Expected(mountain, at, frames);

    const glm::ivec3 snow = Bytes(p.grade(glm::vec3(MapScene::SNOW_COLOUR)));
    const bool endless = std::string(mountain) == "endless";
    if (endless) {
      // The endless mountain shows its panel over the map instead of run buttons.
      EXPECT_GE(CountNear(img, {60, 420}, 3, Bytes(glm::vec3(0.11f, 0.13f, 0.19f)), 12), 40)
          << "endless panel";
      EXPECT_EQ(CountNear(img, p.button, 2, Bytes(glm::vec3(p.buttonColour)), 30), 0) << "no run button";
    } else {
      // The badge in its tint (its picture is white where the probe looks), through the map's grade.
      EXPECT_GE(CountNear(img, p.button, 2, Bytes(p.grade(glm::vec3(p.buttonColour))), 30), 6)
          << mountain << ": button at " << p.button.x << "," << p.button.y;
      // The line in its colour over the snow.
      EXPECT_GE(CountNear(img, p.line, 2, Bytes(p.grade(OverSnow(p.lineColour))), 30), 4)
          << mountain << ": line at " << p.line.x << "," << p.line.y;
      EXPECT_EQ(CountNear(img, {p.line.x + 60, p.line.y}, 1, Bytes(p.grade(OverSnow(p.lineColour))), 12), 0)
          << mountain << ": nothing of the line beside it";
    }
    // A tree's dark crown, where the snow around it is pale.
    // The mountain tabs along the top, over the summit's ranges: the current one lit.
    const int tabX = std::string(mountain) == "story" ? 40 : endless ? 410 : 230;
    EXPECT_GE(CountNear(img, {tabX, 40}, 4, Bytes(glm::vec3(1.0f, 0.56f, 0.16f)), 12), 60)
        << mountain << ": tab";
    if (endless) {
      std::filesystem::remove_all(dir);
      continue;
    }
    ASSERT_GE(p.tree.x, 0) << mountain << ": a tree stands in the view";
    int crown = 0;
    const int reach = 28;  // 7.2 units of jitter and the crown's own size, in pixels
    for (int y = p.tree.y - reach; y <= p.tree.y + reach; ++y)
      for (int x = p.tree.x - reach; x <= p.tree.x + reach; ++x) {
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
        const glm::ivec4 c(img.At(x, y));
        crown += c.y >= c.x && c.x + c.y + c.z < 400 ? 1 : 0;
      }
    EXPECT_GE(crown, 15) << mountain << ": tree at " << p.tree.x << "," << p.tree.y;
    // Further down there is only the snow of the map beside the path.
    EXPECT_GE(CountNear(img, {40, 330}, 4, snow, 8), 60) << mountain << ": snow";
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace fl

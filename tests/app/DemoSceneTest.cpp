// Runs the game's executable as a player would, on the demo slope, and checks
// its screenshot with pixel probes: the graded snow where nothing stands, the
// graded colour of a block whose colour is known, and the ungraded swatches
// drawn over the grade.
#include "demo/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/ColorCurves.h"
#include "engine/render/Screenshot.h"

namespace fl::demo {
namespace {

struct GameRun {
  int status;
  std::string output;
};

// Under xvfb-run the demo opens a real X window; elsewhere SDL's offscreen
// driver gives the same pixels without a display.
GameRun RunGame(const std::string& args) {
  const char* display = std::getenv("DISPLAY");
  std::string driver = display != nullptr && *display != '\0' ? "x11" : "offscreen";
  std::string command =
      "SDL_VIDEODRIVER=" + driver + " SDL_AUDIODRIVER=dummy " + FL_FALLLINE_EXE + " " + args + " 2>&1";
  GameRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

glm::ivec3 Bytes(const Image& img, int x, int y) {
  return glm::ivec3(glm::ivec4(img.At(x, y)));
}
glm::ivec3 Bytes(glm::vec3 c) {
  return glm::ivec3(glm::round(c * 255.0f));
}

void ExpectNear(glm::ivec3 got, glm::ivec3 want, int tolerance, const char* what) {
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(got[c], want[c], tolerance) << what << ": got " << got.x << "," << got.y << "," << got.z
                                            << " want " << want.x << "," << want.y << "," << want.z;
}

TEST(DemoSceneTest, TheScreenshotShowsTheGradedSlopeUnderUngradedSwatches) {
  const int frames = 90;
  auto shot = (std::filesystem::temp_directory_path() / "fl_demo_probe.png").string();
  std::filesystem::remove(shot);
  GameRun run = RunGame("--demo --size 540x960 --fixed-step --frames " + std::to_string(frames) +
                        " --screenshot " + shot);
  ASSERT_EQ(run.status, 0) << run.output;
  Image img = Screenshot::ReadPng(shot);
  std::filesystem::remove(shot);
  ASSERT_EQ(img.width(), 540);
  ASSERT_EQ(img.height(), 960);

  // The grade the demo showed on its last frame.
  ColorCurves grade;
  DemoScene::CurvesAt(static_cast<float>(frames) / 60.0f, grade);
  grade.UpdateParameters();

  const float pixelsPerUnit = 960.0f / (2.0f * DemoScene::ORTHOGRAPHIC_SIZE);
  auto pixel = [&](glm::vec2 world) {
    return glm::ivec2(static_cast<int>(270.0f + world.x * pixelsPerUnit),
                      959 - static_cast<int>(480.0f + world.y * pixelsPerUnit));
  };
  glm::ivec2 empty = pixel(DemoScene::EMPTY_POSITION);
  glm::ivec2 block = pixel(DemoScene::BLOCK_POSITION);
  glm::ivec3 gradedSnow = Bytes(grade.Apply(glm::vec3(DemoScene::BACKGROUND)));
  ExpectNear(Bytes(img, empty.x, empty.y), gradedSnow, 3, "graded background");
  ExpectNear(Bytes(img, block.x, block.y), Bytes(grade.Apply(glm::vec3(DemoScene::BLOCK_COLOUR))), 3,
             "graded block");

  auto swatchCentre = [](glm::ivec4 s) { return glm::ivec2(540 - s.x - s.z / 2, s.y + s.w / 2); };
  glm::ivec2 snowSwatch = swatchCentre(DemoScene::BACKGROUND_SWATCH);
  glm::ivec2 blockSwatch = swatchCentre(DemoScene::BLOCK_SWATCH);
  ExpectNear(Bytes(img, snowSwatch.x, snowSwatch.y), Bytes(glm::vec3(DemoScene::BACKGROUND)), 1,
             "snow swatch");
  ExpectNear(Bytes(img, blockSwatch.x, blockSwatch.y), Bytes(glm::vec3(DemoScene::BLOCK_COLOUR)), 1,
             "block swatch");

  // The grade really changes the picture: the snow is far from its raw colour.
  glm::ivec3 raw = Bytes(glm::vec3(DemoScene::BACKGROUND));
  EXPECT_GT(std::abs(gradedSnow.x - raw.x) + std::abs(gradedSnow.y - raw.y) + std::abs(gradedSnow.z - raw.z),
            30);
}

TEST(DemoSceneTest, HeadlessRunsWithoutAWindowAndBadSizesAreRefused) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--headless --demo --frames 30", 0, "Ran 30 frames headless"},
      {"--headless --frames 5 --screenshot /tmp/fl_never.png", 0, "No screenshot without a window"},
      {"--size 540by960 --frames 1", 2, "--size \"540by960\" is not WIDTHxHEIGHT"},
      {"--frames -3", 105, "--frames"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/fl_never.png"));
}

}  // namespace
}  // namespace fl::demo

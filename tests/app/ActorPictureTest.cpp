// Pictures of the actors that --spawn puts on a run, each caught in the middle of what it does, in a window
// on story run 100 with the autopilot skiing: the yeti and the bear charging across the slope, the
// helicopter flying in with Gary, the gunship's crosshair sliding after the skier, and the scripted
// skier standing beside the skier. Each picture is probed for the actor's own colours (as the run's colour
// grade shows them) against the same frame of the same run with no actor.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"

namespace fl {
namespace {

int CountNear(const Image& img, glm::ivec3 colour, int tolerance) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const glm::ivec3 c(glm::ivec4(img.At(x, y)));
      if (glm::all(glm::lessThanEqual(glm::abs(c - colour), glm::ivec3(tolerance)))) ++n;
    }
  return n;
}

struct Actor {
  const char* spawn;
  int frames;         // the moment of the picture
  const char* what;   // what the colour is
  glm::ivec3 colour;  // as run 100's grade shows it
  int atLeast;        // pixels of it with the actor
  int atMostWithout;  // and without
};

void PrintTo(const Actor& a, std::ostream* os) {
  *os << a.spawn << " at frame " << a.frames;
}

class ActorPictureTest : public ::testing::TestWithParam<Actor> {};

Image Picture(const test::TestFolder& folder, const std::string& name, const std::string& spawn, int frames) {
  const std::string png = folder.File(name + ".png");
  const std::string args = "--run 99 --autopilot --size 540x960 --fixed-step --frames " +
                           std::to_string(frames) + (spawn.empty() ? std::string() : " --spawn " + spawn) +
                           " --screenshot " + png + " --data-dir " + folder.File(name + "-data");
  const test::GameRun run = test::RunGame(args, true);
  EXPECT_EQ(run.status, 0) << run.output;
  return Screenshot::ReadPng(png);
}

TEST_P(ActorPictureTest, TheActorIsOnTheScreenMidAction) {
  const Actor& a = GetParam();
  test::TestFolder folder;
  const Image with = Picture(folder, "with", a.spawn, a.frames);
  const Image without = Picture(folder, "without", "", a.frames);
  ASSERT_EQ(with.width(), 540);
  ASSERT_EQ(without.width(), 540);
  EXPECT_GE(CountNear(with, a.colour, 16), a.atLeast) << a.what;
  EXPECT_LE(CountNear(without, a.colour, 16), a.atMostWithout) << a.what << " where there is no actor";
}

INSTANTIATE_TEST_SUITE_P(
    Actors, ActorPictureTest,
    ::testing::Values(Actor{"yeti-charge", 105, "the yeti's face and hands", {99, 104, 140}, 120, 60},
                      Actor{"bear", 105, "the bear's fur", {129, 74, 57}, 600, 200},
                      Actor{"helicopter-drop", 400, "the helicopter's orange body", {207, 92, 69}, 600, 60},
                      Actor{"gunship", 500, "the crosshair's red", {226, 27, 57}, 80, 10},
                      Actor{"ai-skier", 90, "the scripted skier's pink skis", {190, 131, 163}, 15, 3}),
    [](const ::testing::TestParamInfo<Actor>& info) {
      std::string name = info.param.spawn;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
}  // namespace fl

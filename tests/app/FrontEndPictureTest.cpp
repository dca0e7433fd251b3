// Pictures of the menus as a script opens them in a window, probed where the layout puts things: the map
// with its tabs and counters, the settings with their switches and page dots, the credits page, and the
// message box of a locked mountain.
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "PictureProbes.h"
#include "TestFolder.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"

namespace fl {
namespace {

using test::CountNear;
using test::White;

// One launch takes all four pictures, so each step of the script starts from the screen the step
// before it left. The data folder is new, which puts the map at run 1 with the other mountain
// still locked.
TEST(FrontEndPictureTest, TheMapSettingsCreditsAndAPromptAreLaidOutForAPortraitPhone) {
  test::TestFolder folder;
  const std::string d = folder.path().string() + "/";
  const std::string script = d + "menus.txt";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The drag goes 350 pixels left in 0.2 seconds, a flick that turns the settings to their
    // second page. Escape has to come before the last tap, which is meant for the map's tabs.
    std::fputs(("wait 0.5\nshot " + d + "map.png\ntap 55 905\nwait 0.5\nshot " + d +
                "settings.png\ndrag 450 500 100 500 0.2\nwait 1\nshot " + d +
                "credits.png\nkey escape\nwait 0.3\ntap 270 52\nwait 0.3\nshot " + d + "prompt.png\nquit\n")
                   .c_str(),
               f);
    // Closing flushes the buffered text; the game is another process and could otherwise read an
    // empty script.
    std::fclose(f);
  }
  test::GameRun run = test::RunGame(
      "--map --size 540x960 --script " + script + " --data-dir " + (folder / "data").string(), true);
  ASSERT_EQ(run.status, 0) << run.output;
  // The newlines on both sides match only a line standing alone, as stdout prints it, and not the
  // log's copy with its level in front.
  EXPECT_NE(run.output.find("\nSCREEN settings\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nSCREEN prompt\n"), std::string::npos) << run.output;

  const Image map = Screenshot::ReadPng(d + "map.png");
  ASSERT_EQ(map.width(), 540);
  EXPECT_GE(CountNear(map, {40, 40}, 4, {255, 143, 41}, 12), 60) << "the story tab lit";
  EXPECT_GE(White(map, {200, 120}, {340, 155}), 40) << "the latest run's number";
  EXPECT_GE(CountNear(map, {306, 480}, 6, {255, 143, 41}, 40), 20) << "run 1's button, the latest";

  const Image settings = Screenshot::ReadPng(d + "settings.png");
  EXPECT_GE(CountNear(settings, {450, 245}, 4, {51, 64, 94}, 8), 60) << "the sound switch's row";
  EXPECT_GE(White(settings, {130, 230}, {300, 260}), 150) << "SOUND ON";
  EXPECT_GE(White(settings, {130, 310}, {430, 340}), 200) << "DAY/NIGHT CYCLE: ON";
  // The two dots are 40 pixels apart. Probing both shows which page is open, and the credits
  // picture expects the reverse.
  EXPECT_GE(CountNear(settings, {210, 895}, 5, {255, 158, 51}, 20), 30) << "the first page's dot lit";
  EXPECT_LT(CountNear(settings, {250, 895}, 5, {255, 158, 51}, 20), 5);

  const Image credits = Screenshot::ReadPng(d + "credits.png");
  EXPECT_GE(CountNear(credits, {250, 895}, 5, {255, 158, 51}, 20), 30) << "a flick turned to the credits";
  EXPECT_LT(CountNear(credits, {210, 895}, 5, {255, 158, 51}, 20), 5);
  int gold = 0;
  for (int y = 225; y < 260; ++y)
    for (int x = 180; x < 360; ++x) {
      const glm::u8vec4 c = credits.At(x, y);
      // White text fails on green (255 is not below 230) and the dots' orange 255, 158, 51 fails
      // too (158 is not above 190), so only gold counts.
      gold += c.x > 230 && c.y > 190 && c.y < 230 && c.z < 120 ? 1 : 0;
    }
  EXPECT_GE(gold, 300) << "the credits' heading in gold where the sound switch was";

  const Image prompt = Screenshot::ReadPng(d + "prompt.png");
  EXPECT_GE(CountNear(prompt, {230, 595}, 6, {38, 158, 82}, 14), 100) << "the prompt's OK button";
  EXPECT_GE(White(prompt, {60, 380}, {480, 510}, 220), 800) << "Gary's words, wrapped inside the card";
  // These are the same rows as the words above, in the strip at the picture's left edge.
  EXPECT_EQ(White(prompt, {0, 380}, {36, 510}, 220), 0) << "nothing spills out of the card";
}

}  // namespace
}  // namespace fl

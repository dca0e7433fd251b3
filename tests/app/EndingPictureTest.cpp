// Pictures of the end of the story and of Larry's advice, drawn by the game in an offscreen window at
// 540 x 960 on its own clock: the grave's conversation on the final run of a completed story (the
// headstone on the slope, Gary's box below, no run heading over them), and the advice screen with Larry
// alive giving his free first advice and with his ghost ready to give the next.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "PictureProbes.h"
#include "TestFolder.h"
#include "engine/core/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"

namespace fl {
namespace {

using test::Dark;
using test::WriteScript;

struct Box {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  int count = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// The pixels within `tolerance` of one of the colours, in the region from `from` to `to`: their number
// and the box around them.
Box Matching(const Image& img, glm::ivec2 from, glm::ivec2 to, std::initializer_list<glm::ivec3> colours,
             int tolerance) {
  Box b;
  for (int y = from.y; y < std::min(to.y, img.height()); ++y)
    for (int x = from.x; x < std::min(to.x, img.width()); ++x) {
      const glm::ivec3 c(glm::ivec4(img.At(x, y)));
      for (const glm::ivec3& want : colours) {
        if (!glm::all(glm::lessThanEqual(glm::abs(c - want), glm::ivec3(tolerance)))) continue;
        ++b.count;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
        break;
      }
    }
  return b;
}

// The headstone's two greys and its cross under the final run's colour grade, as drawn.
const glm::ivec3 STONE_LIGHT{133, 129, 161};
const glm::ivec3 STONE_DARK{115, 113, 146};
const glm::ivec3 STONE_CROSS{82, 81, 115};
// The advice screen: Larry's name, the ask button, the ghost's pale face.
const glm::ivec3 NAME_RED{217, 64, 51};
const glm::ivec3 ASK_GREEN{38, 158, 82};
const glm::ivec3 GHOST_WHITE{236, 245, 251};

TEST(EndingPictureTest, TheGraveShowsTheHeadstoneOnTheSlopeAndGaryBelow) {
  test::TestFolder folder;
  const std::string d = folder.path().string() + "/";
  const std::string data = (folder / "data").string();
  // The story completed with the yeti: the final run is the grave's conversation alone.
  ASSERT_TRUE(Prefs::Open(data));
  Prefs::SetInt("currentHighestLevel", 840);
  Prefs::SetInt("SwipeMode", 0);
  Prefs::SetInt("myEnding", 2);
  Prefs::SetInt("endingCompleted", 1);
  Prefs::Close();
  WriteScript(d + "grave.txt", "wait 0.5\ntap 68 478\nwait 3\nshot " + d + "grave.png\nquit\n");
  test::GameRun run =
      test::RunGame("--map --size 540x960 --script " + d + "grave.txt --data-dir " + data, true);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("\nEVENT endingEvents 2 start\n"), std::string::npos) << run.output;
  const Image grave = Screenshot::ReadPng(d + "grave.png");
  ASSERT_EQ(grave.width(), 540);

  // One headstone on the snow above the box: its cross, and the stone around it.
  const Box cross = Matching(grave, {0, 0}, {540, 720}, {STONE_CROSS}, 6);
  EXPECT_GT(cross.count, 40);
  EXPECT_LT(cross.width(), 30);
  EXPECT_LT(cross.height(), 40);
  EXPECT_GT(Matching(grave, {cross.x0 - 30, cross.y0 - 30}, {cross.x1 + 30, cross.y1 + 30},
                     {STONE_LIGHT, STONE_DARK}, 6)
                .count,
            400)
      << "the stone";
  // The run's heading, which would stand over it, is not shown; Gary's box is.
  EXPECT_LT(Dark(grave, {35, 175}, {505, 300}), 500);
  EXPECT_GT(Dark(grave, {40, 740}, {500, 920}), 50000);
}

TEST(EndingPictureTest, TheAdviceScreenShowsLarryOrHisGhost) {
  struct Case {
    const char* name;
    bool alive;
    int given;     // advice given so far
    bool askable;  // the ask button shows
  };
  for (const Case& c : {Case{"Larry's free first advice", true, 0, false},
                        Case{"his ghost, ready with the next", false, 2, true}}) {
    SCOPED_TRACE(c.name);
    test::TestFolder folder;
    const std::string d = folder.path().string() + "/";
    const std::string data = (folder / "data").string();
    ASSERT_TRUE(Prefs::Open(data));
    Prefs::SetInt("currentHighestLevel", 100);
    Prefs::SetInt("SwipeMode", 0);
    Prefs::SetInt("larryAdviceCounter", c.given);
    Prefs::SetInt("lastAdviceTime", 0);
    Prefs::SetInt("LarryAlive", c.alive ? 1 : 0);
    Prefs::Close();
    // The map's advice button, slid in while Larry has something to say.
    WriteScript(d + "advice.txt", "wait 0.5\ntap 495 398\nwait 4\nshot " + d + "advice.png\nquit\n");
    test::GameRun run =
        test::RunGame("--map --size 540x960 --script " + d + "advice.txt --data-dir " + data, true);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("\nSCREEN advice\n"), std::string::npos) << run.output;
    const Image advice = Screenshot::ReadPng(d + "advice.png");
    ASSERT_EQ(advice.width(), 540);

    // His name under the portrait, his words in the box, the button only when advice can be asked for.
    const Box name = Matching(advice, {30, 350}, {510, 400}, {NAME_RED}, 12);
    EXPECT_GT(name.count, 300);
    EXPECT_GT(name.width(), c.alive ? 90 : 250) << "\"LARRY\" or \"GHOST OF LARRY\"";
    EXPECT_LT(name.width(), c.alive ? 140 : 320);
    EXPECT_GT(Matching(advice, {60, 410}, {480, 600}, {{255, 255, 255}}, 40).count, 300) << "his words";
    const int green = Matching(advice, {100, 620}, {440, 710}, {ASK_GREEN}, 10).count;
    if (c.askable) {
      EXPECT_GT(green, 15000);
    } else {
      EXPECT_LT(green, 100);
    }
    const int pale = Matching(advice, {195, 195}, {345, 345}, {GHOST_WHITE}, 20).count;
    if (c.alive) {
      EXPECT_LT(pale, 600);
    } else {
      EXPECT_GT(pale, 600) << "the ghost's pale face";
    }
  }
}

}  // namespace
}  // namespace fl

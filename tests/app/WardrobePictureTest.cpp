// Pictures of the wardrobe, the shop's reveal, the progress screen and the rank-up, as a script opens them
// in a window, probed where the layout puts things: the preview skier standing on its snowy backdrop, the
// reveal's card and controls, the progress screen's rows, the rank-up's banner and its reward.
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

using test::CountIn;
using test::Dark;
using test::WriteScript;

// The wardrobe's backdrop and the colours of its controls, as drawn.
const glm::ivec3 BACKDROP{204, 222, 242};
const glm::ivec3 BUY_GREEN{38, 158, 82};
const glm::ivec3 GARY_ORANGE{255, 158, 51};

TEST(WardrobePictureTest, TheWardrobeTheRevealAndTheProgressScreen) {
  test::TestFolder folder;
  const std::string d = folder.path().string() + "/";
  const std::string data = (folder / "data").string();
  // A player some way down the mountain, with money to spend.
  ASSERT_TRUE(Prefs::Open(data));
  Prefs::SetInt("currentHighestLevel", 30);
  Prefs::SetInt("currency", 500);
  Prefs::SetInt("SwipeMode", 1);
  Prefs::Close();
  WriteScript(d + "wardrobe.txt", "wait 0.5\ntap 225 905\nwait 1\nshot " + d +
                                      "wardrobe.png\ntap 270 905\nwait 2.5\nshot " + d +
                                      "reveal.png\ntap 165 665\nwait 0.5\nshot " + d +
                                      "worn.png\ntap 490 42\nwait 0.5\ntap 310 905\nwait 0.5\nshot " + d +
                                      "progress.png\nquit\n");
  test::GameRun run =
      test::RunGame("--map --size 540x960 --script " + d + "wardrobe.txt --data-dir " + data, true);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\nSCREEN wardrobe\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nSCREEN progress\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Bought "), std::string::npos) << run.output;

  const Image wardrobe = Screenshot::ReadPng(d + "wardrobe.png");
  ASSERT_EQ(wardrobe.width(), 540);
  EXPECT_GE(CountIn(wardrobe, {10, 100}, {90, 420}, BACKDROP, 10), 20000) << "the snowy backdrop";
  const int figure = 160 * 320 - CountIn(wardrobe, {190, 100}, {350, 420}, BACKDROP, 10);
  EXPECT_GE(figure, 8000) << "the preview skier stands in the window";
  EXPECT_GE(CountIn(wardrobe, {130, 880}, {410, 930}, BUY_GREEN, 16), 6000) << "the buy control, lit";

  const Image reveal = Screenshot::ReadPng(d + "reveal.png");
  EXPECT_GE(CountIn(reveal, {80, 640}, {250, 690}, BUY_GREEN, 16), 5000) << "the reveal's WEAR IT";
  EXPECT_GE(Dark(reveal, {150, 205}, {390, 245}), 800) << "NEW GEAR! on the card";
  // The card takes the new item's colour: light, and the same across its margin.
  const glm::u8vec4 margin = reveal.At(60, 300);
  EXPECT_GT(margin.x + margin.y + margin.z, 450);
  EXPECT_GE(CountIn(reveal, {50, 260}, {70, 560}, glm::ivec3(glm::ivec4(margin)), 4), 5500);

  const Image worn = Screenshot::ReadPng(d + "worn.png");
  EXPECT_GE(CountIn(worn, {10, 100}, {90, 420}, BACKDROP, 10), 20000) << "the reveal closed";

  const Image progress = Screenshot::ReadPng(d + "progress.png");
  EXPECT_GE(CountIn(progress, {150, 10}, {390, 50}, GARY_ORANGE, 40), 250) << "the PROGRESS heading";
  for (int row = 0; row < 8; ++row) {
    const int y = 130 + 87 * row;
    EXPECT_GE(CountIn(progress, {40, y - 20}, {60, y + 20}, {49, 59, 84}, 12), 300) << "row " << row;
  }
}

TEST(WardrobePictureTest, TheRankUpShowsItsBannerAndTheReward) {
  test::TestFolder folder;
  const std::string d = folder.path().string() + "/";
  const std::string data = (folder / "data").string();
  ASSERT_TRUE(Prefs::Open(data));
  Prefs::SetInt("SwipeMode", 1);
  Prefs::Close();
  // The developer's key plays the rank-up of rank 1 over a run.
  WriteScript(d + "rankup.txt",
              "wait 0.5\ntap 306 480\nwait 1\nkey r\nwait 4.5\nshot " + d + "rankup.png\nquit\n");
  test::GameRun run =
      test::RunGame("--map --size 540x960 --script " + d + "rankup.txt --data-dir " + data, true);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\nSCREEN rankup 0 1\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Rank reward: "), std::string::npos) << run.output;

  const Image rankUp = Screenshot::ReadPng(d + "rankup.png");
  ASSERT_EQ(rankUp.width(), 540);
  // The banner and the reward's card both take the reward's colour, a light one.
  const glm::ivec3 card(glm::ivec4(rankUp.At(60, 330)));
  EXPECT_GT(card.x + card.y + card.z, 450);
  EXPECT_GE(CountIn(rankUp, {25, 130}, {60, 270}, card, 6), 4500) << "the banner";
  EXPECT_GE(CountIn(rankUp, {50, 310}, {80, 640}, card, 6), 9000) << "the reward's card";
  EXPECT_GE(Dark(rankUp, {170, 140}, {370, 175}), 600) << "RANK UP! on the banner";
  EXPECT_GE(Dark(rankUp, {20, 205}, {250, 250}), 500) << "the old rank, moved aside";
  int white = 0;
  for (int y = 205; y < 255; ++y)
    for (int x = 300; x < 500; ++x) {
      const glm::u8vec4 c = rankUp.At(x, y);
      white += c.x > 235 && c.y > 235 && c.z > 235 ? 1 : 0;
    }
  EXPECT_GE(white, 500) << "the new rank beside it";
  EXPECT_GE(CountIn(rankUp, {80, 670}, {250, 720}, BUY_GREEN, 16), 5000) << "the USE button";
}

}  // namespace
}  // namespace fl

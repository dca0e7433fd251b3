// A whole first session through the wardrobe, as a player's thumb plays it: from a fresh data folder the
// autopilot skis the tutorial and the runs after it (their pay and ranks come in, each rank-up closed
// as it shows), the results card's gear button opens the wardrobe, the shop sells one random item, the
// reveal wears it, and the run tried again dresses the skier in it.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"
#include "engine/core/Prefs.h"

namespace fl {
namespace {

TEST(WardrobeSessionTest, MoneyFromRunsBuysAnItemThatTheNextTryWears) {
  test::TestFolder folder;
  const std::string script = (folder / "session.txt").string();
  {
    std::ofstream f(script);
    f << "wait 0.5\ntap 306 480\nwait 40\n";
    // The tutorial's cards: their next button.
    for (int i = 0; i < 5; ++i) f << "tap 375 695\nwait 40\n";
    // Later runs: close a rank-up if one shows (its OK lies between the card's buttons), then next.
    for (int i = 0; i < 4; ++i) f << "tap 375 695\nwait 1\ntap 452 357\nwait 40\n";
    // The card's gear button, the shop's buy, the reveal's wear-it, the close, then retry.
    f << "tap 375 695\nwait 1\ntap 435 715\nwait 1\ntap 270 905\nwait 2.5\ntap 165 665\nwait 0.5\n"
         "tap 490 42\nwait 0.5\ntap 215 715\nwait 2\nquit\n";
  }
  const std::string data = (folder / "data").string();
  test::GameRun run = test::RunGame("--headless --map --controls swipe --autopilot --script " + script +
                                    " --data-dir " + data);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\nSCREEN rankup 0 1\n"), std::string::npos) << run.output;
  const std::size_t opened = run.output.find("\nSCREEN wardrobe\n");
  ASSERT_NE(opened, std::string::npos) << run.output;

  std::smatch bought;
  const std::string after = run.output.substr(opened);
  ASSERT_TRUE(std::regex_search(after, bought, std::regex("Bought (hat|body|gear) (\\d+): ([^\\n]+)")))
      << run.output;
  const std::string kind = bought[1];
  const int id = std::stoi(bought[2]);
  const std::string name = bought[3];
  // The try after the wardrobe dresses the skier in what was bought.
  const std::size_t wears = after.rfind("The skier wears ");
  ASSERT_NE(wears, std::string::npos) << run.output;
  ASSERT_GT(wears, static_cast<std::size_t>(bought.position(0)));
  const std::string worn = after.substr(wears, after.find('\n', wears) - wears);
  EXPECT_NE(worn.find(name), std::string::npos) << worn;

  ASSERT_TRUE(Prefs::Open(data));
  const char* key = kind == "hat" ? "currHat" : kind == "body" ? "currBody" : "currGear";
  EXPECT_EQ(Prefs::GetInt(key, -1), id) << "the selection was saved";
  // The tutorial's 100, a coin or five a run, less the one purchase: never below zero.
  const int money = Prefs::GetInt("currency", -1);
  EXPECT_GE(money, 100 - 50);
  EXPECT_LT(money, 300);
  Prefs::Close();
}

}  // namespace
}  // namespace fl

// The board's rows on the daily leaderboard: its answer read into rows and the player's own place, and
// every answer that is not one refused, so the screen keeps this machine's rows.
#include "online/ServiceDailyBoard.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

TEST(ServiceDailyBoardTest, TheBoardsAnswerBecomesRowsAndThePlayersPlace) {
  ServiceDailyBoard::Rows rows;
  ASSERT_TRUE(ServiceDailyBoard::Parse(
      R"({"board":"daily/20447","run":12,"players":3,"rows":[{"place":1,"name":"Ann","time":12.34,"you":false},
          {"place":2,"name":"Bo","time":13.5,"you":true}],"player":{"place":2,"name":"Bo","time":13.5,"you":true}})",
      rows));
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[0].rank, 1);
  EXPECT_EQ(rows.rows[0].playerName, "Ann");
  EXPECT_FLOAT_EQ(rows.rows[0].score, 12.34f);
  EXPECT_EQ(rows.place, 2);
  EXPECT_FLOAT_EQ(rows.time, 13.5f);

  ASSERT_TRUE(ServiceDailyBoard::Parse(R"({"rows":[],"player":null})", rows));
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_EQ(rows.place, 0) << "no row of the player's own yet";
}

TEST(ServiceDailyBoardTest, AnAnswerThatIsNotABoardIsRefused) {
  for (const char* body :
       {"", "not json", "[]", R"({"error":"busy"})", R"({"rows":{}})", R"({"rows":[{"place":1,"name":"A"}]})",
        R"({"rows":[{"place":"1","time":3}]})", R"({"rows":[{"place":1,"time":-2}]})"}) {
    ServiceDailyBoard::Rows rows;
    EXPECT_FALSE(ServiceDailyBoard::Parse(body, rows)) << body;
  }
}

}  // namespace
}  // namespace fl

// The skips a player holds, over the hours after they were used.
#include "race/SkipAllowance.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"

namespace fl {
namespace {

constexpr std::int64_t HOURS_8 = SkipAllowance::REFILL_SECONDS;

class SkipAllowanceTest : public ::testing::Test {
 protected:
  SkipAllowanceTest() { Prefs::DeleteAll(); }
  ~SkipAllowanceTest() override { Prefs::DeleteAll(); }

  // Sets the clock `seconds` after the first skip of the hand was used, and gives back what is due.
  int RefilledAt(std::int64_t seconds) {
    clock.Set(start + seconds);
    SkipAllowance::Refill();
    return SkipAllowance::Remaining();
  }

  static constexpr std::int64_t start = 1'700'000'000;
  FakeClock clock{start};
};

TEST_F(SkipAllowanceTest, AnEmptiedHandComesBackOneSkipEveryEightHoursAfterItsFirstWasUsed) {
  EXPECT_EQ(SkipAllowance::Remaining(), 3) << "a new player holds a full hand";
  SkipAllowance::Use();
  clock.Advance(3600);
  SkipAllowance::Use();
  clock.Advance(3600);
  SkipAllowance::Use();
  EXPECT_EQ(SkipAllowance::Remaining(), 0);
  EXPECT_EQ(Prefs::GetInt("firstSkipUsedTime"), start) << "only the first of a full hand starts the clock";

  EXPECT_EQ(RefilledAt(HOURS_8), 0) << "not on the stroke of eight hours";
  EXPECT_EQ(RefilledAt(HOURS_8 + 1), 1);
  EXPECT_EQ(RefilledAt(2 * HOURS_8), 1);
  EXPECT_EQ(RefilledAt(2 * HOURS_8 + 1), 2);
  // A long time away gives back what is missing and no more.
  EXPECT_EQ(RefilledAt(30 * HOURS_8), 3);
  EXPECT_EQ(Prefs::GetInt("firstSkipUsedTime"), start + 3 * HOURS_8);
}

TEST_F(SkipAllowanceTest, ASkipUsedWhileTheHandRefillsWaitsItsTurn) {
  SkipAllowance::Use();  // two left; the clock runs from `start`
  clock.Set(start + HOURS_8 - 60);
  SkipAllowance::Use();  // one left, and the clock still counts from the first
  EXPECT_EQ(RefilledAt(HOURS_8 + 1), 2);
  EXPECT_EQ(RefilledAt(2 * HOURS_8 + 1), 3);
  // Full again: the next skip starts a new clock at its own moment.
  clock.Set(start + 5 * HOURS_8);
  SkipAllowance::Use();
  EXPECT_EQ(Prefs::GetInt("firstSkipUsedTime"), start + 5 * HOURS_8);
  EXPECT_EQ(RefilledAt(6 * HOURS_8), 2);
  EXPECT_EQ(RefilledAt(6 * HOURS_8 + 1), 3);
}

}  // namespace
}  // namespace fl

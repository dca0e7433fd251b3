/*
 * Checks the ordering of gates down a slope: Compare gives -1 when its first gate is the higher, 1
 * when it is the lower and 0 when they are level, and the same type serves as the predicate of a
 * sort.
 */
#include "race/PoleComparer.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "race/RaceScene.h"

namespace fl {
namespace {

TEST(PoleComparerTest, HigherGatesComeFirstAndLevelGatesKeepTheirOrder) {
  RaceScene r;
  Pole& low = r.AddGate(FlagColour::finish, 0.0f, -50.0f);
  Pole& high = r.AddGate(FlagColour::red, 3.0f, -5.0f);
  Pole& levelA = r.AddGate(FlagColour::red, -2.0f, -20.0f);
  Pole& levelB = r.AddGate(FlagColour::blue, 2.0f, -20.0f);
  EXPECT_EQ(PoleComparer::Compare(high, low), -1);
  EXPECT_EQ(PoleComparer::Compare(low, high), 1);
  EXPECT_EQ(PoleComparer::Compare(levelA, levelB), 0);

  std::vector<Pole*> gates{&low, &levelA, &high, &levelB};
  std::stable_sort(gates.begin(), gates.end(), PoleComparer());
  EXPECT_EQ(gates, (std::vector<Pole*>{&high, &levelA, &levelB, &low}));
  // The level pair now enters as B, A and must leave that way, so neither x nor creation order
  // breaks the tie.
  std::vector<Pole*> swapped{&levelB, &low, &levelA, &high};
  std::stable_sort(swapped.begin(), swapped.end(), PoleComparer());
  EXPECT_EQ(swapped, (std::vector<Pole*>{&high, &levelB, &levelA, &low}));
}

}  // namespace
}  // namespace fl

/*
 * Covers markers that lay their own successors: first the rule that picks the next position, then
 * a live marker in a running scene. As the skier goes down, a passed marker adds one copy below
 * itself and later disappears, leaving the copy to carry on.
 */
#include "race/PoleSet.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "race/RaceScene.h"

namespace fl {
namespace {

std::vector<PoleSet*> Markers(Scene& scene) {
  return scene.FindAll<PoleSet>();
}

TEST(PoleSetTest, NextMarkersGoTwentySixBelowOnTheirColoursSide) {
  // The seed makes the 200 draws repeatable. From y 4 the next marker is at 4 - 26 = -22, and x is
  // a whole number, -10 to -1 for red and 0 to 9 for blue, so the sides never overlap.
  Random::InitState(9);
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 red = PoleSet::NextPosition(FlagColour::red, 4.0f);
    const glm::vec3 blue = PoleSet::NextPosition(FlagColour::blue, 4.0f);
    EXPECT_EQ(red.y, -22.0f);
    EXPECT_EQ(red.z, 0.0f);
    EXPECT_GE(red.x, -10.0f);
    EXPECT_LE(red.x, -1.0f);
    EXPECT_GE(blue.x, 0.0f);
    EXPECT_LE(blue.x, 9.0f);
    EXPECT_EQ(red.x, std::floor(red.x));
    EXPECT_EQ(blue.x, std::floor(blue.x));
  }
}

// The skier skis past a red marker: a copy appears further down, and the first goes once well above.
TEST(PoleSetTest, AMarkerLaysTheNextAndLeavesOnceFarAbove) {
  RaceScene r;
  Scene& s = r.engine.scene();
  SceneObject& first = s.CreateObject("marker");
  first.transform().SetPosition({-4.0f, -10.0f, 0.0f});
  first.AddComponent<PoleSet>().colour = FlagColour::red;
  r.PutSkier(0.0f, 0.0f);
  r.Step();
  EXPECT_EQ(Markers(s).size(), 1u);

  r.PutSkier(0.0f, -10.5f);
  r.Step();
  std::vector<PoleSet*> markers = Markers(s);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_TRUE(markers[0]->passed);
  PoleSet* next = markers[1];
  EXPECT_FALSE(next->passed) << "the copy of a passed marker waits for the skier again";
  EXPECT_EQ(next->colour, FlagColour::red);
  EXPECT_EQ(next->transform().position().y, -36.0f);
  EXPECT_LT(next->transform().position().x, 0.0f);

  // Now 10.5 below the first marker but still 15.5 above the copy at -36, so one goes and no third
  // is laid.
  r.PutSkier(0.0f, -20.5f);
  r.Step(2);
  markers = Markers(s);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0], next);
}

}  // namespace
}  // namespace fl

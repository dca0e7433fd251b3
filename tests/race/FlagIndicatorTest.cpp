#include "race/FlagIndicator.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "race/RaceScene.h"
#include "world/GameLayers.h"

namespace fl {
namespace {

// The race view of a 540 x 960 screen at zoom 14 centred on the origin: x from -7.875 to 7.875, y from -14
// to 14, framed by bars on the "ScreenEdge" layer half a unit thick; the skier at the origin.
class FlagIndicatorTest : public ::testing::Test {
 protected:
  static constexpr float HALF_WIDTH = 14.0f * 540.0f / 960.0f;

  FlagIndicatorTest() : physics(r.engine.scene()) {
    r.engine.SetPhysics(&physics);
    r.engine.SetScriptedInput(&script);
    Scene& s = r.engine.scene();
    SceneObject& eye = s.CreateObject("camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0.0f, 0.0f, -10.0f});
    s.CreateObject("camera");
    eye.AddComponent<Camera>().orthographicSize = 14.0f;
    Bar({-HALF_WIDTH, 0.0f}, {0.5f, 100.0f});
    Bar({HALF_WIDTH, 0.0f}, {0.5f, 100.0f});
    Bar({0.0f, -14.0f}, {100.0f, 0.5f});
    Bar({0.0f, 14.0f}, {100.0f, 0.5f});
    r.arrow->redFlagColour = {1.0f, 0.0f, 0.0f, 1.0f};
    r.arrow->blueFlagColour = {0.0f, 0.0f, 1.0f, 1.0f};
    r.PutSkier(0.0f, 0.0f);
    r.Step();
  }

  void Bar(glm::vec2 at, glm::vec2 size) {
    SceneObject& bar = r.engine.scene().CreateObject("edge");
    bar.layer = GameLayers::ScreenEdge();
    bar.transform().SetPosition({at.x, at.y, 0.0f});
    bar.AddComponent<BoxCollider2D>().size = size;
  }

  glm::vec3 ArrowAt() const { return r.arrow->transform().position(); }
  bool Parked() const { return ArrowAt() == FlagIndicator::PARKED; }

  RaceScene r;
  PhysicsWorld physics;
  ScriptedInput script;
};

TEST_F(FlagIndicatorTest, AnOffScreenGateIsShownAtTheScreenEdgeTowardIt) {
  Pole& gate = r.AddGate(FlagColour::blue, 6.0f, -30.0f);
  r.gm->nextPole = &gate;
  r.Step();
  const glm::vec3 at = ArrowAt();
  // On the bottom bar's upper face, on the line from the skier to the gate.
  EXPECT_NEAR(at.y, -13.75f, 1e-3f);
  EXPECT_NEAR(at.x, 6.0f * 13.75f / 30.0f, 1e-3f);
  EXPECT_EQ(at.z, 0.0f);
  EXPECT_EQ(r.arrow->currentPole, &gate);
  EXPECT_EQ(r.arrow->spriteRenderer->color, r.arrow->blueFlagColour);
  const float angle = r.arrow->transform().eulerAngles().z;
  EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), glm::degrees(std::atan2(-30.0f, 6.0f)) + 360.0f, 1e-2f);
  const float distance = glm::distance(glm::vec2(at), glm::vec2(6.0f, -30.0f));
  EXPECT_NEAR(r.arrow->transform().localScale().x, 16.0f / (distance + 16.0f), 1e-4f);
  EXPECT_EQ(r.arrow->transform().localScale().z, 1.0f);
}

TEST_F(FlagIndicatorTest, TheArrowShrinksWithDistanceButNotBelowFortyPercent) {
  for (float d : {0.0f, 8.0f, 24.0f, 100.0f}) {
    EXPECT_FLOAT_EQ(FlagIndicator::ScaleFor(d), std::max(16.0f / (d + 16.0f), 0.4f)) << d;
  }
  EXPECT_FLOAT_EQ(FlagIndicator::ScaleFor(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(FlagIndicator::ScaleFor(100.0f), 0.4f);
}

TEST_F(FlagIndicatorTest, ItStaysHalfASecondOnTheGateOnceTheGateIsInView) {
  Pole& gate = r.AddGate(FlagColour::red, 0.0f, -30.0f);
  r.gm->nextPole = &gate;
  r.Step();
  ASSERT_FALSE(Parked());
  gate.transform().SetPosition({2.0f, -10.0f, 0.0f});
  r.Step();
  EXPECT_EQ(ArrowAt(), glm::vec3(2.0f, -10.0f, 0.0f));
  EXPECT_EQ(r.arrow->spriteRenderer->color, r.arrow->redFlagColour);
  r.Step(22);
  EXPECT_FALSE(Parked()) << "0.48 s after it was last needed";
  r.Step(2);
  EXPECT_TRUE(Parked());
}

TEST_F(FlagIndicatorTest, AGateJustBeyondTheTopOrBottomStillCountsAsSeen) {
  Pole& gate = r.AddGate(FlagColour::red, 0.0f, -17.9f);  // 3.9 below the view
  r.gm->nextPole = &gate;
  r.Step();
  EXPECT_TRUE(Parked());
  gate.transform().SetPosition({0.0f, -18.1f, 0.0f});
  r.Step();
  EXPECT_FALSE(Parked());
  gate.transform().SetPosition({8.0f, 0.0f, 0.0f});  // just off the right edge
  r.arrow->SetToInactive();
  r.Step();
  EXPECT_NEAR(ArrowAt().x, HALF_WIDTH - 0.25f, 1e-3f);
}

TEST_F(FlagIndicatorTest, ItNeverPointsAtTheFinish) {
  Pole& finish = r.AddGate(FlagColour::finish, 0.0f, -60.0f);
  r.gm->nextPole = &finish;
  r.Step(3);
  EXPECT_TRUE(Parked());
  EXPECT_EQ(r.arrow->currentPole, nullptr);
}

// In touch mode the bottom of the screen under the thumb does not count as seen: a gate there is shown
// at the edge, not on the gate.
TEST_F(FlagIndicatorTest, WhatLiesUnderTheThumbIsNotSeen) {
  Pole& gate = r.AddGate(FlagColour::red, 0.0f, -30.0f);
  r.gm->nextPole = &gate;
  r.gm->swipeMode = false;
  r.Step();
  gate.transform().SetPosition({3.0f, -12.0f, 0.0f});
  script.At(r.engine.frameCount(), InputEvent::Down(0, {270.0f, 240.0f}));  // a quarter up the screen
  r.Step();
  // On the bottom bar, on the line toward the gate.
  EXPECT_NEAR(ArrowAt().y, -13.75f, 1e-3f);
  EXPECT_NEAR(ArrowAt().x, 3.0f * 13.75f / 12.0f, 1e-3f);
  // Once the thumb is lifted (the frame after it ends) the gate is in plain view again.
  script.At(r.engine.frameCount(), InputEvent::Up(0, {270.0f, 240.0f}));
  r.Step(2);
  EXPECT_EQ(ArrowAt(), glm::vec3(3.0f, -12.0f, 0.0f));
}

TEST_F(FlagIndicatorTest, SetToInactiveParksItAtOnce) {
  Pole& gate = r.AddGate(FlagColour::red, 0.0f, -30.0f);
  r.gm->nextPole = &gate;
  r.Step();
  r.gm->nextPole = nullptr;
  r.arrow->SetToInactive();
  EXPECT_TRUE(Parked());
  EXPECT_EQ(r.arrow->activeTimer, 0.0f);
  r.Step();
  EXPECT_TRUE(Parked());
}

}  // namespace
}  // namespace fl

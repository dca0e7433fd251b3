// The challenge mountain's blimp: parked on the other mountains, it comes in from the left of the view on
// a challenge run, keeps to its place high in the view as the view moves down the slope (a little behind
// when the view moves fast), sways and casts its shadow below it, and comes in again when left behind.
#include "hazards/Blimp.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class BlimpTest : public ::testing::Test {
 protected:
  BlimpTest() {
    Log::SetConsole(false);
    Scene& s = engine.scene();
    map = &s.CreateObject("Map").AddComponent<MapSpawner>();
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    view = &cam.transform();
    SceneObject& o = s.CreateObject("Blimp");
    o.transform().SetPosition(Blimp::PARKED);
    body = &s.CreateObject("Envelope", &o.transform()).transform();
    shadow = &s.CreateObject("Shadow", &o.transform()).transform();
    blimp = &o.AddComponent<Blimp>();
    blimp->body = body;
    blimp->shadow = shadow;
  }
  // Frames with the view moving down the slope at `speed` units a second.
  void Fly(int frames, float speed) {
    for (int i = 0; i < frames; ++i) {
      view->SetPosition(view->position() - glm::vec3(0.0f, speed * FRAME, 0.0f));
      engine.Frame(FRAME);
    }
  }
  glm::vec2 InView() const { return glm::vec2(blimp->transform().position() - view->position()); }

  Engine engine;
  MapSpawner* map = nullptr;
  Transform* view = nullptr;
  Transform* body = nullptr;
  Transform* shadow = nullptr;
  Blimp* blimp = nullptr;
};

TEST_F(BlimpTest, OnTheStoryAndEndlessMountainsItStaysParked) {
  for (Mountain m : {Mountain::story, Mountain::endless}) {
    map->currentMountain = m;
    Fly(120, 10.0f);
    EXPECT_FALSE(blimp->flying());
    EXPECT_EQ(blimp->transform().position(), Blimp::PARKED);
  }
  // Flying over a challenge run, then a story run: parked again at once.
  map->currentMountain = Mountain::challenge;
  Fly(10, 0.0f);
  ASSERT_TRUE(blimp->flying());
  map->currentMountain = Mountain::story;
  Fly(1, 0.0f);
  EXPECT_FALSE(blimp->flying());
  EXPECT_EQ(blimp->transform().position(), Blimp::PARKED);
}

TEST_F(BlimpTest, ItComesInFromTheLeftAndKeepsItsPlaceHighInTheViewDownTheRun) {
  map->currentMountain = Mountain::challenge;
  Fly(1, 0.0f);
  ASSERT_TRUE(blimp->flying());
  // It enters from beside its place, off to the left.
  EXPECT_LT(InView().x, blimp->viewOffset.x - blimp->entryDistance * 0.9f);
  // Standing still, it settles near its place, swaying either side of it.
  Fly(60 * 8, 0.0f);
  EXPECT_NEAR(InView().y, blimp->viewOffset.y, 0.05f);
  EXPECT_NEAR(InView().x, blimp->viewOffset.x, blimp->sway + 0.5f);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 60 * 16; ++i) {
    Fly(1, 0.0f);
    lo = std::min(lo, InView().x);
    hi = std::max(hi, InView().x);
  }
  EXPECT_GT(hi - lo, blimp->sway);
  EXPECT_LT(hi - lo, 2.0f * blimp->sway + 0.01f);
  // Racing down at 15 a second it keeps up, a little further up the view; slowing, it comes back.
  Fly(60 * 8, 15.0f);
  EXPECT_NEAR(InView().y, blimp->viewOffset.y + 15.0f * blimp->lagPerSpeed, 0.2f);
  Fly(60 * 10, 0.0f);
  EXPECT_NEAR(InView().y, blimp->viewOffset.y, 0.1f);
  // The envelope bobs about its place, drawn above the slope in view; the shadow lies on the snow at its
  // offset, sorted with what stands there.
  const glm::vec3 p = blimp->transform().position();
  EXPECT_NEAR(body->position().y, p.y, blimp->bob + 1e-4f);
  EXPECT_LT(body->position().z, view->position().y * 0.1f - 1.0f);
  EXPECT_NEAR(shadow->position().x, p.x + blimp->shadowOffset.x, 1e-4f);
  EXPECT_NEAR(shadow->position().y, p.y + blimp->shadowOffset.y, 1e-4f);
  EXPECT_NEAR(shadow->position().z, shadow->position().y * 0.1f, 0.1f);
}

TEST_F(BlimpTest, ParkedByTheRaceOrLeftFarBehindItComesInAgain) {
  map->currentMountain = Mountain::challenge;
  Fly(60 * 8, 0.0f);
  // The race parks it when it goes back to the map; the next challenge run brings it in again.
  blimp->transform().SetPosition(Blimp::PARKED);
  Fly(1, 0.0f);
  EXPECT_TRUE(blimp->flying());
  EXPECT_LT(InView().x, blimp->viewOffset.x - blimp->entryDistance * 0.9f);
  // The view jumps to a run far below: it does not crawl after it from up the mountain.
  Fly(60 * 8, 0.0f);
  view->SetPosition(view->position() - glm::vec3(0.0f, 500.0f, 0.0f));
  Fly(1, 0.0f);
  EXPECT_LT(glm::length(InView()), blimp->entryDistance + 10.0f);
}

}  // namespace
}  // namespace fl

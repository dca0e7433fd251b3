#include "cameras/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ComfortSettings.h"
#include "foundation/Ease.h"
#include "foundation/Helper2D.h"
#include "race/GM.h"
#include "skier/Heading.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"
#include "world/ScrollingBackground.h"

namespace fl {
namespace {

// One physics step and one frame per call: frames of exactly one step keep step and frame counts equal.
constexpr float STEP = Time::kDefaultFixedDeltaTime;

// Runs the move and zoom sequences the way GM and the story events do: on a component of their own.
class Host : public Component {};

// The slope camera as the scene builds it: rig > shake anchor > camera 10 units back, with the screen-edge
// bars and the snow background under the rig, and the skier (only its fields: its own step is switched
// off) whose camera anchor the rig follows.
class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    Screen::Set(540, 960);
    Random::InitState(11);

    SceneObject& skier = scene.CreateObject("skier");
    skier.SetActive(false);
    player = &skier.AddComponent<Player>();
    player->SetEnabled(false);
    skier.SetActive(true);
    anchor = &scene.CreateObject("camera target", &skier.transform()).transform();
    player->cameraTarget = anchor;

    SceneObject& race = scene.CreateObject("race");
    race.SetActive(false);
    gm = &race.AddComponent<GM>();
    gm->SetEnabled(false);
    race.SetActive(true);

    rigObject = &scene.CreateObject("rig");
    rigObject->SetActive(false);
    shake = &scene.CreateObject("shake anchor", &rigObject->transform()).transform();
    SceneObject& eye = scene.CreateObject("camera", shake);
    eye.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    camera = &eye.AddComponent<Camera>();
    camera->orthographicSize = CameraRig::DEFAULT_ZOOM;
    left = &scene.CreateObject("edge left", &rigObject->transform());
    right = &scene.CreateObject("edge right", &rigObject->transform());
    bottom = &scene.CreateObject("edge bottom", &rigObject->transform());
    SceneObject& snow = scene.CreateObject("snow", &rigObject->transform());
    snow.transform().SetLocalScale({40.0f, 40.0f, 1.0f});
    snowRenderer = &snow.AddComponent<SpriteRenderer>();
    snowRenderer->material()->SetMainTextureScale({8.0f, 8.0f});  // 5 units a tile
    background = &snow.AddComponent<ScrollingBackground>();

    rig = &rigObject->AddComponent<CameraRig>();
    rig->mCamera = camera;
    rig->target = anchor;
    rig->shakeAnchor = shake;
    rig->offset = {1.5f, -4.0f, 0.0f};
    rig->bg = background;
    rig->screenEdgeLeft = left;
    rig->screenEdgeRight = right;
    rig->screenEdgeBottom = bottom;

    host = &scene.CreateObject("host").AddComponent<Host>();
  }

  // Switches the rig on where it stands and runs its first frame.
  void Begin(const glm::vec3& rigAt = glm::vec3(0.0f)) {
    rigObject->transform().SetPosition(rigAt);
    rigObject->SetActive(true);
    Steps(1);
  }
  void Steps(int n) { engine.RunFrames(n, STEP); }
  void PutSkier(const glm::vec3& p) { player->transform().SetPosition(p); }
  glm::vec3 RigAt() const { return rigObject->transform().position(); }

  Engine engine;
  Scene& scene = engine.scene();
  Player* player = nullptr;
  GM* gm = nullptr;
  Transform* anchor = nullptr;
  SceneObject* rigObject = nullptr;
  Transform* shake = nullptr;
  Camera* camera = nullptr;
  SceneObject* left = nullptr;
  SceneObject* right = nullptr;
  SceneObject* bottom = nullptr;
  SpriteRenderer* snowRenderer = nullptr;
  ScrollingBackground* background = nullptr;
  CameraRig* rig = nullptr;
  Host* host = nullptr;
};

// --- Follow ------------------------------------------------------------------------------------------

TEST_F(CameraRigTest, TheViewClosesAFifthOfTheGapToTheSkierEachStep) {
  PutSkier({3.0f, -20.0f, 0.0f});
  Begin();  // one step: the gap of 24 (skier -20, offset -4) is now 24 * 0.8
  double gap = 24.0;
  for (int step = 1; step <= 12; ++step) {
    gap *= 0.8;
    EXPECT_NEAR(RigAt().y - (-24.0f), gap, 1e-4) << "after " << step << " steps";
    // Sideways there is no lag: straight down the slope the view sits on the skier (the x offset is only
    // for putting the view back).
    EXPECT_FLOAT_EQ(RigAt().x, 3.0f);
    Steps(1);
  }
}

TEST_F(CameraRigTest, ASkierAtSteadySpeedIsTrailedByFourStepsOfTravel) {
  // With a fifth of the gap closed each step, the gap settles where a fifth of it equals one step's travel.
  Begin({0.0f, 0.0f, 3.0f});  // and the view comes down onto the slope's plane
  const float perStep = 0.5f;
  glm::vec3 p(0.0f);
  for (int i = 0; i < 200; ++i) {
    p.y -= perStep;
    PutSkier(p);
    Steps(1);
  }
  EXPECT_NEAR(RigAt().y - (p.y + rig->offset.y), 4.0f * perStep, 1e-3f);
  EXPECT_EQ(RigAt().z, 0.0f);
}

TEST_F(CameraRigTest, TheViewLeansTowardWhereTheSkierIsHeading) {
  struct Row {
    float heading, lean;
  };
  const std::vector<Row> rows = {
      {180.0f, 0.0f},    // straight down: centred
      {95.0f, -0.5f},    // hardest left
      {265.0f, 0.5f},    // hardest right
      {137.5f, -0.25f},  // half way left
      {222.5f, 0.25f},
      {60.0f, -0.5f - 35.0f / 170.0f},  // beyond the steerable range it carries on
      {300.0f, 0.5f + 35.0f / 170.0f},
  };
  PutSkier({-6.0f, -10.0f, 0.0f});
  Begin();
  for (const Row& r : rows) {
    player->angle = Heading::FromAngle(r.heading);
    Steps(1);
    EXPECT_NEAR(RigAt().x, -6.0f + r.lean, 1e-5f) << "heading " << r.heading;
  }
}

TEST_F(CameraRigTest, LeanWrapsAnyTurnIntoOneRevolution) {
  struct Row {
    float heading, lean;
  };
  for (const Row& r : std::vector<Row>{{180.0f + 360.0f, 0.0f},
                                       {-95.0f, 0.5f},  // -95 is 265
                                       {95.0f - 720.0f, -0.5f},
                                       {0.0f, Helper2D::Map(0.0f, 95.0f, 265.0f, -0.5f, 0.5f)},
                                       {360.0f, Helper2D::Map(0.0f, 95.0f, 265.0f, -0.5f, 0.5f)},
                                       // a hair below north is north, not a whole turn round
                                       {-1e-6f, Helper2D::Map(0.0f, 95.0f, 265.0f, -0.5f, 0.5f)}}) {
    EXPECT_NEAR(CameraRig::LeanFor(r.heading), r.lean, 1e-5f) << r.heading;
  }
}

TEST_F(CameraRigTest, SnappingSitsExactlyOnTheTargetWithoutOffsetLeanOrFloor) {
  rig->snapToTarget = true;
  rig->SetMinY(-5.0f);
  player->angle = Heading::FromAngle(265.0f);
  anchor->SetLocalPosition({0.0f, 0.0f, 0.25f});
  PutSkier({2.0f, -50.0f, 0.0f});
  Begin();
  EXPECT_EQ(RigAt(), glm::vec3(2.0f, -50.0f, 0.25f));
}

TEST_F(CameraRigTest, TheFloorStopsTheViewAboveTheFinishLine) {
  rig->SetFinishLinePos(-60.0f);
  EXPECT_FLOAT_EQ(rig->MinY(), -55.0f);
  PutSkier({0.0f, -40.0f, 0.0f});
  Begin({0.0f, -44.0f, 0.0f});
  Steps(5);
  EXPECT_NEAR(RigAt().y, -44.0f, 1e-4f);  // above the floor it follows as usual
  PutSkier({4.0f, -120.0f, 0.0f});
  Steps(30);
  EXPECT_FLOAT_EQ(RigAt().y, -55.0f);
  EXPECT_FLOAT_EQ(RigAt().x, 4.0f);  // only the descent stops
  // The race sets the floor straight from the finish flag too.
  rig->SetMinY(-70.0f);
  Steps(30);
  EXPECT_FLOAT_EQ(RigAt().y, -70.0f);
}

TEST_F(CameraRigTest, TheEndlessMountainHasNoFloor) {
  struct Row {
    Mountain mountain;
    float y;
  };
  SceneObject& map = scene.CreateObject("map");
  MapSpawner& spawner = map.AddComponent<MapSpawner>();
  for (const Row& r : std::vector<Row>{
           {Mountain::story, -55.0f}, {Mountain::challenge, -55.0f}, {Mountain::endless, -124.0f}}) {
    spawner.currentMountain = r.mountain;
    rig->SetFinishLinePos(-60.0f);
    PutSkier({0.0f, -10.0f, 0.0f});
    if (!rigObject->activeSelf()) Begin();
    rig->ResetLevel();
    PutSkier({0.0f, -120.0f, 0.0f});
    Steps(80);
    EXPECT_NEAR(RigAt().y, r.y, 1e-3f) << static_cast<int>(r.mountain);
  }
}

TEST_F(CameraRigTest, WithNoFinishLineNamedThereIsNoFloor) {
  PutSkier({0.0f, -5000.0f, 0.0f});
  Begin();
  Steps(100);
  EXPECT_NEAR(RigAt().y, -5004.0f, 1e-1f);
}

// --- Death and reset ---------------------------------------------------------------------------------

TEST_F(CameraRigTest, AfterADeathTheViewDriftsOnAndSlowsDown) {
  struct Row {
    bool flagsMatter;
    float decay;
  };
  const glm::vec2 v(6.0f, -25.0f);
  for (const Row& r : std::vector<Row>{{true, 0.97f}, {false, 0.097f}}) {
    SCOPED_TRACE(r.flagsMatter ? "racing" : "in a chase");
    player->flagsMatter = r.flagsMatter;
    PutSkier({0.0f, -30.0f, 0.0f});
    if (!rigObject->activeSelf()) Begin({0.0f, -34.0f, 0.0f});
    rig->ResetLevel();
    rig->DeadTarget(v);
    glm::vec3 expected = RigAt();
    glm::vec2 speed = v;
    // The skier slides away; the view does not follow it any more.
    PutSkier({-20.0f, -80.0f, 0.0f});
    for (int i = 0; i < 6; ++i) {
      Steps(1);
      expected += glm::vec3(speed * STEP, 0.0f);
      speed *= r.decay;
      EXPECT_NEAR(RigAt().x, expected.x, 1e-4f);
      EXPECT_NEAR(RigAt().y, expected.y, 1e-4f);
      EXPECT_NEAR(rig->velocity.y, speed.y, 1e-4f);
    }
    EXPECT_TRUE(rig->targetDead);
  }
}

TEST_F(CameraRigTest, ResettingPutsTheViewOnTheSkierAtOnceAndFollowsAgain) {
  PutSkier({0.0f, -30.0f, 0.0f});
  Begin({0.0f, -34.0f, 0.0f});
  rig->DeadTarget({10.0f, -10.0f});
  Steps(10);
  PutSkier({2.0f, 6.0f, 0.0f});  // back at the start of the run
  rig->ResetLevel();
  EXPECT_EQ(RigAt(), glm::vec3(3.5f, 2.0f, 0.0f));  // target + offset, x included
  EXPECT_FALSE(rig->targetDead);
  PutSkier({2.0f, -4.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(RigAt().y, 2.0f + (-8.0f - 2.0f) * 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(RigAt().x, 2.0f);
}

// --- Shake -------------------------------------------------------------------------------------------

// The draws the shake will make, in order, from the generator's present state (which is left as it was).
std::vector<glm::vec3> NextShakePoints(int n, float intensity) {
  const Random::State saved = Random::GetState();
  std::vector<glm::vec3> points;
  for (int i = 0; i < n; ++i) points.emplace_back(Random::InsideUnitCircle() * intensity, 0.0f);
  Random::SetState(saved);
  return points;
}

TEST_F(CameraRigTest, ShortShakeLegsJumpToANewPointInTheDiscEverySecondStep) {
  Begin();
  rig->SetShake(0.3f, 0.01f);
  const std::vector<glm::vec3> points = NextShakePoints(4, 0.3f);
  // The first leg heads for the origin, where the anchor already is; then each leg is chosen in one step
  // and reached in the next.
  Steps(1);
  EXPECT_EQ(shake->localPosition(), glm::vec3(0.0f));
  for (const glm::vec3& p : points) {
    Steps(1);  // a new leg: the anchor waits
    const glm::vec3 before = shake->localPosition();
    EXPECT_EQ(rig->shakeTarget, p);
    Steps(1);
    EXPECT_NE(shake->localPosition(), before);
    EXPECT_NEAR(shake->localPosition().x, p.x, 1e-6f);
    EXPECT_NEAR(shake->localPosition().y, p.y, 1e-6f);
    EXPECT_LE(glm::length(shake->localPosition()), 0.3f + 1e-6f);
  }
}

TEST_F(CameraRigTest, ALongShakeLegGlidesThereOverItsDuration) {
  // p and q are the first two points drawn; each row lists the anchor after each step from the start.
  struct Row {
    float frequency;
    std::vector<std::pair<float, float>> path;  // the anchor as p * a + q * b
  };
  const std::vector<Row> rows = {
      // Two and a half steps a leg: three steps to the origin, then p is chosen and reached in three.
      {0.05f, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0.4f, 0}, {0.8f, 0}, {1, 0}, {1, 0}, {0.6f, 0.4f}}},
      // Exactly two steps a leg: the leg is over once its time is used up, not a step later.
      {0.04f, {{0, 0}, {0, 0}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 1}}},
  };
  Begin();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frequency);
    rig->SetShake(2.0f, 0.0f);  // a fresh start from the centre
    rig->SetShake(2.0f, r.frequency);
    rig->shakeTimer = 0.0f;
    const std::vector<glm::vec3> points = NextShakePoints(2, 2.0f);
    for (size_t i = 0; i < r.path.size(); ++i) {
      Steps(1);
      const glm::vec3 expected = points[0] * r.path[i].first + points[1] * r.path[i].second;
      EXPECT_NEAR(shake->localPosition().x, expected.x, 1e-5f) << "step " << i + 1;
      EXPECT_NEAR(shake->localPosition().y, expected.y, 1e-5f) << "step " << i + 1;
      EXPECT_EQ(shake->localPosition().z, 0.0f);
    }
  }
}

TEST_F(CameraRigTest, ReducedMotionKeepsTheViewStillButDrawsTheSameRandomNumbers) {
  Begin();
  const Random::State start = Random::GetState();
  std::vector<glm::vec3> shaken;
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduced motion" : "usual motion");
    Prefs::SetInt(ComfortSettings::REDUCE_MOTION, reduce ? 1 : 0);
    Random::SetState(start);
    rig->SetShake(0.0f, 0.0f);
    rig->shakeTimer = 0.0f;
    rig->SetShake(0.5f, 0.05f);
    float farthest = 0.0f;
    for (int i = 0; i < 30; ++i) {
      Steps(1);
      farthest = std::max(farthest, glm::length(shake->localPosition()));
    }
    if (reduce) {
      EXPECT_EQ(farthest, 0.0f);
    } else {
      EXPECT_GT(farthest, 0.05f);
    }
    shaken.push_back(glm::vec3(Random::Value(), Random::Value(), Random::Value()));
  }
  EXPECT_EQ(shaken[0], shaken[1]) << "the same draws either way, so the rest of the run is the same";
  rig->SetShake(0.0f, 0.0f);
  Prefs::DeleteKey(ComfortSettings::REDUCE_MOTION);
}

TEST_F(CameraRigTest, StoppingTheShakeRecentresAtOnceWhileAZeroIntensityGlidesHome) {
  Begin();
  rig->SetShake(0.5f, 0.01f);
  Steps(3);
  ASSERT_NE(shake->localPosition(), glm::vec3(0.0f));

  // A frequency of 0 stops it and puts the camera back in the same call.
  rig->SetShake(0.5f, 0.0f);
  EXPECT_EQ(shake->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(rig->shakeStart, glm::vec3(0.0f));
  EXPECT_EQ(rig->shakeTarget, glm::vec3(0.0f));
  Steps(10);
  EXPECT_EQ(shake->localPosition(), glm::vec3(0.0f));

  // An intensity of 0 keeps shaking toward the origin: one leg home, then still.
  rig->SetShake(0.5f, 0.05f);
  Steps(9);
  const glm::vec3 away = shake->localPosition();
  ASSERT_NE(away, glm::vec3(0.0f));
  rig->SetShake(0.0f, 0.05f);
  Steps(8);  // the leg under way ends, the next (to the origin) is chosen and run
  EXPECT_EQ(shake->localPosition(), glm::vec3(0.0f));
  Steps(20);
  EXPECT_EQ(shake->localPosition(), glm::vec3(0.0f));
}

TEST_F(CameraRigTest, TheSnowScrollsWithTheRigNotWithTheShakenCamera) {
  PutSkier({-7.0f, -2.0f, 0.0f});
  Begin({-7.0f, -6.0f, 0.0f});
  rig->SetShake(1.0f, 0.01f);
  for (int i = 0; i < 6; ++i) {
    Steps(1);
    const glm::vec3 at = RigAt();
    EXPECT_NEAR(background->uvOffset.x, std::fmod(at.x, 5.0f) / 5.0f, 1e-6f);
    EXPECT_NEAR(background->uvOffset.y, std::fmod(at.y, 5.0f) / 5.0f, 1e-6f);
  }
  EXPECT_NE(shake->localPosition(), glm::vec3(0.0f));
}

// --- Screen edges ------------------------------------------------------------------------------------

TEST_F(CameraRigTest, TheScreenEdgeBarsFrameTheFirstView) {
  rig->snapToTarget = true;  // the rig stays where it starts, so the bars stay where they were put
  PutSkier({2.0f, -30.0f, 0.0f});
  Begin({2.0f, -30.0f, 0.0f});
  // 540 x 960 at size 14: 7.875 to each side, 14 up and down; the camera sits 10 units back.
  const float halfW = 14.0f * 540.0f / 960.0f;
  EXPECT_EQ(left->transform().position(), glm::vec3(2.0f - halfW, -30.0f, -10.0f));
  EXPECT_EQ(right->transform().position(), glm::vec3(2.0f + halfW, -30.0f, -10.0f));
  EXPECT_EQ(left->transform().localScale(), glm::vec3(1.0f, 56.0f, 1.0f));
  EXPECT_EQ(right->transform().localScale(), glm::vec3(1.0f, 56.0f, 1.0f));
  EXPECT_EQ(bottom->transform().localScale(), glm::vec3(4.0f * halfW, 1.0f, 1.0f));
}

TEST_F(CameraRigTest, WithoutALeftBarNoBarIsPlaced) {
  rig->screenEdgeLeft = nullptr;
  right->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  rig->snapToTarget = true;  // keeps the rig still, so only the placing could move the bars
  Begin();
  EXPECT_EQ(right->transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(right->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(bottom->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(CameraRigTest, InHoldModeTheBottomBarRidesAboveTheThumb) {
  gm->swipeMode = false;
  PutSkier({0.0f, -4.0f, 0.0f});
  Begin({0.0f, -8.0f, 0.0f});
  // No finger: the bar sits at the bottom of the view wherever the view goes.
  for (int i = 0; i < 3; ++i) {
    PutSkier({3.0f * static_cast<float>(i), -4.0f - 10.0f * static_cast<float>(i), 0.0f});
    Steps(1);
    const glm::vec3 eye = camera->transform().position();
    EXPECT_EQ(bottom->transform().position(), glm::vec3(eye.x, eye.y - 14.0f, eye.z));
  }
  // A finger down: 2.5 units above it, in the rig's own space, in front of the slope.
  struct Row {
    float screenY, barY;
  };
  Input::Push(InputEvent::Down(0, {270.0f, 240.0f}));
  for (const Row& r : std::vector<Row>{
           {240.0f, -14.0f + 2.5f + 28.0f * 0.25f}, {0.0f, -11.5f}, {960.0f, 16.5f}, {480.0f, 2.5f}}) {
    Input::Push(InputEvent::Move(0, {100.0f, r.screenY}));
    Steps(1);
    EXPECT_EQ(bottom->transform().localPosition(), glm::vec3(0.0f, r.barY, -1.0f)) << r.screenY;
  }
  // The finger lifts (the frame it lifts in still sees it, ending): back to the bottom of the view.
  Input::Push(InputEvent::Up(0, {100.0f, 480.0f}));
  Steps(2);
  const glm::vec3 eye = camera->transform().position();
  EXPECT_EQ(bottom->transform().position(), glm::vec3(eye.x, eye.y - 14.0f, eye.z));
}

TEST_F(CameraRigTest, InSwipeModeTheBottomBarStaysWhereItWasPut) {
  gm->swipeMode = true;
  rig->snapToTarget = true;
  PutSkier({0.0f, -20.0f, 0.0f});
  Begin({0.0f, -20.0f, 0.0f});
  const glm::vec3 placed = bottom->transform().localPosition();
  EXPECT_EQ(placed, glm::vec3(0.0f, -14.0f, -10.0f));  // framed once at the start
  Input::Push(InputEvent::Down(0, {270.0f, 240.0f}));
  Steps(3);
  EXPECT_EQ(bottom->transform().localPosition(), placed);
  Input::Push(InputEvent::Up(0, {270.0f, 240.0f}));
  Steps(1);
  EXPECT_EQ(bottom->transform().localPosition(), placed);
}

// --- Moves and zoom ----------------------------------------------------------------------------------

TEST_F(CameraRigTest, MovingBackToTheSkierEasesThereAndThenFollows) {
  PutSkier({4.0f, -40.0f, 0.0f});
  Begin({0.0f, 0.0f, 0.0f});
  rig->transitioning = true;  // as if an earlier move had parked the view here
  rigObject->transform().SetPosition({0.0f, 0.0f, 0.0f});
  const glm::vec3 from(0.0f), to(5.5f, -44.0f, 0.0f);
  const float duration = 0.4f;  // 20 frames
  host->StartSequence(rig->MoveToTarget(duration));
  // The destination was read when the move began: the skier moving on does not bend it.
  PutSkier({-30.0f, -90.0f, 0.0f});
  float elapsed = STEP;  // the first step runs as the move starts
  for (int frame = 0; frame < 19; ++frame) {
    EXPECT_TRUE(rig->IsTransitioning());
    const glm::vec3 expected = from + (to - from) * Ease::SineInOut(elapsed / duration);
    EXPECT_NEAR(RigAt().x, expected.x, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(RigAt().y, expected.y, 1e-3f) << "frame " << frame;
    Steps(1);
    elapsed += STEP;
  }
  Steps(1);
  EXPECT_FALSE(rig->IsTransitioning());
  EXPECT_EQ(RigAt(), to);
  Steps(1);  // following again: toward the skier where it is now
  EXPECT_NEAR(RigAt().y, -44.0f + (-94.0f + 44.0f) * 0.2f, 1e-3f);
  EXPECT_FLOAT_EQ(RigAt().x, -30.0f);
}

TEST_F(CameraRigTest, AMoveToATransformOrAPositionParksTheViewUntilMovedBack) {
  struct Row {
    std::string name;
    bool toTransform;
    glm::vec3 at;
    glm::vec3 parked;
  };
  const std::vector<Row> rows = {
      {"transform", true, {10.0f, -12.0f, 3.0f}, {10.0f, -12.0f, 0.0f}},
      {"position", false, {-8.0f, 7.0f, 5.0f}, {-8.0f, 7.0f, 0.0f}},
  };
  PutSkier({0.0f, -4.0f, 0.0f});
  Begin({1.5f, -8.0f, 0.0f});
  SceneObject& lookout = scene.CreateObject("lookout");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    lookout.transform().SetPosition(r.at);
    host->StartSequence(r.toTransform ? rig->MoveToTransform(lookout.transform(), 0.3f)
                                      : rig->MoveToPosition(r.at, 0.3f));
    Steps(30);
    EXPECT_EQ(RigAt(), r.parked);
    EXPECT_TRUE(rig->IsTransitioning());
    // The skier skis on; the view stays where it was taken.
    PutSkier({5.0f, -60.0f, 0.0f});
    Steps(50);
    EXPECT_EQ(RigAt(), r.parked);
    host->StartSequence(rig->MoveToTarget(0.2f));
    Steps(12);
    EXPECT_FALSE(rig->IsTransitioning());
    EXPECT_NEAR(RigAt().y, -64.0f, 1e-4f);
    PutSkier({0.0f, -4.0f, 0.0f});
    rig->ResetLevel();
  }
}

TEST_F(CameraRigTest, AMoveDoesNothingUntilItIsRun) {
  PutSkier({0.0f, -10.0f, 0.0f});
  Begin();
  Sequence move = rig->MoveToPosition({50.0f, 50.0f, 0.0f}, 0.2f);
  Sequence zoom = rig->ZoomTo(3.0f, 0.2f);
  Steps(60);
  EXPECT_FALSE(rig->IsTransitioning());
  EXPECT_NEAR(RigAt().y, -14.0f, 1e-3f);
  EXPECT_EQ(camera->orthographicSize, 14.0f);
}

TEST_F(CameraRigTest, ADeathDuringAMoveDriftsOnTopOfIt) {
  PutSkier({0.0f, -4.0f, 0.0f});
  Begin({0.0f, 0.0f, 0.0f});
  const glm::vec3 to(6.0f, -20.0f, 0.0f);
  const float duration = 0.2f;
  rigObject->transform().SetPosition({0.0f, 0.0f, 0.0f});
  host->StartSequence(rig->MoveToPosition(to, duration));
  Steps(3);
  const glm::vec2 v(5.0f, -10.0f);
  rig->DeadTarget(v);
  glm::vec2 drifted(0.0f), speed = v;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    drifted += speed * STEP;
    speed *= 0.97f;
  }
  EXPECT_NEAR(RigAt().x, to.x + drifted.x, 1e-3f);
  EXPECT_NEAR(RigAt().y, to.y + drifted.y, 1e-3f);
}

TEST_F(CameraRigTest, ZoomingEasesTheSizeOncePerFrameAndLeavesTheMoveStateAlone) {
  Begin();
  const float duration = 0.5f;
  host->StartSequence(rig->ZoomTo(8.0f, duration));
  float t = STEP;
  float previous = camera->orthographicSize;
  while (t < duration - 1e-4f) {
    EXPECT_NEAR(camera->orthographicSize, 14.0f - 6.0f * Ease::SineInOut(t / duration), 1e-3f) << t;
    EXPECT_LE(camera->orthographicSize, previous);
    EXPECT_FALSE(rig->IsTransitioning());
    previous = camera->orthographicSize;
    Steps(1);
    t += STEP;
  }
  Steps(2);
  EXPECT_EQ(camera->orthographicSize, 8.0f);
  EXPECT_FALSE(rig->IsTransitioning());
}

TEST_F(CameraRigTest, AZoomOfNoDurationAndTheDefaultZoomApplyAtOnce) {
  Begin();
  host->StartSequence(rig->ZoomTo(3.0f, 0.0f));
  EXPECT_EQ(camera->orthographicSize, 3.0f);
  rig->SetDefaultZoom();
  EXPECT_EQ(camera->orthographicSize, 14.0f);
}

}  // namespace
}  // namespace fl

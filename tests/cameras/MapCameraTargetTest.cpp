// The map's windows and their streaming, on the committed mountains: the windows after a build, after the
// mountain switches and through long scrolls from the summit to the last run and back (every element
// shows data index top + k, the view is always covered, no instance is made); the rubber band and the
// flick rules; the glide; the drag test of the run buttons; the refresh after a run; the backdrop's fit.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/MapCameraTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/MapButton.h"
#include "frontend/MapLevelButton.h"
#include "frontend/MapLine.h"
#include "frontend/SceneManager.h"
#include "progress/ProgressManager.h"
#include "race/LevelLoader.h"
#include "world/CliffTile.h"
#include "world/MapSpawner.h"
#include "world/MountainController.h"
#include "world/RandomSprite.h"

namespace fl {
namespace {

constexpr float STEP = 0.02f;
// The view shows 186 units above and below its centre; trees and cliff faces stand out of their places
// by up to about 25 more. Everything within this distance of the target must be in its window.
constexpr float COVER = 215.0f;

SpriteRef MakeSprite(const std::string& name) {
  return std::make_shared<const Sprite>(name, nullptr, glm::ivec4(0, 0, 10, 10), glm::vec2(0.5f), 100.0f);
}

// A map on the committed data with bare templates: no art, no renderer.
class MapFixture : public ::testing::Test {
 public:
  void SetUp() override { Build(0); }
  void TearDown() override {
    Input::Reset();
    Prefs::DeleteAll();
  }

  void Build(int highest) {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Input::Reset();
    Screen::Set(540, 960);
    Random::InitState(5);
    engine.reset();
    engine = std::make_unique<Engine>();
    Scene& s = engine->scene();
    spawner = &s.CreateObject("map").AddComponent<MapSpawner>();
    progress = &s.CreateObject("progress").AddComponent<ProgressManager>();
    progress->currentHighestLevel = highest;
    flow = &s.CreateObject("flow").AddComponent<SceneManager>();
    levels = &s.CreateObject("levels").AddComponent<LevelLoader>();

    SceneObject& cameraObject = s.CreateObject("map camera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -200.0f});
    camera = &cameraObject.AddComponent<Camera>();
    camera->orthographicSize = 186.0f;
    SceneObject& targetObject = s.CreateObject("map target");
    target = &targetObject.AddComponent<MapCameraTarget>();
    target->mapCamera = camera;
    target->ms = spawner;

    SceneObject& world = s.CreateObject("world");
    Canvas& canvas = Canvas::Create(s, "buttons", RenderMode::WorldSpace);
    canvas.worldCamera = camera;

    SceneObject& button = s.CreateTemplate("button");
    button.AddComponent<RectTransform>().sizeDelta = {24.0f, 24.0f};
    button.AddComponent<ui::Image>();
    button.AddComponent<MapButton>();
    s.CreateObject("number", &button.transform())
        .AddComponent<RectTransform>()
        .gameObject()
        .AddComponent<Text>();
    button.AddComponent<MapLevelButton>();
    SceneObject& line = s.CreateTemplate("line");
    line.AddComponent<SpriteRenderer>();
    line.AddComponent<MapLine>();
    SceneObject& tree = s.CreateTemplate("tree");
    tree.AddComponent<SpriteRenderer>();
    RandomSprite& sprites = tree.AddComponent<RandomSprite>();
    for (int i = 1; i <= 4; ++i) {
      sprites.spriteArray.push_back(MakeSprite("story " + std::to_string(i)));
      sprites.challengeSpriteArray.push_back(MakeSprite("challenge " + std::to_string(i)));
    }
    SceneObject& tile = s.CreateTemplate("tile");
    tile.AddComponent<SpriteRenderer>();
    tile.AddComponent<CliffTile>();

    spawner->worldParent = &world.transform();
    spawner->canvas = &canvas.transform();
    spawner->levelButton = &button;
    spawner->linePathTemplate = &line;
    spawner->treeTemplates = {&tree};
    spawner->cliffTileTemplate = &tile;
    spawner->cameraTarget = target;
    spawner->GenerateMap();
    ASSERT_TRUE(spawner->built());
  }

  float TargetY() const { return target->transform().position().y; }

  // Every element k of each window shows data index top + k, and the windows have their sizes.
  void ExpectWindowsShowTheirData(const std::string& where) {
    const MapSpawner& m = *spawner;
    const MapCameraTarget& t = *target;
    ASSERT_EQ(m.activeButtons.size(), 16u) << where;
    ASSERT_EQ(m.activeLines.size(), 15u) << where;
    ASSERT_EQ(m.activeTrees.size(), 600u) << where;
    ASSERT_EQ(m.activeCliffs.size(), 540u) << where;
    ASSERT_EQ(t.currButtonBot, t.currButtonTop + 15) << where;
    ASSERT_EQ(t.currTreeBot, t.currTreeTop + 599) << where;
    ASSERT_EQ(t.currCliffBot, t.currCliffTop + 539) << where;
    ASSERT_GE(t.currTreeTop, 0) << where;
    ASSERT_LE(t.currTreeBot, m.GetTreePositionsLength() - 1) << where;
    for (int k = 0; k < 600; ++k) {
      const glm::vec2 p = m.GetTreePositionAtIndex(t.currTreeTop + k);
      ASSERT_EQ(m.activeTrees[k]->transform().localPosition(), glm::vec3(p, p.y * 0.001f))
          << where << " tree " << k;
    }
    for (int k = 0; k < 540; ++k) {
      const Cliff c = m.GetCliffDataAtIndex(t.currCliffTop + k);
      const CliffTile& tile = *m.activeCliffs[k];
      ASSERT_EQ(tile.transform().localPosition(), glm::vec3(c.xVal, c.yVal, 1.0f)) << where << " tile " << k;
      ASSERT_EQ(tile.spriteNum, c.spriteNum) << where << " tile " << k;
    }
    for (int k = 0; k < 16; ++k) {
      const MapLevelButton& b = *m.activeButtons[k];
      ASSERT_EQ(b.levelNum(), t.currButtonTop + k) << where << " button " << k;
      const glm::vec3 at = b.transform().localPosition();
      ASSERT_EQ(glm::vec2(at), m.GetButtonPositionAtIndex(t.currButtonTop + k)) << where << " button " << k;
    }
    for (int k = 0; k < 15; ++k) {
      const glm::vec2 a = m.GetButtonPositionAtIndex(t.currButtonTop + k);
      const glm::vec2 b = m.GetButtonPositionAtIndex(t.currButtonTop + k + 1);
      const Transform& line = m.activeLines[k]->transform();
      ASSERT_NEAR(line.localPosition().x, (a.x + b.x) / 2, 1e-3f) << where << " line " << k;
      ASSERT_NEAR(line.localPosition().y, (a.y + b.y) / 2, 1e-2f) << where << " line " << k;
      ASSERT_NEAR(line.localScale().y, glm::length(b - a), 1e-3f) << where << " line " << k;
      ASSERT_EQ(m.activeLines[k]->lit(), t.currButtonTop + k + 1 <= m.HighestRun()) << where << " line " << k;
    }
  }

  // Nothing within COVER of the target lies outside its window (entries are in downhill order, so it is
  // enough to look just past each end; a tree row holds at most 24 trees).
  void ExpectViewCovered(const std::string& where) {
    const MapSpawner& m = *spawner;
    const MapCameraTarget& t = *target;
    const float p = TargetY();
    for (int i = t.currTreeTop - 1; i >= 0 && i >= t.currTreeTop - 48; --i)
      ASSERT_GT(m.GetTreePositionAtIndex(i).y, p + COVER) << where << ": tree " << i << " missing above";
    for (int i = t.currTreeBot + 1; i < m.GetTreePositionsLength() && i <= t.currTreeBot + 48; ++i)
      ASSERT_LT(m.GetTreePositionAtIndex(i).y, p - COVER) << where << ": tree " << i << " missing below";
    if (t.currCliffTop > 0) {
      ASSERT_GT(m.GetCliffDataAtIndex(t.currCliffTop - 1).yVal, p + COVER) << where;
    }
    if (t.currCliffBot < m.GetCliffDataLength() - 1) {
      ASSERT_LT(m.GetCliffDataAtIndex(t.currCliffBot + 1).yVal, p - COVER) << where;
    }
    if (t.currButtonTop > 0) {
      ASSERT_GT(m.GetButtonPositionAtIndex(t.currButtonTop - 1).y, p + COVER) << where;
    }
    if (t.currButtonBot < m.GetButtonPositionsLength() - 1) {
      ASSERT_LT(m.GetButtonPositionAtIndex(t.currButtonBot + 1).y, p - COVER) << where;
    }
  }

  // Scrolls in steps of `step` (positive down) until the target passes `y`, checking every step.
  void ScrollTo(float y, float step, const std::string& what) {
    int n = 0;
    while (step > 0.0f ? TargetY() > y : TargetY() < y) {
      target->Move(step);
      const std::string where = what + " at y " + std::to_string(TargetY());
      ASSERT_NO_FATAL_FAILURE(ExpectViewCovered(where));
      if (++n % 40 == 0) {
        ASSERT_NO_FATAL_FAILURE(ExpectWindowsShowTheirData(where));
      }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectWindowsShowTheirData(what + " at its end"));
  }

  // One frame of input: the events, then the frame's start as the engine applies it.
  void Touch(InputEvent e) {
    Input::Push(e);
    Input::BeginFrame(++frame);
  }
  void NoTouch() { Input::BeginFrame(++frame); }

  std::unique_ptr<Engine> engine;
  MapSpawner* spawner = nullptr;
  ProgressManager* progress = nullptr;
  SceneManager* flow = nullptr;
  LevelLoader* levels = nullptr;
  Camera* camera = nullptr;
  MapCameraTarget* target = nullptr;
  int64_t frame = 0;
};

TEST_F(MapFixture, AFreshPlayersMapOpensOnTheFirstRuns) {
  // No run reached and nowhere remembered: the highest run, 0.
  EXPECT_EQ(spawner->targetButton, 0);
  EXPECT_EQ(target->currButtonTop, 0);
  EXPECT_EQ(target->currTreeTop, 0);
  EXPECT_EQ(target->currCliffTop, 0);
  EXPECT_FLOAT_EQ(TargetY(), spawner->GetButtonPositionAtIndex(0).y);
  EXPECT_FLOAT_EQ(target->cameraTopLimit, spawner->GetButtonPositionAtIndex(0).y + 1.0f);
  EXPECT_FLOAT_EQ(target->cameraBotLimit, spawner->GetButtonPositionAtIndex(0).y - 1.0f);
  EXPECT_EQ(target->actualBot, target->cameraBotLimit);
  ExpectWindowsShowTheirData("after the build");
  // The latest run stands out; the runs beyond it are locked.
  EXPECT_FLOAT_EQ(spawner->activeButtons[0]->transform().localScale().x, MapLevelButton::CURRENT_SCALE);
  EXPECT_TRUE(spawner->activeButtons[0]->button->interactable);
  EXPECT_FALSE(spawner->activeButtons[1]->button->interactable);
}

TEST_F(MapFixture, TheWindowsOpenAroundTheRunAndClampAtTheEnds) {
  struct Case {
    int run;
    int buttonTop;
  } cases[] = {{3, 0}, {8, 0}, {100, 92}, {840, 825}};
  for (const Case& c : cases) {
    Build(c.run);
    EXPECT_EQ(spawner->targetButton, c.run);
    EXPECT_EQ(target->currButtonTop, c.buttonTop) << "run " << c.run;
    const float y = spawner->GetButtonPositionAtIndex(c.run).y;
    const int trees = MapData::FindClosest(spawner->zenTreePositions, y);
    EXPECT_EQ(target->currTreeTop,
              std::max(0, std::min(trees - 300, spawner->GetTreePositionsLength() - 600)));
    const int cliffs = MapData::FindClosestCliff(spawner->zenCliffDataArray, y);
    EXPECT_EQ(target->currCliffTop, std::max(0, std::min(cliffs - 270, spawner->GetCliffDataLength() - 540)));
    ExpectWindowsShowTheirData("opened on run " + std::to_string(c.run));
    ExpectViewCovered("opened on run " + std::to_string(c.run));
  }
  // The line into the highest run is lit, the one past it is not.
  Build(5);
  EXPECT_TRUE(spawner->activeLines[4]->lit());
  EXPECT_FALSE(spawner->activeLines[5]->lit());
}

TEST_F(MapFixture, LongScrollsStreamEveryWindowFromTheSummitToTheLastRunAndBack) {
  const size_t objects = engine->scene().objects().size();
  const std::vector<MapLevelButton*> instances = spawner->activeButtons;
  const std::vector<std::uint8_t> pictures = [&] {
    std::vector<std::uint8_t> p;
    for (RandomSprite* t : spawner->activeTrees) p.push_back(static_cast<std::uint8_t>(t->SpriteNum));
    return p;
  }();
  const float bottom = spawner->GetButtonPositionAtIndex(840).y;
  // Down past the last run to the foot of the forests below it.
  ASSERT_NO_FATAL_FAILURE(ScrollTo(bottom - 1000.0f, 23.0f, "scrolling down"));
  EXPECT_EQ(target->currButtonBot, 840);
  EXPECT_EQ(target->currTreeBot, spawner->GetTreePositionsLength() - 1);
  ASSERT_NO_FATAL_FAILURE(ScrollTo(0.0f, -31.0f, "scrolling up"));
  EXPECT_EQ(target->currButtonTop, 0);
  // A jump of thousands of units in one step, as a glide's first steps make.
  target->Move(20000.0f);
  ASSERT_NO_FATAL_FAILURE(ExpectWindowsShowTheirData("after a jump down"));
  ASSERT_NO_FATAL_FAILURE(ExpectViewCovered("after a jump down"));
  target->Move(-12000.0f);
  ASSERT_NO_FATAL_FAILURE(ExpectWindowsShowTheirData("after a jump up"));
  ASSERT_NO_FATAL_FAILURE(ExpectViewCovered("after a jump up"));

  EXPECT_EQ(engine->scene().objects().size(), objects) << "streaming makes no instance";
  std::vector<MapLevelButton*> now = spawner->activeButtons;
  std::sort(now.begin(), now.end());
  std::vector<MapLevelButton*> before = instances;
  std::sort(before.begin(), before.end());
  EXPECT_EQ(now, before) << "the same sixteen buttons";
  // Streaming never changes a tree's picture.
  std::vector<std::uint8_t> after;
  for (RandomSprite* t : spawner->activeTrees) after.push_back(static_cast<std::uint8_t>(t->SpriteNum));
  std::sort(after.begin(), after.end());
  std::vector<std::uint8_t> sorted = pictures;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(after, sorted);
}

TEST_F(MapFixture, TheChallengeMountainScrollsFromItsSummitToItsLastRun) {
  spawner->SetChallangeMountain();
  ExpectWindowsShowTheirData("the challenge mountain");
  const float bottom = spawner->GetButtonPositionAtIndex(39).y;
  ASSERT_NO_FATAL_FAILURE(ScrollTo(bottom - 400.0f, 17.0f, "challenge down"));
  ASSERT_NO_FATAL_FAILURE(ScrollTo(0.0f, -17.0f, "challenge up"));
}

TEST_F(MapFixture, SwitchingMountainsReusesTheWindowsAndComesBackWhereThePlayerLeft) {
  Build(200);
  const size_t objects = engine->scene().objects().size();
  // The player scrolls up to around run 150 and opens the challenge mountain.
  const float y = spawner->GetButtonPositionAtIndex(150).y - 5.0f;
  target->Move(TargetY() - y);
  spawner->SetChallangeMountain();
  EXPECT_EQ(spawner->zenTarget, 150) << "the last button at or above the view";
  EXPECT_EQ(spawner->currentMountain, Mountain::challenge);
  EXPECT_EQ(target->currButtonTop, 0);
  EXPECT_FLOAT_EQ(
      target->cameraBotLimit,
      spawner->hardButtonPositions[static_cast<size_t>(progress->GetChallengeHighest())].y - 1.0f);
  ExpectWindowsShowTheirData("on the challenge mountain");
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(spawner->activeTrees[k]->spriteRenderer->sprite->name(),
              "challenge " + std::to_string(spawner->GetTreeTypeAtIndex(target->currTreeTop + k)));

  spawner->SetZenMountain();
  EXPECT_EQ(spawner->targetButton, 150) << "not the highest run, 200";
  EXPECT_EQ(target->currButtonTop, 142);
  ExpectWindowsShowTheirData("back on the story mountain");

  // The endless mountain shows the story mountain's map from its top and hardly scrolls.
  target->Move(TargetY() - spawner->GetButtonPositionAtIndex(60).y);
  spawner->SetInfiniteMountain();
  EXPECT_EQ(spawner->zenTarget, 60);
  EXPECT_EQ(target->currButtonTop, 0);
  EXPECT_EQ(target->currTreeTop, 0);
  EXPECT_FLOAT_EQ(target->cameraBotLimit, target->cameraTopLimit - 50.0f);
  EXPECT_EQ(spawner->GetButtonPositionsLength(), 841);
  ExpectWindowsShowTheirData("on the endless mountain");
  EXPECT_EQ(engine->scene().objects().size(), objects) << "no instance made by the switches";
}

TEST_F(MapFixture, TheRubberBandPullsBackAndDampsDragsBeyondTheLimits) {
  // Released one unit above the top: back at about 100 units a second plus the overshoot term.
  const float top = target->cameraTopLimit;
  target->transform().SetPosition({0.0f, top + 1.0f, 0.0f});
  target->velocity = 0.0f;
  NoTouch();
  target->Step(STEP);
  const float expected = 100.0f * STEP + 1.0f * (200000.0f * STEP - 100.0f * STEP) / 40000.0f;
  EXPECT_NEAR(TargetY(), top + 1.0f - expected, 1e-4f);

  // The extra damping beyond a limit: just above 0.15 there, 0.5 from 400 units on.
  struct Damping {
    float beyond;
    float factor;
  } damping[] = {{1.0f, 0.98f - (0.15f + 0.35f / 400.0f)}, {400.0f, 0.98f - 0.5f}, {900.0f, 0.98f - 0.5f}};
  for (const Damping& c : damping) {
    target->transform().SetPosition({0.0f, top + c.beyond, 0.0f});
    target->velocity = 1000.0f;
    target->Step(STEP);
    EXPECT_NEAR(target->velocity, 1000.0f * c.factor, 1e-2f) << c.beyond << " beyond";
  }

  // A drag: scaled down linearly beyond a limit, nothing from 200 units on.
  const float bottom = target->cameraBotLimit;
  struct Drag {
    float beyond;
    float factor;
  } drags[] = {{0.0f, 1.0f}, {100.0f, 0.5f}, {150.0f, 0.25f}, {200.0f, 0.0f}, {350.0f, 0.0f}};
  for (const Drag& c : drags) {
    target->transform().SetPosition({0.0f, bottom - c.beyond, 0.0f});
    target->velocity = 0.0f;
    Touch(InputEvent::Down(0, {100.0f, 300.0f}));
    target->Step(STEP);
    Touch(InputEvent::Move(0, {100.0f, 310.0f}));
    const float before = TargetY();
    target->Step(STEP);
    const float free = 10.0f * target->screenToWorldScale;
    EXPECT_NEAR(before - TargetY(), free * c.factor, 1e-3f) << c.beyond << " below the bottom";
    Touch(InputEvent::Up(0, {100.0f, 310.0f}));
    NoTouch();
  }
}

TEST_F(MapFixture, AFlickGlidesOnAndASlowOneStopsAtOnce) {
  Build(400);
  // A flick up the screen over three steps, 20 pixels each: released at 20 pixels a step.
  target->transform().SetPosition({0.0f, spawner->GetButtonPositionAtIndex(200).y, 0.0f});
  Touch(InputEvent::Down(0, {270.0f, 300.0f}));
  target->Step(STEP);
  const float scale = target->screenToWorldScale;
  EXPECT_NEAR(scale, 2.0f * 186.0f / 960.0f, 1e-4f) << "world units per screen pixel";
  for (float y : {320.0f, 340.0f, 360.0f}) {
    Touch(InputEvent::Move(0, {270.0f, y}));
    target->Step(STEP);
  }
  Touch(InputEvent::Up(0, {270.0f, 380.0f}));
  target->Step(STEP);
  // The last three heights (320, 340, 360) and the release at 380: (380 - 320) / 3 pixels a step.
  EXPECT_NEAR(target->velocity, 60.0f * scale / STEP / 3.0f, 1e-2f);
  const float released = TargetY();
  NoTouch();
  for (int i = 0; i < 20; ++i) target->Step(STEP);
  EXPECT_LT(TargetY(), released - 10.0f) << "the map coasts on down the mountain";
  EXPECT_GT(target->velocity, 0.0f);
  for (int i = 0; i < 2000 && target->velocity != 0.0f; ++i) target->Step(STEP);
  EXPECT_EQ(target->velocity, 0.0f) << "the coast dies away";

  // Released at 40 units a second: it stops at the next step and moves no more.
  target->velocity = 40.0f;
  target->Step(STEP);
  EXPECT_EQ(target->velocity, 0.0f);
  const float still = TargetY();
  target->Step(STEP);
  EXPECT_EQ(TargetY(), still);
}

TEST_F(MapFixture, TheWheelScrollsAsADragWould) {
  Build(400);
  target->transform().SetPosition({0.0f, spawner->GetButtonPositionAtIndex(100).y, 0.0f});
  const float before = TargetY();
  Touch(InputEvent::Wheel(-2.0f));
  target->Step(STEP);
  EXPECT_NEAR(TargetY(), before - 2.0f * MapCameraTarget::WHEEL_UNITS, 1e-3f) << "towards the user: down";
  Touch(InputEvent::Wheel(1.0f));
  target->Step(STEP);
  EXPECT_NEAR(TargetY(), before - MapCameraTarget::WHEEL_UNITS, 1e-3f);
}

TEST_F(MapFixture, AGlideArrivesAndGivesBackTheLimits) {
  Build(400);
  const float top = target->cameraTopLimit;
  const float bottom = target->cameraBotLimit;
  // To where it already is: over in its first frame.
  target->SetTargetPos(TargetY());
  EXPECT_FALSE(target->transitioning);

  const float goal = spawner->GetButtonPositionAtIndex(300).y;
  target->SetTargetPos(goal);
  EXPECT_TRUE(target->transitioning);
  EXPECT_EQ(target->cameraTopLimit, goal);
  EXPECT_EQ(target->cameraBotLimit, goal);
  for (int i = 0; i < 600 && target->transitioning; ++i) engine->RunFrames(1, STEP);
  EXPECT_FALSE(target->transitioning);
  EXPECT_NEAR(TargetY(), goal, 1.5f);
  EXPECT_EQ(target->cameraTopLimit, top);
  EXPECT_EQ(target->cameraBotLimit, bottom);
  ExpectWindowsShowTheirData("after the glide");
  ExpectViewCovered("after the glide");

  // A finger held down ends a glide once it has had five frames.
  target->SetTargetPos(spawner->GetButtonPositionAtIndex(10).y);
  ScriptedInput hold;
  hold.At(engine->frameCount(), InputEvent::Down(0, {270.0f, 480.0f}));
  hold.At(engine->frameCount() + 1, InputEvent::Move(0, {270.0f, 480.0f}));
  engine->SetScriptedInput(&hold);
  int frames = 0;
  while (target->transitioning && frames < 30) {
    engine->RunFrames(1, STEP);
    ++frames;
  }
  engine->SetScriptedInput(nullptr);
  EXPECT_FALSE(target->transitioning);
  EXPECT_LE(frames, 7);
  EXPECT_GT(std::fabs(TargetY() - spawner->GetButtonPositionAtIndex(10).y), 100.0f) << "stopped short";
  EXPECT_EQ(target->cameraTopLimit, top);
  // The finger still down does not throw the map: it began while the map was gliding.
  const float stopped = TargetY();
  engine->SetScriptedInput(&hold);
  engine->RunFrames(3, STEP);
  engine->SetScriptedInput(nullptr);
  EXPECT_NEAR(TargetY(), stopped, 60.0f);
}

TEST_F(MapFixture, ATapAfterTheMapMovedDoesNotStartTheRun) {
  Build(3);
  MapLevelButton& run = *spawner->activeButtons[2];
  // A touch begins: every button forgets the last one.
  run.button->moved = true;
  Touch(InputEvent::Down(0, {270.0f, 480.0f}));
  target->Step(STEP);
  EXPECT_FALSE(run.button->moved);
  EXPECT_EQ(run.button->yPos, TargetY());
  // Less than 15 units of scrolling is still a tap.
  target->Move(10.0f);
  EXPECT_FALSE(run.button->moved);
  {
    LogCapture log;
    run.LoadLevel();
    EXPECT_EQ(log.Count("LOAD LEVEL"), 1) << "the run was opened";
  }
  // More than 15 is a scroll.
  target->Move(6.0f);
  EXPECT_TRUE(run.button->moved);
  LogCapture log;
  run.LoadLevel();
  EXPECT_EQ(log.Count("LOAD LEVEL"), 0);
}

TEST_F(MapFixture, AfterARunTheMapFollowsThePlayedRunOnlyWhenItIsFarFromTheView) {
  Build(300);
  flow->currLevel = 250;
  const float played = spawner->GetButtonPositionAtIndex(250).y;
  target->Move(TargetY() - (played + 150.0f));
  progress->currentHighestLevel = 301;
  spawner->RefreshMap(true);
  EXPECT_FALSE(target->transitioning) << "150 units away: the map stays";
  EXPECT_FLOAT_EQ(target->cameraBotLimit, spawner->GetButtonPositionAtIndex(301).y - 1.0f);
  EXPECT_EQ(target->actualBot, target->cameraBotLimit);
  target->Move(-100.0f);
  spawner->RefreshMap(true);
  EXPECT_TRUE(target->transitioning) << "250 units away: it glides there";
  EXPECT_EQ(target->cameraBotLimit, played);
}

TEST(MountainControllerTest, TheLayersFitTheScreensProportions) {
  EXPECT_EQ(MountainController::GetAspectRatio(1920, 1080), glm::vec2(16.0f, 9.0f));
  EXPECT_NEAR(MountainController::LayerScaleFor(1920, 1080), 1.0f, 1e-5f);
  EXPECT_EQ(MountainController::GetAspectRatio(2340, 1080), glm::vec2(13.0f, 6.0f));
  EXPECT_NEAR(MountainController::LayerScaleFor(2340, 1080), 6.0f / 13.0f * 16.0f / 9.0f, 1e-4f);
  // A landscape window: 9:16 the other way.
  EXPECT_EQ(MountainController::GetAspectRatio(1080, 1920), glm::vec2(9.0f, 16.0f));
  EXPECT_NEAR(MountainController::LayerScaleFor(1080, 1920), 16.0f / 9.0f * 16.0f / 9.0f, 1e-4f);
  EXPECT_EQ(MountainController::GetAspectRatio(960, 540), glm::vec2(16.0f, 9.0f));
}

}  // namespace
}  // namespace fl
